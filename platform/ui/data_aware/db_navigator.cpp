#include "platform/ui/data_aware/db_navigator.h"

#include "platform/ui/data_aware/field_entry.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace ostrel {

namespace ui {

namespace {
// Glyphs, not words: the buttons read the same in every language.
const char16_t* const kGlyphs[] = {u"|\u25C0", u"\u25C0", u"\u25B6", u"\u25B6|", u"+",
                                   u"\u2212",  u"\u25B2", u"\u2714", u"\u2716",  u"\u27F3"};
} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (size_t i = 0; i < Buttons.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf16(kGlyphs[i]));
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus); // the grid keeps the focus
        b->setMinimumWidth(24);
        layout->addWidget(b);
        const auto button = static_cast<TNavigateBtn>(i);
        connect(b, &QToolButton::clicked, this, [this, button] { BtnClick(button); });
        Buttons[i] = b;
    }
    UpdateHints();
    UpdateButtons();
}

TDBNavigator::~TDBNavigator() {
    if (Data) Data->RemoveObserver(Observer);
}

void TDBNavigator::UpdateHints() {
    for (size_t i = 0; i < Buttons.size(); ++i)
        Buttons[i]->setToolTip(DataAwareTexts().NavigatorHints[i]);
}

void TDBNavigator::SetDataSet(TDataSet* dataSet) {
    if (Data) Data->RemoveObserver(Observer);
    Data = dataSet;
    Observer = Data ? Data->AddObserver([this](const TDataSetChange&) { UpdateButtons(); }) : 0;
    UpdateButtons();
}

void TDBNavigator::UpdateButtons() {
    const bool active = Data && Data->Active();
    const bool editing =
        active && (Data->GetState() == TDataSetState::Edit || Data->GetState() == TDataSetState::Insert);
    const bool writable = active && !Data->ReadOnly();
    const bool rows = active && Data->RecordCount() > 0;
    const bool atFirst = !rows || (Data->RecNo() <= 0 && !editing);
    const bool atLast = !rows || (Data->RecNo() >= Data->RecordCount() - 1 && !editing);
    const bool enabled[] = {!atFirst,
                            !atFirst,
                            !atLast,
                            !atLast,
                            writable,
                            writable && (rows || editing),
                            writable && rows && !editing,
                            editing,
                            editing,
                            active};
    for (size_t i = 0; i < Buttons.size(); ++i)
        Buttons[i]->setEnabled(enabled[i]);
}

bool TDBNavigator::BtnClick(TNavigateBtn button) {
    if (!Data || !Data->Active()) return false;
    if (button == TNavigateBtn::Delete && DeleteRows) {
        const bool deleted = DeleteRows();
        UpdateButtons();
        return deleted;
    }
    if (button == TNavigateBtn::Delete && !ConfirmDelete(this)) return false;
    const bool done = RunFieldEntry(this, [&] {
        if (BeforeAction) BeforeAction(button);
        switch (button) {
        case TNavigateBtn::First:
            Data->First();
            break;
        case TNavigateBtn::Prior:
            Data->Prior();
            break;
        case TNavigateBtn::Next:
            Data->Next();
            break;
        case TNavigateBtn::Last:
            Data->Last();
            break;
        case TNavigateBtn::Insert:
            Data->Insert();
            break;
        case TNavigateBtn::Delete:
            Data->Delete();
            break;
        case TNavigateBtn::Edit:
            Data->Edit();
            break;
        case TNavigateBtn::Post:
            Data->Post();
            break;
        case TNavigateBtn::Cancel:
            Data->Cancel();
            break;
        case TNavigateBtn::Refresh:
            // The row being typed is stored before the rows are read again.
            Data->CheckBrowseMode();
            if (Data->Active()) Data->Refresh();
            break;
        }
    });
    UpdateButtons();
    return done;
}

} // namespace ui

} // namespace ostrel

/*
 * Sets up the property window and decides which drawable it shows. Binding goes through
 * BindDrawable or the manager setters into LoadControls, which fills every page or shows the empty
 * state. Drawable is a plain pointer that may outlive its object, so it is used only through
 * GetDrawable, which looks it up in the manager's list first. The arrow buttons apply the current
 * drawable before moving to the next one.
 */
#include "dialogs/property_form/property_form.h"

#include "data/string_table.h"
#include "dialogs/help_topic.h"
#include "dialogs/property_form/property_lists.h"
#include "drawables/drawable_manager.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace ostrel {

// Creation, binding, the view labels and stepping through the manager's drawables.

TPropertyForm::TPropertyForm(QWidget* parent) : QDialog(parent) {
    FormCreate();
    SetHelpTopic(this, QStringLiteral("properties"));
}

TPropertyForm::~TPropertyForm() = default;

void TPropertyForm::FormCreate() {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    resize(298, 257);

    PropertyPage = new QTabWidget(this);
    // The page builders create the controls, so they must run before the connections, NameControls
    // and LoadControls below, which use those pointers.
    generalTab = CreateGeneralPage();
    formatTab = CreateFormatPage();
    extendedTab = CreateDetailsPage();
    textTab = CreateTextPage();
    PropertyPage->addTab(generalTab, GetStringTableText(1901));
    PropertyPage->addTab(formatTab, GetStringTableText(1902));
    PropertyPage->addTab(extendedTab, GetStringTableText(1903));
    PropertyPage->addTab(textTab, GetStringTableText(1904));

    PriorButton = new QToolButton(this);
    PriorButton->setArrowType(Qt::LeftArrow);
    PriorButton->setObjectName(QStringLiteral("PriorButton"));
    NextButton = new QToolButton(this);
    NextButton->setArrowType(Qt::RightArrow);
    NextButton->setObjectName(QStringLiteral("NextButton"));
    ApplyButton = new QPushButton(GetStringTableText(903), this);
    // As the default button it is also pressed by Enter in one of the line edits.
    ApplyButton->setDefault(true);
    ApplyButton->setAutoDefault(true);

    auto* arrows = new QHBoxLayout;
    arrows->addStretch();
    arrows->setSpacing(0);
    arrows->addWidget(PriorButton);
    arrows->addWidget(NextButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ApplyButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(arrows);
    layout->addWidget(PropertyPage, 1);
    layout->addLayout(buttons);

    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyButtonClick(); });
    connect(PriorButton, &QToolButton::clicked, this, [this] { NextButtonClick(false); });
    connect(NextButton, &QToolButton::clicked, this, [this] { NextButtonClick(true); });
    // The activated signal comes only from a choice by the user, not from an index set in code, so
    // loading a drawable with an unlisted colour does not open the chooser.
    for (QComboBox* combo : {ColourCombo, BackColourCombo, FontColourCombo})
        connect(combo, &QComboBox::activated, this, [this, combo] { ColourComboChange(combo); });
    connect(FontCombo, &QComboBox::activated, this, [this] { FontComboChange(); });

    NameControls();
    LoadControls();
}

TDynamicDrawable* TPropertyForm::GetDrawable() const {
    if (!Manager || !Drawable) return nullptr;
    const auto& all = Manager->GetDrawables();
    // Only addresses are compared, so the lookup is valid even when Drawable points to a deleted
    // object.
    return std::find(all.begin(), all.end(), Drawable) != all.end() ? Drawable : nullptr;
}

void TPropertyForm::BindDrawable(TDynamicDrawable* drawable, TDrawableManager* manager) {
    // Both members are set before the check, because GetDrawable searches the list of the new
    // manager.
    Manager = manager;
    Drawable = drawable;
    // Only a drawable of the manager may be shown: anything else would be touched after its end.
    if (!GetDrawable()) Drawable = nullptr;
    LoadControls();
}

void TPropertyForm::SetManager(TDrawableManager* manager) {
    if (manager == Manager) return;
    Manager = manager;
    // A drawable that the new manager also holds stays bound, without a reload. If none was bound,
    // the controls already show the empty state.
    if (!GetDrawable() && Drawable) {
        Drawable = nullptr;
        LoadControls();
    }
}

void TPropertyForm::UnbindManager(const TDrawableManager* manager) {
    // The comparison lets any window report its closing: a manager other than the bound one
    // changes nothing here.
    if (!manager || manager != Manager) return;
    Manager = nullptr;
    Drawable = nullptr;
    LoadControls();
}

// Names the two axes for the view and binds the manager's selected drawable. A view other than
// these three leaves labels and rows as they are, but still binds.
void TPropertyForm::SetView(int view) {
    const bool vertical = view == vwVertical;
    switch (view) {
    case vwHorizontal:
        XLabel->setText(GetStringTableText(1909));
        YLabel->setText(GetStringTableText(1910));
        break;
    case vwVertical:
        XLabel->setText(GetStringTableText(1909));
        YLabel->setText(GetStringTableText(1911));
        break;
    case vwYZ:
        XLabel->setText(GetStringTableText(1910));
        YLabel->setText(GetStringTableText(1911));
        break;
    default:
        break;
    }
    if (view == vwHorizontal || view == vwVertical || view == vwYZ) {
        // The depth and seam rows, headings included, appear only in the vertical view.
        for (QLabel* label : {SeamHdgLbl, SeamLbl, SurfaceHdgLbl, SurfaceLbl})
            label->setVisible(vertical);
    }
    TDynamicDrawable* selected = Manager ? Manager->GetSelected() : nullptr;
    // A selected drawable without properties counts as none here and empties the dialog;
    // RefreshSelected keeps the bound drawable in that case.
    BindDrawable(selected && selected->GetHasProperties() ? selected : nullptr, Manager);
}

void TPropertyForm::RefreshSelected() {
    // A drawable that has left the manager is dropped first, so the dialog goes to the empty state
    // even when nothing suitable is selected.
    if (Drawable && !GetDrawable()) BindDrawable(nullptr, Manager);
    TDynamicDrawable* selected = Manager ? Manager->GetSelected() : nullptr;
    if (selected && selected->GetHasProperties()) BindDrawable(selected, Manager);
}

void TPropertyForm::NextButtonClick(bool forward) {
    TDynamicDrawable* current = GetDrawable();
    // The step is taken only after a successful Apply, so edits are not lost by moving on. With no
    // current drawable there is nothing to apply.
    if (current && !ApplyButtonClick()) return; // a field that does not convert keeps the user here
    if (!Manager) return;
    // Bounded by the number of drawables, so that a manager without any drawable that has properties
    // cannot keep the loop turning.
    TDynamicDrawable* s = nullptr;
    for (std::size_t step = 0; step <= Manager->GetDrawables().size(); ++step) {
        Manager->SelectNext(forward);
        s = Manager->GetSelected();
        // Stops when nothing is selected, when the round is back at the start, or at a drawable
        // with properties. Three drawables allow at most four steps.
        if (!s || s == current || s->GetHasProperties()) break;
    }
    // Back at the start, or nothing with properties was found: the dialog stays as it is. A null s
    // with a drawable bound goes on and empties the dialog.
    if (s == current || (s && !s->GetHasProperties())) return;
    // Hiding the active tab lets the tab widget pick a neighbour; the General page is shown instead.
    QWidget* const active = PropertyPage->currentWidget();
    BindDrawable(s, Manager);
    // BindDrawable has set the tabs for the new drawable by now, so this tells whether the page
    // the user was on still exists for it.
    if (!PropertyPage->isTabVisible(PropertyPage->indexOf(active))) {
        // General is tried first, then the tabs from the left until one is visible: if only Text
        // at index 3 is shown, page runs 0, 0, 1, 2, 3.
        int page = PropertyPage->indexOf(generalTab);
        for (int i = 0; !PropertyPage->isTabVisible(page) && i < PropertyPage->count(); ++i)
            page = i;
        PropertyPage->setCurrentIndex(page);
    }
}

void TPropertyForm::ShowPages(std::int32_t pages) {
    // Tabs are hidden, not removed, so indexOf keeps working and the controls on a hidden page can
    // still be loaded and read.
    PropertyPage->setTabVisible(PropertyPage->indexOf(extendedTab), (pages & ppExtended) != 0);
    PropertyPage->setTabVisible(PropertyPage->indexOf(textTab), (pages & ppText) != 0);
    PropertyPage->setTabVisible(PropertyPage->indexOf(formatTab), (pages & ppFormat) != 0);
    PropertyPage->setTabVisible(PropertyPage->indexOf(generalTab), (pages & ppGeneral) != 0);
}

void TPropertyForm::LoadControls() {
    TDynamicDrawable* d = GetDrawable();
    if (!d) {
        // The other fields keep their last contents, but the whole tab widget is disabled and
        // Apply with it.
        NameEdit->setText(QStringLiteral("-- -- --"));
        PropertyPage->setEnabled(false);
        ApplyButton->setEnabled(false);
        setWindowTitle(GetStringTableText(1900));
        return;
    }
    PropertyPage->setEnabled(true);
    ApplyButton->setEnabled(true);
    const std::int32_t pages = d->GetPropertyPages();
    ShowPages(pages);
    // With no page to show there is nothing to edit, so Apply is switched off again.
    if (pages == 0) ApplyButton->setEnabled(false);
    LoadGeneral(*d);
    LoadFormat(*d);
    LoadText(*d);
    LoadDetails(*d);
    // Comes after LoadGeneral because the title is taken from the name field, not from the
    // drawable.
    UpdateCaption();
}

void TPropertyForm::UpdateCaption() {
    setWindowTitle(NameEdit->text() + QLatin1Char(' ') + GetStringTableText(1900));
}

} // namespace ostrel

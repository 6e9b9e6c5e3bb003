#include "data/string_table.h"
#include "dialogs/property_form/property_form.h"
#include "dialogs/property_form/property_lists.h"
#include "drawables/drawable_text_box.h"
#include "drawables/drawable_text_rect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace ostrel {

// The Text page: a text box's text, font, alignment, colour, size and word wrap; of the text-bearing
// result drawables only the font.

namespace pl = property_lists;

QWidget* TPropertyForm::CreateTextPage() {
    auto* page = new QWidget;
    TextLabel = new QLabel(GetStringTableText(1921), page);
    TextEdit = new QLineEdit(page);
    FontLbl = new QLabel(GetStringTableText(1922), page);
    FontCombo = new QComboBox(page);
    AlignmentLbl = new QLabel(GetStringTableText(1923), page);
    AlignmentCombo = new QComboBox(page);
    TextColourLbl = new QLabel(GetStringTableText(1924), page);
    FontColourCombo = new QComboBox(page);
    SizeLbl = new QLabel(GetStringTableText(1925), page);
    SizeEdt = new QSpinBox(page);
    SizeEdt->setRange(1, 32);
    WordWrapCheck = new QCheckBox(GetStringTableText(1926), page);
    WordWrapCheck->setLayoutDirection(Qt::RightToLeft);

    pl::BuildFontList(*FontCombo);
    pl::BuildAlignmentList(*AlignmentCombo);
    pl::CopyEntries(*ColourCombo, *FontColourCombo);

    auto* grid = new QGridLayout(page);
    grid->addWidget(TextLabel, 0, 0);
    grid->addWidget(TextEdit, 0, 1, 1, 3);
    grid->addWidget(FontLbl, 1, 0);
    grid->addWidget(FontCombo, 1, 1, 1, 3);
    grid->addWidget(AlignmentLbl, 2, 0);
    grid->addWidget(AlignmentCombo, 2, 1, 1, 3);
    grid->addWidget(TextColourLbl, 3, 0);
    grid->addWidget(FontColourCombo, 3, 1, 1, 3);
    grid->addWidget(SizeLbl, 4, 0);
    grid->addWidget(SizeEdt, 4, 1, Qt::AlignLeft);
    grid->addWidget(WordWrapCheck, 4, 2, 1, 2, Qt::AlignRight);
    grid->setRowStretch(5, 1);
    return page;
}

void TPropertyForm::LoadText(TDynamicDrawable& d) {
    if (auto* box = dynamic_cast<TDrawableTextBox*>(&d)) {
        for (QWidget* w : std::initializer_list<QWidget*>{TextEdit, WordWrapCheck, AlignmentCombo})
            w->setEnabled(true);
        TextEdit->setText(box->GetText());
        WordWrapCheck->setChecked(box->GetWordWrap());
        pl::SelectFont(*FontCombo, box->GetFontName());
        pl::SelectByValue(*AlignmentCombo, box->GetTextFormat());
        pl::SelectColour(*FontColourCombo, box->GetFontColour());
        LoadedFontSize = box->GetFontSize();
        SizeEdt->setValue(LoadedFontSize);
    } else if (auto* rect = dynamic_cast<TDrawableTextRect*>(&d)) {
        for (QWidget* w : std::initializer_list<QWidget*>{TextEdit, WordWrapCheck, AlignmentCombo})
            w->setEnabled(false);
        TextEdit->clear();
        pl::SelectFont(*FontCombo, rect->GetFontName());
        pl::SelectColour(*FontColourCombo, rect->GetFontColour());
        LoadedFontSize = rect->GetFontSize();
        SizeEdt->setValue(LoadedFontSize);
    }
}

void TPropertyForm::ApplyText(TDynamicDrawable& d) {
    if (auto* box = dynamic_cast<TDrawableTextBox*>(&d)) {
        box->SetText(TextEdit->text());
        box->SetWordWrap(WordWrapCheck->isChecked());
        box->SetFontName(pl::SelectedFont(*FontCombo));
        if (const int format = pl::SelectedCode(*AlignmentCombo); format >= 0)
            box->SetTextFormat(static_cast<std::uint8_t>(format));
        box->SetFontSize(SpinValue(SizeEdt, LoadedFontSize));
        box->SetFontColour(pl::SelectedColour(*FontColourCombo));
    } else if (auto* rect = dynamic_cast<TDrawableTextRect*>(&d)) {
        rect->SetFontName(pl::SelectedFont(*FontCombo));
        rect->SetFontSize(SpinValue(SizeEdt, LoadedFontSize));
        rect->SetFontColour(pl::SelectedColour(*FontColourCombo));
    }
}

} // namespace ostrel

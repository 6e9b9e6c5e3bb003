#include "dialogs/accessible_names.h"
#include "data/string_table.h"
#include "dialogs/property_form/property_form.h"
#include "platform/ui/accessibility.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace ostrel {

// Names for screen readers: a label names the control beside it; the cells of the position grid are
// named by their column and row headings, and the arrow buttons by texts of their own.

void TPropertyForm::NameControls() {
    SetBuddies({{NameLabel, NameEdit},
                {ColourLbl, ColourCombo},
                {LineLbl, LineCombo},
                {WidthLbl, WidthEdt},
                {BackColourLbl, BackColourCombo},
                {PatternLbl, PatternCombo},
                {DeviationHdgLbl, DeviationEdit},
                {TextLabel, TextEdit},
                {FontLbl, FontCombo},
                {AlignmentLbl, AlignmentCombo},
                {TextColourLbl, FontColourCombo},
                {SizeLbl, SizeEdt}});
    const struct {
        QLineEdit* Edit;
        int Column;
        int Row;
    } cells[] = {{XOEdit, 1906, 1909}, {YOEdit, 1906, 1910}, {XDEdit, 1907, 1909},
                 {YDEdit, 1907, 1910}, {XSEdit, 1908, 1909}, {YSEdit, 1908, 1910}};
    for (const auto& c : cells)
        ui::SetAccessibleName(c.Edit,
                              GetStringTableText(c.Column) + QLatin1Char(' ') + GetStringTableText(c.Row));
    NameByTexts({{PropertyPage, 1900}, {PriorButton, 7906}, {NextButton, 7907}});
}

} // namespace ostrel

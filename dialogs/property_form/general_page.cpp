/*
 * Builds the page with name, origin, extent, scale and lock, and fills it from a drawable. What
 * the drawable allows decides which fields can be edited. Writing back happens elsewhere in the
 * dialog: ReadEntries parses the six number fields and ApplyChanges stores them, the disabled ones
 * included, so each field must hold text that parses as a number.
 */
#include "common/rounding.h"
#include "data/string_table.h"
#include "dialogs/property_form/number_text.h"
#include "dialogs/property_form/property_form.h"
#include "drawables/drawable_frame.h"
#include "drawables/drawable_user_frame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace ostrel {

// The General page: name, relative origin and extent, scale and the position lock.

QWidget* TPropertyForm::CreateGeneralPage() {
    auto* page = new QWidget;
    NameLabel = new QLabel(GetStringTableText(1905), page);
    NameEdit = new QLineEdit(page);
    OriginLabel = new QLabel(GetStringTableText(1906), page);
    ExtentLabel = new QLabel(GetStringTableText(1907), page);
    ScaleLabel = new QLabel(GetStringTableText(1908), page);
    XLabel = new QLabel(GetStringTableText(1909), page);
    YLabel = new QLabel(GetStringTableText(1910), page);
    // The loop runs over the addresses of the members, so that each new edit is stored in its own
    // member and not in a copy of the pointer.
    for (QLineEdit** edit : {&XOEdit, &YOEdit, &XDEdit, &YDEdit, &XSEdit, &YSEdit})
        *edit = new QLineEdit(page);
    // The scale is shown, never edited.
    XSEdit->setEnabled(false);
    YSEdit->setEnabled(false);
    LockCheck = new QCheckBox(GetStringTableText(1912), page);
    // The reversed direction puts the box to the right of its text.
    LockCheck->setLayoutDirection(Qt::RightToLeft);

    auto* grid = new QGridLayout(page);
    grid->addWidget(NameLabel, 0, 0);
    grid->addWidget(NameEdit, 0, 1, 1, 3);
    grid->addWidget(OriginLabel, 1, 1);
    grid->addWidget(ExtentLabel, 1, 2);
    grid->addWidget(ScaleLabel, 1, 3);
    grid->addWidget(XLabel, 2, 0);
    grid->addWidget(XOEdit, 2, 1);
    grid->addWidget(XDEdit, 2, 2);
    grid->addWidget(XSEdit, 2, 3);
    grid->addWidget(YLabel, 3, 0);
    grid->addWidget(YOEdit, 3, 1);
    grid->addWidget(YDEdit, 3, 2);
    grid->addWidget(YSEdit, 3, 3);
    grid->addWidget(LockCheck, 4, 0, 1, 2, Qt::AlignLeft);
    grid->setRowStretch(5, 1);
    return page;
}

void TPropertyForm::LoadGeneral(TDynamicDrawable& d) {
    // Set at every load, because the same edits serve one drawable after another.
    XDEdit->setEnabled(d.GetResizable());
    YDEdit->setEnabled(d.GetResizable());
    XOEdit->setEnabled(d.GetMovable());
    YOEdit->setEnabled(d.GetMovable());
    // For these two kinds of frame the origin stays closed to editing even when GetMovable is
    // true, so this must come after the lines that follow GetMovable.
    if (dynamic_cast<TDrawableFrame*>(&d) || dynamic_cast<TDrawableUserFrame*>(&d)) {
        XOEdit->setEnabled(false);
        YOEdit->setEnabled(false);
    } else {
        XSEdit->setEnabled(false);
        YSEdit->setEnabled(false);
    }
    NameEdit->setText(d.GetName());
    // One pair of variables serves origin, extent and scale in turn; each pair of texts must be
    // set before the next getter overwrites x and y.
    float x = 0, y = 0;
    d.GetRelativeOrigin(x, y);
    // Two decimals are the most that is shown: 12.3456 appears as 12.35 and 12.5 without a
    // trailing zero, with the decimal sign of the locale.
    XOEdit->setText(NumberText(RoundToDigits(x, 2)));
    YOEdit->setText(NumberText(RoundToDigits(y, 2)));
    d.GetRelativeExtent(x, y);
    XDEdit->setText(NumberText(RoundToDigits(x, 2)));
    YDEdit->setText(NumberText(RoundToDigits(y, 2)));
    d.GetScale(x, y);
    XSEdit->setText(NumberText(RoundToDigits(x, 2)));
    YSEdit->setText(NumberText(RoundToDigits(y, 2)));
    // The box is the inverse of the drawable's flag, and ApplyChanges inverts it again when it
    // calls SetMovable.
    LockCheck->setChecked(!d.GetMovable());
}

} // namespace ostrel

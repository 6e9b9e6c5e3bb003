/*
 * Takes the dialog's values to the drawable in two phases. ReadEntries parses the numbers into a
 * TEntries and touches nothing else; ApplyChanges then stores them with the name, format and text,
 * repaints and reloads the controls. The choosers for a colour or font outside the lists only
 * change a list's "other" entry, which reaches the drawable at the next Apply.
 */
#include "common/number_format.h"
#include "data/string_table.h"
#include "dialogs/property_form/property_form.h"
#include "dialogs/property_form/property_lists.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_user_defined.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/gfx/colour_conversion.h"
#include "platform/gfx/graphics_objects.h"
#include "platform/ui/dialog_runner.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>

#include <cfloat>
#include <cmath>

namespace ostrel {

// Apply: every number is read first, so that a text that is not a number applies nothing; then the
// controls are written back into the drawable, which is taken off the screen and drawn again.

namespace pl = property_lists;

namespace {

// Makes a field name for the error message out of a heading: " Angle: " becomes "Angle". Trimming
// comes first, or a trailing space would hide the colon.
QString WithoutColon(QString text) {
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text;
}

} // namespace

bool TPropertyForm::ApplyButtonClick() {
    TDynamicDrawable* d = GetDrawable();
    if (!d) {
        if (Drawable) BindDrawable(nullptr, Manager); // it went away while shown
        return true;
    }
    const std::optional<TEntries> entries = ReadEntries();
    if (!entries) return false;
    ApplyChanges(*d, *entries);
    return true;
}

std::optional<TPropertyForm::TEntries> TPropertyForm::ReadEntries() {
    TEntries e;
    bool ok = true;
    auto read = [&](const QLineEdit* edit, const QString& field, auto& target) {
        // After the first failure the later calls do nothing, so the user sees one message and not
        // one for each bad field.
        if (!ok) return;
        double v = 0;
        try {
            v = ParseUserNumber(edit->text());
        } catch (const EConvertError&) {
            ok = false;
        }
        // The limit is tested before the cast below, because converting a double beyond the float
        // range, such as 1e39, to float is undefined.
        if (ok && std::fabs(v) > FLT_MAX) ok = false;
        if (!ok) {
            const std::string message = FormatMessage(GetStringTableText(1929).toStdString(),
                                                      {field.toStdString(), edit->text().toStdString()});
            ui::ShowMessageBox(this, QString::fromStdString(message), GetStringTableText(219),
                               ui::TMessageButtons::Ok, ui::TMessageIcon::Warning);
            return;
        }
        target = static_cast<std::remove_reference_t<decltype(target)>>(v);
    };
    // The names in the message are put together from the labels on show, so they follow the axes
    // that SetView has set.
    const QString x = XLabel->text(), y = YLabel->text();
    const QString origin = OriginLabel->text(), extent = ExtentLabel->text();
    read(XOEdit, origin + QLatin1Char(' ') + x, e.XO);
    read(YOEdit, origin + QLatin1Char(' ') + y, e.YO);
    read(XDEdit, extent + QLatin1Char(' ') + x, e.XD);
    read(YDEdit, extent + QLatin1Char(' ') + y, e.YD);
    read(XSEdit, ScaleLabel->text() + QLatin1Char(' ') + x, e.XS);
    read(YSEdit, ScaleLabel->text() + QLatin1Char(' ') + y, e.YS);
    // The deviation is turned only when the user changed it: converting the shown value back would
    // rewrite YD at every Apply and every arrow step.
    if (DeviationEdit->text() != LoadedDeviation) {
        double deviation = 0;
        read(DeviationEdit, WithoutColon(DeviationHdgLbl->text()), deviation);
        // If the read failed this stores 0, but ok is then false and the whole set is dropped
        // below.
        e.Deviation = deviation;
    }
    if (!ok) return std::nullopt;
    return e;
}

void TPropertyForm::ApplyChanges(TDynamicDrawable& d, const TEntries& e) {
    // The old place is repainted without the drawable before anything changes, since GetClipRect
    // may give another rectangle afterwards. Visibility is restored at once, so that the test
    // further down still finds a visible drawable.
    if (d.IsVisible()) {
        d.SetVisible(false);
        Manager->PaintRect(d.GetClipRect(), true);
        d.SetVisible(true);
    }
    d.SetName(NameEdit->text());
    d.SetRelativeOrigin(e.XO, e.YO);
    d.SetRelativeExtent(e.XD, e.YD);
    d.SetScale(e.XS, e.YS);
    d.SetMovable(!LockCheck->isChecked());
    ApplyFormat(d);
    ApplyText(d);
    // Must follow SetRelativeExtent: the turn works on the stored extent, and storing the typed XD
    // and YD later would undo it.
    if (e.Deviation) ApplyDeviation(d, *e.Deviation);
    // Shows what the drawable now holds and renews LoadedDeviation and the loaded width. Without
    // it the next Apply would compare with the old texts and turn the drawable again.
    LoadControls();
    if (auto* user = dynamic_cast<TDrawableUserDefined*>(&d)) user->Invalidate();
    if (d.IsVisible()) {
        d.SetVisible(true);
        Manager->PaintRect(d.GetClipRect(), true);
    }
    UpdateCaption();
}

void TPropertyForm::ColourComboChange(QComboBox* combo) {
    // Picking a listed colour needs no chooser. If the chooser is cancelled, the "other" entry
    // stays selected with the colour it had.
    if (!combo || !pl::IsOtherSelected(*combo)) return;
    QColorDialog chooser(gfx::ToQColor(pl::SelectedColour(*combo)), this);
    if (ui::RunModalDialog(chooser) != ui::mrOk) return;
    pl::SetOtherColour(*combo, gfx::FromQColor(chooser.currentColor()));
}

void TPropertyForm::FontComboChange() {
    if (!pl::IsOtherSelected(*FontCombo)) return;
    QFontDialog chooser(this);
    // Starting from the chooser's own font and changing only the family leaves its size and style
    // at usable values.
    QFont current = chooser.currentFont();
    current.setFamily(gfx::ResolveFontFamily(pl::SelectedFont(*FontCombo)));
    chooser.setCurrentFont(current);
    if (ui::RunModalDialog(chooser) != ui::mrOk) return;
    // Only the name is taken; a size or style chosen there is not the drawable's.
    pl::SetOtherFont(*FontCombo, chooser.currentFont().family());
}

} // namespace ostrel

/*
 * Fills the dialog's drop-down lists and translates between their entries and a drawable's
 * colours, codes and font names. Each entry carries its value under one item role and a flag under
 * another that marks the "other" entry, which holds a value the list does not name. The Select
 * functions set a list from a value and the Selected functions read it back. Changes made here
 * block the list's signals, so filling or selecting does not look like a user's choice.
 */
#include "dialogs/property_form/property_lists.h"

#include "data/string_table.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphics_objects.h"

#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QPixmap>

#include <array>
#include <span>
#include <utility>

namespace ostrel {

namespace property_lists {
namespace {

// Item roles: the entry's value and whether it is the "other" entry.
constexpr int ValueRole = Qt::UserRole;
constexpr int OtherRole = Qt::UserRole + 1;
enum class TSampleKind { Colour, Pattern, Line };

constexpr int kOtherText = 6031;
// The size of both the bitmap and the list's icons; they must agree or the samples would be
// scaled.
constexpr int kSampleWidth = 20;
constexpr int kSampleHeight = 14;

// The sample drawn in front of an entry's text, painted with the program's own canvas so that a
// hatch or a pen style looks as it does on a drawing.
QIcon Sample(TSampleKind kind, int value) {
    gfx::TBitmap bitmap(kSampleWidth, kSampleHeight);
    gfx::TCanvas& c = bitmap.Canvas();
    c.Brush.Color = clWhite;
    c.Brush.Style = gfx::TBrushStyle::Solid;
    c.FillRect(gfx::TRect{0, 0, kSampleWidth, kSampleHeight});
    c.Pen.Color = clBlack;
    c.Pen.Style = gfx::TPenStyle::Solid;
    c.Pen.Width = 1;
    switch (kind) {
    case TSampleKind::Colour:
        c.Brush.Color = value;
        c.Rectangle(1, 1, kSampleWidth - 1, kSampleHeight - 1);
        break;
    case TSampleKind::Pattern:
        c.Brush.Color = clBlack;
        // The list's code is cast straight to the style, so the codes in the tables below must be
        // the numbers of the enum.
        c.Brush.Style = static_cast<gfx::TBrushStyle>(value);
        c.Rectangle(1, 1, kSampleWidth - 1, kSampleHeight - 1);
        break;
    case TSampleKind::Line:
        c.Pen.Style = static_cast<gfx::TPenStyle>(value);
        c.MoveTo(1, kSampleHeight / 2);
        c.LineTo(kSampleWidth - 1, kSampleHeight / 2);
        break;
    }
    c.Flush();
    return QIcon(QPixmap::fromImage(bitmap.Image()));
}

// Samples are shown at their own size, not scaled to the style's icon size.
void ShowSamplesUnscaled(QComboBox& combo) {
    combo.setIconSize(QSize(kSampleWidth, kSampleHeight));
}

void AddEntry(QComboBox& combo, const QString& text, const QVariant& value, bool other = false) {
    // addItem files its data under Qt::UserRole, which is why ValueRole has to be that same role.
    combo.addItem(text, value);
    combo.setItemData(combo.count() - 1, other, OtherRole);
}

int OtherIndex(const QComboBox& combo) {
    // Searches from the end, where the "other" entry is put. Lists built without one give -1.
    for (int i = combo.count() - 1; i >= 0; --i)
        if (combo.itemData(i, OtherRole).toBool()) return i;
    return -1;
}

void ReplaceOther(QComboBox& combo, const QVariant& value) {
    const QSignalBlocker block(combo);
    const int old = OtherIndex(combo);
    // The old entry goes before the new one is appended, so a list has at most one "other" entry
    // and it is the last. SetOtherColour and SetOtherFont rely on this when they decorate entry
    // count() - 1.
    if (old >= 0) combo.removeItem(old);
    AddEntry(combo, GetStringTableText(kOtherText), value, true);
    combo.setCurrentIndex(combo.count() - 1);
}

} // namespace

void BuildColourList(QComboBox& combo) {
    static constexpr std::array<std::pair<int, TColor>, 21> kColours{{
        {6010, 0x000000},  {6011, 0x000080}, {6012, 0x008000}, {6013, 0x008080}, {6014, 0x800000},
        {6015, 0x800080},  {6016, 0x808000}, {6017, 0x808080}, {6018, 0xC0C0C0}, {6019, 0x0000FF},
        {6020, 0x00FF00},  {6021, 0x00FFFF}, {6022, 0xFF0000}, {6023, 0xFF00FF}, {6024, 0xFFFF00},
        {6025, 0xFFFFFF},  {6026, 0xC0DCC0}, {6027, 0xF0CAA6}, {6028, 0xF0FBFF}, {6029, 0xA4A0A0},
        {6030, clBtnFace},
    }};
    const QSignalBlocker block(combo);
    combo.clear();
    ShowSamplesUnscaled(combo);
    for (const auto& [text, colour] : kColours)
        AddEntry(combo, GetStringTableText(text), colour);
    AddEntry(combo, GetStringTableText(kOtherText), clBlack, true);
    // The samples are drawn in a second pass so that the "other" entry, which starts as black,
    // gets one too.
    for (int i = 0; i < combo.count(); ++i)
        combo.setItemIcon(i, Sample(TSampleKind::Colour, combo.itemData(i, ValueRole).toInt()));
}

void CopyEntries(const QComboBox& from, QComboBox& to) {
    const QSignalBlocker block(to);
    // The target is emptied first, so that entry i of the source lands at index i and receives the
    // right icon. The source's selection is not copied, but the present value of its "other" entry
    // is.
    to.clear();
    ShowSamplesUnscaled(to);
    for (int i = 0; i < from.count(); ++i) {
        AddEntry(to, from.itemText(i), from.itemData(i, ValueRole), from.itemData(i, OtherRole).toBool());
        to.setItemIcon(i, from.itemIcon(i));
    }
}

// A list of (text, code) entries, each with a sample of its style.
static void BuildStyleList(QComboBox& combo, std::span<const std::pair<int, int>> entries, TSampleKind kind) {
    const QSignalBlocker block(combo);
    combo.clear();
    ShowSamplesUnscaled(combo);
    for (const auto& [text, code] : entries) {
        AddEntry(combo, GetStringTableText(text), code);
        combo.setItemIcon(combo.count() - 1, Sample(kind, code));
    }
}

void BuildLineList(QComboBox& combo) {
    // Dash-dot-dot (4) is not offered.
    static constexpr std::array<std::pair<int, int>, 6> kLines{
        {{6040, 0}, {6060, 1}, {6061, 2}, {6062, 3}, {6041, 5}, {6063, 6}}};
    BuildStyleList(combo, kLines, TSampleKind::Line);
}

void BuildPatternList(QComboBox& combo) {
    // The codes stand in the order of display, not of number; selection goes by value, so entries
    // can be moved without changing what is stored.
    static constexpr std::array<std::pair<int, int>, 8> kPatterns{
        {{6040, 0}, {6041, 1}, {6042, 5}, {6043, 4}, {6044, 6}, {6045, 7}, {6046, 2}, {6047, 3}}};
    BuildStyleList(combo, kPatterns, TSampleKind::Pattern);
}

void BuildAlignmentList(QComboBox& combo) {
    static constexpr std::array<std::pair<int, int>, 4> kAlignments{
        {{6050, 0}, {6052, 3}, {6051, 2}, {6053, 1}}};
    // This list has neither samples nor an "other" entry, so an alignment code it lacks leaves it
    // without a selection.
    const QSignalBlocker block(combo);
    combo.clear();
    for (const auto& [text, code] : kAlignments)
        AddEntry(combo, GetStringTableText(text), code);
}

void BuildFontList(QComboBox& combo) {
    static const char* const kFonts[] = {"Arial",  "Courier New", "MS Sans Serif",   "Symbol",
                                         "System", "Tahoma",      "Times New Roman", "Wingdings"};
    const QSignalBlocker block(combo);
    combo.clear();
    for (const char* name : kFonts)
        AddEntry(combo, QString::fromLatin1(name), QString::fromLatin1(name));
    // The "other" entry needs a font name from the start, as choosing it opens the font dialog on
    // that name.
    AddEntry(combo, GetStringTableText(kOtherText), QStringLiteral("MS Sans Serif"), true);
    // Each entry is written in its own typeface, at the list's size.
    for (int i = 0; i < combo.count(); ++i) {
        QFont font = combo.font();
        font.setFamily(gfx::ResolveFontFamily(combo.itemData(i, ValueRole).toString()));
        combo.setItemData(i, font, Qt::FontRole);
    }
}

void SelectColour(QComboBox& combo, TColor colour) {
    for (int i = 0; i < combo.count(); ++i) {
        // The "other" entry is passed over, so a colour the list names selects its named entry
        // even when "other" holds the same value. An unmatched colour goes into "other", so there
        // is a selection in either case.
        if (!combo.itemData(i, OtherRole).toBool() && combo.itemData(i, ValueRole).toInt() == colour) {
            const QSignalBlocker block(combo);
            combo.setCurrentIndex(i);
            return;
        }
    }
    SetOtherColour(combo, colour);
}

bool SelectByValue(QComboBox& combo, int code) {
    const QSignalBlocker block(combo);
    for (int i = 0; i < combo.count(); ++i) {
        // Only the low byte is compared: code 261 (0x105) selects the entry with code 5.
        if ((combo.itemData(i, ValueRole).toInt() & 0xFF) == (code & 0xFF)) {
            combo.setCurrentIndex(i);
            return true;
        }
    }
    // Index -1 shows an empty box and makes SelectedCode return -1, by which ApplyFormat knows to
    // leave the style alone.
    combo.setCurrentIndex(-1);
    return false;
}

void SelectFont(QComboBox& combo, const QString& name) {
    for (int i = 0; i < combo.count(); ++i) {
        // The comparison is exact and heeds case: "arial" does not match "Arial" and goes into the
        // "other" entry. That entry's own text is a label and not a font name, so it is skipped.
        if (!combo.itemData(i, OtherRole).toBool() && combo.itemText(i) == name) {
            const QSignalBlocker block(combo);
            combo.setCurrentIndex(i);
            return;
        }
    }
    SetOtherFont(combo, name);
}

void SetOtherColour(QComboBox& combo, TColor colour) {
    ReplaceOther(combo, colour);
    // ReplaceOther has just appended and selected the entry without an icon; the sample is added
    // here.
    combo.setItemIcon(combo.count() - 1, Sample(TSampleKind::Colour, colour));
}

void SetOtherFont(QComboBox& combo, const QString& name) {
    ReplaceOther(combo, name);
    QFont font = combo.font();
    font.setFamily(gfx::ResolveFontFamily(name));
    combo.setItemData(combo.count() - 1, font, Qt::FontRole);
}

bool IsOtherSelected(const QComboBox& combo) {
    return combo.currentIndex() >= 0 && combo.itemData(combo.currentIndex(), OtherRole).toBool();
}

TColor SelectedColour(const QComboBox& combo) {
    return combo.currentData(ValueRole).toInt();
}

int SelectedCode(const QComboBox& combo) {
    // Without the test an empty selection would read as 0, which is a real code in the lists.
    return combo.currentIndex() < 0 ? -1 : combo.currentData(ValueRole).toInt();
}

QString SelectedFont(const QComboBox& combo) {
    // The value is read and not the text, because the "other" entry's text is its label while its
    // value is the font name.
    return combo.currentData(ValueRole).toString();
}

} // namespace property_lists

} // namespace ostrel

#pragma once

#include "common/colours.h"

#include <QString>

class QComboBox;

namespace ostrel {

// The colour, line style, pattern, alignment and font lists of the property dialog. Every entry
// carries its value (a colour, a style code or a font name) beside its text, and the lists but the
// alignment list show a sample of their value. The last entry of a colour or font list is the
// "other" entry, which stands for whatever value the fixed entries do not hold.
namespace property_lists {

void BuildColourList(QComboBox& combo);
void CopyEntries(const QComboBox& from, QComboBox& to);
void BuildLineList(QComboBox& combo);
void BuildPatternList(QComboBox& combo);
void BuildAlignmentList(QComboBox& combo);
void BuildFontList(QComboBox& combo);

// Selects the first entry holding colour; otherwise the "other" entry, now holding colour.
void SelectColour(QComboBox& combo, TColor colour);
// Selects the first entry whose code matches in its low 8 bits. Without a match the list is left with
// no selection, which Apply reads as "leave the drawable's value as it is".
bool SelectByValue(QComboBox& combo, int code);
// Selects the entry named exactly name (case-sensitive); otherwise the "other" entry, now named name.
void SelectFont(QComboBox& combo, const QString& name);

// Replaces the "other" entry by one holding the value and selects it.
void SetOtherColour(QComboBox& combo, TColor colour);
void SetOtherFont(QComboBox& combo, const QString& name);

bool IsOtherSelected(const QComboBox& combo);
TColor SelectedColour(const QComboBox& combo);
// The selected code, or -1 when nothing is selected.
int SelectedCode(const QComboBox& combo);
QString SelectedFont(const QComboBox& combo);

} // namespace property_lists

} // namespace ostrel

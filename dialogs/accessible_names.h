#pragma once

// Names for screen readers on the dialogs, over platform/ui/accessibility. A dialog makes each label
// the buddy of the control beside it where it lays them out; once localised, it gives every buddy the
// text of its label (ui::NameBuddiesFromLabels) and names the grids, lists and page controls without
// a label of their own by texts of the table.
//
//     SetBuddies({{MineNameLbl, MineNameEdt}, {BoreNameLbl, BoreNameEdt}});
//     NameByTexts({{PageControl, 1700}});

#include <initializer_list>
#include <utility>

class QLabel;
class QWidget;

namespace ostrel {

// Makes each label the buddy of its control: its mnemonic focuses the control, and a screen reader
// reads the control by the label.
void SetBuddies(std::initializer_list<std::pair<QLabel*, QWidget*>> labelled);
// Names each control by the text of the table with the identifier beside it.
void NameByTexts(std::initializer_list<std::pair<QWidget*, int>> named);

} // namespace ostrel

#include "dialogs/accessible_names.h"

#include "data/string_table.h"
#include "platform/ui/accessibility.h"

#include <QLabel>

namespace ostrel {

void SetBuddies(std::initializer_list<std::pair<QLabel*, QWidget*>> labelled) {
    for (auto [label, control] : labelled)
        label->setBuddy(control);
}

void NameByTexts(std::initializer_list<std::pair<QWidget*, int>> named) {
    for (auto [control, id] : named)
        ui::SetAccessibleName(control, GetStringTableText(id));
}

} // namespace ostrel

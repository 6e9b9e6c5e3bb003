#include "dialogs/data_aware_texts.h"

#include "data/string_table.h"
#include "platform/ui/data_aware/field_entry.h"

namespace ostrel {

void InstallDataAwareTexts() {
    ui::TDataAwareTexts texts;
    texts.RefusalCaption = GetStringTableText(219);
    texts.NamedRefusal = GetStringTableText(7627);
    texts.ConfirmDelete = GetStringTableText(1353);
    texts.ConfirmDeleteRows = GetStringTableText(6201);
    for (int i = 0; i < 10; ++i)
        texts.NavigatorHints[i] = GetStringTableText(1355 + i);
    ui::SetDataAwareTexts(texts);
}

} // namespace ostrel

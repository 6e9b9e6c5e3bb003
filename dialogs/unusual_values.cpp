#include "dialogs/unusual_values.h"

#include "data/model_input_rules.h"
#include "platform/ui/dialog_runner.h"

#include <algorithm>

namespace ostrel {

bool ConfirmUnusualValues(QWidget* parent, const QStringList& lines, QStringList& accepted,
                          int questionTextID, const QString& caption) {
    if (std::all_of(lines.begin(), lines.end(), [&](const QString& l) { return accepted.contains(l); }))
        return true;
    if (ui::ShowMessageBox(parent, ImplausibleValuesQuestion(questionTextID, lines), caption,
                           ui::TMessageButtons::OkCancel, ui::TMessageIcon::Warning) != ui::mrOk)
        return false;
    for (const QString& l : lines)
        if (!accepted.contains(l)) accepted << l;
    return true;
}

} // namespace ostrel

#include "placeholder_child_form.h"

#include "data/child_data.h"
#include "dialogs/data_form/data_form.h"
#include "dialogs/options_form/options_form.h"

#include <QCloseEvent>

namespace ostrel {

TPlaceholderChildForm::TPlaceholderChildForm(const QString& databaseFile)
    : Data(std::make_unique<TChildData>(databaseFile)) {
    setObjectName(QStringLiteral("ChildForm"));
    setMinimumSize(200, 120);
    setAutoFillBackground(true);
}

TPlaceholderChildForm::~TPlaceholderChildForm() {
    // The dialogs are bound to the data module only while shown; they go first all the same.
    DataForm.reset();
    OptionsForm.reset();
}

void TPlaceholderChildForm::ExecuteCommand(const QString& actionName) {
    const int page = actionName == QLatin1String("DataGeometry")    ? TDataForm::Geometry
                     : actionName == QLatin1String("DataLithology") ? TDataForm::Lithology
                     : actionName == QLatin1String("DataCoalSeams") ? TDataForm::CoalSeams
                                                                    : -1;
    if (page >= 0) {
        if (!DataForm) DataForm = std::make_unique<TDataForm>(this);
        DataForm->SetPage(page);
        DataForm->ShowForProject(*Data);
    } else if (actionName == QLatin1String("ToolsOptions")) {
        if (!OptionsForm) OptionsForm = std::make_unique<TOptionsForm>(this);
        // This window draws no annotations yet, so the units may always change.
        OptionsForm->ShowForProject(*Data, true);
    }
}

bool TPlaceholderChildForm::LoadProject(int projectID) {
    ProjectID = projectID;
    return Data->LocateProject(projectID);
}

void TPlaceholderChildForm::closeEvent(QCloseEvent* event) {
    if (Busy)
        event->ignore();
    else
        event->accept();
}

} // namespace ostrel

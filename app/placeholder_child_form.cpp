#include "app/placeholder_child_form.h"

#include "data/child_data.h"

#include <QCloseEvent>

TPlaceholderChildForm::TPlaceholderChildForm(const QString& databaseFile)
    : Data(std::make_unique<TChildData>(databaseFile)) {
    setObjectName(QStringLiteral("ChildForm"));
    setMinimumSize(200, 120);
    setAutoFillBackground(true);
}

TPlaceholderChildForm::~TPlaceholderChildForm() = default;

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

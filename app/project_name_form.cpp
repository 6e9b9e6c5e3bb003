#include "app/project_name_form.h"

#include "data/string_table.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ostrel {

namespace {

QLineEdit* NameEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(50); // the columns hold 50 characters
    e->setMinimumWidth(260);
    return e;
}

} // namespace

TProjectNameForm::TProjectNameForm(QWidget* parent)
    : QDialog(parent), ProjectNameEdt(NameEdit(this, "ProjectNameEdt")),
      MineNameEdt(NameEdit(this, "MineNameEdt")), BoreNameEdt(NameEdit(this, "BoreNameEdt")) {
    setObjectName(QStringLiteral("ProjectNameForm"));
    auto* form = new QFormLayout(this);
    form->addRow(GetStringTableText(7010, false), ProjectNameEdt);
    form->addRow(GetStringTableText(7011, false), MineNameEdt);
    form->addRow(GetStringTableText(7012, false), BoreNameEdt);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(GetStringTableText(901, false), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(GetStringTableText(902, false), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void TProjectNameForm::Prepare(const QString& caption, const QString& name, const QString& mine,
                               const QString& bore) {
    setWindowTitle(caption);
    ProjectNameEdt->setText(name);
    MineNameEdt->setText(mine);
    BoreNameEdt->setText(bore);
    ProjectNameEdt->selectAll();
    ProjectNameEdt->setFocus();
}

QString TProjectNameForm::ProjectName() const {
    return ProjectNameEdt->text().trimmed();
}
QString TProjectNameForm::MineName() const {
    return MineNameEdt->text().trimmed();
}
QString TProjectNameForm::BoreName() const {
    return BoreNameEdt->text().trimmed();
}

} // namespace ostrel

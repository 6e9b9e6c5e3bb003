#pragma once

#include <QDialog>

class QLineEdit;

namespace ostrel {

// Asks for a project's name, mine and bore (new, rename, duplicate).
class TProjectNameForm : public QDialog {
public:
    explicit TProjectNameForm(QWidget* parent);
    void Prepare(const QString& caption, const QString& name, const QString& mine, const QString& bore);
    QString ProjectName() const;
    QString MineName() const;
    QString BoreName() const;

    QLineEdit* ProjectNameEdt;
    QLineEdit* MineNameEdt;
    QLineEdit* BoreNameEdt;
};

} // namespace ostrel

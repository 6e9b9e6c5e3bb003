#include "app/about_form.h"

#include "data/string_table.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

QLabel* CreateCentredLabel(QWidget* parent, const char* objectName, int textID, bool bold, double scale) {
    auto* label = new QLabel(GetStringTableText(textID, false), parent);
    label->setObjectName(QLatin1String(objectName));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(bold);
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

QLabel* CreateProgramIconLabel(QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/ostrel.svg")).pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(GetStringTableText(1200, false));
    setFixedSize(361, 308);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    QLabel* icon = CreateProgramIconLabel(this);
    QLabel* title = CreateCentredLabel(this, "TitleLabel", 2000, true, 1.4);
    QLabel* version = CreateCentredLabel(this, "VersionLabel", 1213);
    auto* ok = new QPushButton(GetStringTableText(901, false), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addStretch();
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

} // namespace ostrel

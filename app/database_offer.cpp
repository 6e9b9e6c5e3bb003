/*
 * Asks what to do about a missing database and carries out the answer. The dialog itself only
 * records a choice: each button passes its TChoice to Choose, which stores it and closes the
 * dialog. OfferDatabase reads the choice after the modal run, then either shows a file dialog or
 * calls CreateDatabase. An empty result means there is no file to start on, and the failed flag
 * tells a creation error from a person backing out.
 */
#include "app/database_offer.h"

#include "app/desktop.h"
#include "data/seed.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

using namespace ui;

namespace {

QPushButton* OfferButton(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(name));
    // Auto-default lets Enter press whichever of these buttons has the focus.
    b->setAutoDefault(true);
    return b;
}

} // namespace

TDatabaseOffer::TDatabaseOffer(const QString& databaseFile, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DatabaseOffer"));
    setWindowTitle(QString::fromUtf8(kOfferCaption));
    const QFileInfo info(databaseFile);
    // Both parts go in with one arg call, so a "%2" within the file name is not mistaken for the
    // folder's place.
    TextLabel = new QLabel(
        QString::fromUtf8(kOfferText).arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath())),
        this);
    TextLabel->setObjectName(QStringLiteral("TextLabel"));
    TextLabel->setWordWrap(true);
    TextLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CreateEmptyBtn = OfferButton(this, "CreateEmptyBtn", kOfferCreateEmpty);
    CreateDemoBtn = OfferButton(this, "CreateDemoBtn", kOfferCreateDemo);
    OpenOtherBtn = OfferButton(this, "OpenOtherBtn", kOfferOpenOther);
    QuitBtn = OfferButton(this, "QuitBtn", kOfferQuit);
    // Together with the focus set at the end, this makes Enter create the demo database until the
    // focus moves.
    CreateDemoBtn->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->addWidget(TextLabel);
    layout->addSpacing(8);
    for (QPushButton* b : {CreateEmptyBtn, CreateDemoBtn, OpenOtherBtn})
        layout->addWidget(b);
    layout->addSpacing(8);
    layout->addWidget(QuitBtn, 0, Qt::AlignRight);
    setMinimumWidth(440);
    connect(CreateEmptyBtn, &QPushButton::clicked, this, [this] { Choose(ocCreateEmpty); });
    connect(CreateDemoBtn, &QPushButton::clicked, this, [this] { Choose(ocCreateDemo); });
    connect(OpenOtherBtn, &QPushButton::clicked, this, [this] { Choose(ocOpenOther); });
    connect(QuitBtn, &QPushButton::clicked, this, [this] { Choose(ocQuit); });
    CreateDemoBtn->setFocus();
}

void TDatabaseOffer::Choose(TChoice choice) {
    // Stored before the dialog closes, because the caller reads it afterwards. Escape does not
    // come through here, so Choice_ then keeps its initial ocQuit.
    Choice_ = choice;
    if (choice == ocQuit)
        reject();
    else
        accept();
}

QString OfferDatabase(const QString& databaseFile, bool* failed) {
    // Cleared first, so each early return below counts as a person's decision. Callers may pass
    // null.
    if (failed) *failed = false;
    TDatabaseOffer offer(databaseFile);
    if (RunModalDialog(offer) != mrOk) return {};
    switch (offer.Choice()) {
    case TDatabaseOffer::ocQuit:
        return {};
    case TDatabaseOffer::ocOpenOther: {
        QFileDialog dialog(nullptr, QString::fromUtf8(kOpenCaption), QFileInfo(databaseFile).absolutePath(),
                           QString::fromUtf8(kOpenFilter));
        dialog.setObjectName(QStringLiteral("OpenDatabaseDialog"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Cancelling the file dialog has the same result as Quit: an empty path with failed still
        // false.
        if (RunModalDialog(dialog) != mrOk || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front();
    }
    // Both creating choices leave the switch for the shared code below, where only the Demo option
    // differs.
    case TDatabaseOffer::ocCreateEmpty:
    case TDatabaseOffer::ocCreateDemo:
        break;
    }
    TCreateOptions options;
    options.Demo = offer.Choice() == TDatabaseOffer::ocCreateDemo;
    try {
        CreateDatabase(databaseFile, options);
    } catch (const EDatabaseError& e) {
        // A folder that cannot be written, say: the data layer's message names the file.
        ShowMessageBox(nullptr, e.Message, QString::fromLatin1(kFatalErrorCaption), TMessageButtons::Ok,
                       TMessageIcon::Error);
        if (failed) *failed = true;
        return {};
    }
    return databaseFile;
}

} // namespace ostrel

// The desktop program with the demo project open, for a test that ends it with a signal: it says
// "ready" once the project window is there. Given two depths it then shows the project data dialog
// on its Lithology page with a new log row typed in and left unposted: the top stored in its field,
// the base still in the cell editor. "ready" follows once the dialog waits for the user.

#include "app/application.h"
#include "app/desktop.h"
#include "app/main_data.h"
#include "app/main_form.h"
#include "data/child_data.h"
#include "data/seed.h"
#include "dialogs/data_form/data_form.h"
#include "platform/db/dataset.h"
#include "platform/ui/dialog_runner.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace ostrel {

namespace {

void SayReady() {
    std::puts("ready");
    std::fflush(stdout);
}

int TypeRowAndWait(QDialog& dialog, double from, const QString& to) {
    auto* form = qobject_cast<TDataForm*>(&dialog);
    if (!form) return ui::mrCancel;
    ui::TDBGrid& grid = *form->LithologyGrid;
    TDataSet& log = *grid.DataSet();
    log.Append();
    log.FieldByName(QStringLiteral("Depth From"))->SetAsFloat(from);
    QTimer::singleShot(0, form, [form, &grid, to] {
        const QModelIndex cell = grid.model()->index(grid.currentIndex().row(), 1); // Depth To
        grid.setFocus();
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        if (auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell))) {
            editor->setText(to);
            SayReady();
        } else {
            form->done(QDialog::Rejected); // no editor: the test sees no "ready"
        }
    });
    return dialog.exec() == QDialog::Accepted ? ui::mrOk : ui::mrCancel;
}

} // namespace

} // namespace ostrel

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) return 2;
    ostrel::TOstrelApplication app(argc, argv);
    ostrel::TRunningDesktop running;
    if (!running.Start(QString::fromLocal8Bit(argv[1]))) return 1;
    ostrel::TDesktop& desktop = *running.Desktop();
    desktop.MainForm->show();
    desktop.MainData->PROJECTTbl->Locate(QStringLiteral("Project Name"), ostrel::DemoProjectName());
    if (!desktop.MainForm->OpenProject(ostrel::DemoProjectName())) return 3;
    if (argc == 2) {
        ostrel::SayReady();
        return ostrel::TOstrelApplication::exec();
    }
    // Dialogs run as a person would answer them; the offscreen platform alone would cancel them.
    const double from = QString::fromLocal8Bit(argv[2]).toDouble();
    const QString to = QString::fromLocal8Bit(argv[3]);
    const ostrel::ui::TScopedAnswerer person(
        [](const ostrel::ui::TMessageRequest&) { return int(ostrel::ui::mrOk); },
        [from, to](QDialog& d) { return ostrel::TypeRowAndWait(d, from, to); });
    QTimer::singleShot(0, desktop.MainForm.get(),
                       [&desktop] { desktop.MainForm->Action(QStringLiteral("DataLithology"))->trigger(); });
    return ostrel::TOstrelApplication::exec();
}

// The desktop program with the demo project open, for a test that ends it with a signal: it says
// "ready" once the project window is there.

#include "app/application.h"
#include "app/desktop.h"
#include "app/main_data.h"
#include "app/main_form.h"
#include "data/seed.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    ostrel::TOstrelApplication app(argc, argv);
    ostrel::TRunningDesktop running;
    if (!running.Start(QString::fromLocal8Bit(argv[1]))) return 1;
    ostrel::TDesktop& desktop = *running.Desktop();
    desktop.MainForm->show();
    desktop.MainData->PROJECTTbl->Locate(QStringLiteral("Project Name"), ostrel::DemoProjectName());
    if (!desktop.MainForm->OpenProject(ostrel::DemoProjectName())) return 3;
    std::puts("ready");
    std::fflush(stdout);
    return ostrel::TOstrelApplication::exec();
}

#include "core/common/Clock.h"
#include "core/common/Version.h"
#include "core/db/DataFolder.h"
#include "ui/app/Startup.h"
#include "ui/app/TMainForm.h"
#include "ui/app/TidewellApplication.h"
#include "ui/common/Icons.h"
#include "ui/common/QtDialogRunner.h"
#include "ui/common/QtPrompter.h"

#include <QCommandLineParser>

int main(int argc, char* argv[]) {
    // Outlives the application: an error that escapes an event handler is shown through it.
    tidewell::QtPrompter prompter;
    tidewell::TidewellApplication app(argc, argv);
    app.setErrorPrompter(&prompter);
    QApplication::setApplicationName(QStringLiteral("Tidewell"));
    QApplication::setOrganizationName(QStringLiteral("Tidewell"));
    QApplication::setApplicationVersion(QLatin1String(tidewell::kProgramVersion));
    QApplication::setWindowIcon(tidewell::programIcon(QApplication::applicationDirPath()));
    QGuiApplication::setDesktopFileName(QStringLiteral("tidewell"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tidewell planned maintenance"));
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("The folder of the register."),
                                     QStringLiteral("DIR"));
    parser.addOption(dataDir);
    parser.process(app);

    tidewell::QtDialogRunner dialogs;
    tidewell::SystemClock clock;
    tidewell::Startup startup(tidewell::DataFolder(tidewell::DataFolder::resolve(
                                  parser.value(dataDir), QApplication::applicationDirPath())),
                              prompter, dialogs, clock);
    if (startup.run() != tidewell::Startup::Outcome::Run)
        return 0;
    prompter.setParent(startup.mainWindow());
    startup.mainWindow()->showMaximized();
    const int code = app.exec();
    startup.waitForSafetyCopy();
    return code;
}

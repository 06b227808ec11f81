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
#include <QCoreApplication>

namespace {

const QCommandLineOption kDataDir(QStringLiteral("data-dir"),
                                  QStringLiteral("The folder of the register."),
                                  QStringLiteral("DIR"));

void describeProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("Tidewell"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tidewell"));
    QCoreApplication::setApplicationVersion(QLatin1String(tidewell::kProgramFullVersion));
}

void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("Tidewell planned maintenance"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(kDataDir);
}

// Help, the version and a mistyped option are answered on the terminal before the window
// system is needed, so they also work where there is no display (a terminal, a package check).
void answerOnTheTerminal(int argc, char* argv[]) {
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describeOptions(parser);
    if (parser.parse(given) && !parser.isSet(QStringLiteral("help")) &&
        !parser.isSet(QStringLiteral("version")))
        return;
    QCoreApplication app(argc, argv);
    describeProgram();
    parser.process(app); // prints and ends the program
}

} // namespace

int main(int argc, char* argv[]) {
    answerOnTheTerminal(argc, argv);
    // Outlives the application: an error that escapes an event handler is shown through it.
    tidewell::QtPrompter prompter;
    tidewell::TidewellApplication app(argc, argv);
    app.setErrorPrompter(&prompter);
    describeProgram();
    QApplication::setWindowIcon(tidewell::programIcon(QApplication::applicationDirPath()));
    QGuiApplication::setDesktopFileName(QStringLiteral("tidewell"));

    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);

    tidewell::QtDialogRunner dialogs;
    tidewell::SystemClock clock;
    tidewell::Startup startup(tidewell::DataFolder(tidewell::DataFolder::resolve(
                                  parser.value(kDataDir), QApplication::applicationDirPath())),
                              prompter, dialogs, clock);
    if (startup.run() != tidewell::Startup::Outcome::Run)
        return 0;
    prompter.setParent(startup.mainWindow());
    startup.mainWindow()->showMaximized();
    const int code = app.exec();
    startup.waitForSafetyCopy();
    return code;
}

// tidewell-cli-full: every verb, reports and sending included; tidewell-cli hands those on to it.
#include "cli/Cli.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace {

QtMessageHandler defaultHandler = nullptr;

// stderr is where the command line reports its errors. A GUI application run without a user
// session (cron, a service) notes on stderr that it has no runtime folder, which is no error
// of the command: that note is left out, everything else goes through.
void withoutRuntimeNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    defaultHandler(type, context, text);
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    // Reports lay out text, which needs the fonts of a GUI application; the command line has
    // no window, so it draws off screen unless told otherwise.
    std::unique_ptr<QCoreApplication> app;
    if (tidewell::Cli::needsGui(given)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        defaultHandler = qInstallMessageHandler(withoutRuntimeNotice);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return tidewell::Cli::runApplication();
}

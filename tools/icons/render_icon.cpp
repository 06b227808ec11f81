// Renders the program's icon (one SVG) to the PNG sizes of the hicolor icon theme:
//   render_icon ICON.svg OUTDIR SIZE...   writes OUTDIR/<size>x<size>/apps/tidewell.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // Setting the platform before the application object exists lets the tool run without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QGuiApplication::arguments();
    // Needs the program name, the SVG, the output folder and at least one size. Exit code 2 marks
    // bad usage and 1 a failed read or write.
    if (args.size() < 4) {
        err << "usage: render_icon ICON.svg OUTDIR SIZE...\n";
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        err << "render_icon: " << args[1] << " is no readable SVG image\n";
        return 1;
    }
    // Sizes start at the fourth argument. A bad size stops the run after the earlier sizes are
    // written: "48 x 64" writes 48x48 and then fails on "x".
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size <= 0) {
            err << "render_icon: " << args[i] << " is no size\n";
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // The image starts fully transparent, so parts of the square the SVG leaves empty stay
        // see-through.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        // For OUTDIR "icons" and size 48 this gives icons/48x48/apps.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        QSaveFile png(QDir(dir).filePath(QStringLiteral("tidewell.png")));
        // QSaveFile writes to a temporary file and replaces the PNG only on commit, so a failed
        // run leaves no half-written icon. mkpath creates the size folder first.
        if (!QDir().mkpath(dir) || !png.open(QIODevice::WriteOnly) || !image.save(&png, "PNG") ||
            !png.commit()) {
            err << "render_icon: cannot write " << png.fileName() << "\n";
            return 1;
        }
    }
    return 0;
}

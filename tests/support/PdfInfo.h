#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tidewell::test {

/// One field of a PDF's document information ("Author", "Subject", ...), as pdfinfo shows it;
/// empty when the file has none.
inline QString pdfInfo(const QString& path, const QString& field) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

} // namespace tidewell::test

#include "PdfInfo.h"

#include <QIODevice>
#include <QRegularExpression>

namespace tidewell {

namespace {

/// A text string of the format: UTF-16BE with its byte-order mark, written in hex, so that any
/// character of a user's name goes in without escaping.
QByteArray textString(const QString& text) {
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() >> 8));
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

/// The last match of a pattern's first group in the text; empty when there is none.
QByteArray lastMatch(const QByteArray& text, const char* pattern) {
    const QRegularExpression re{QString::fromLatin1(pattern)};
    QByteArray found;
    for (auto it = re.globalMatch(QString::fromLatin1(text)); it.hasNext();)
        found = it.next().captured(1).toLatin1();
    return found;
}

} // namespace

bool appendPdfInfo(QIODevice& pdf, const PdfInfo& info, QString& error) {
    const qint64 size = pdf.size();
    // The writer puts the information it has first and the trailer last: the creation date is
    // kept from the head, the numbers of the update come from the tail.
    if (!pdf.seek(0)) {
        error = QStringLiteral("the PDF cannot be read back");
        return false;
    }
    const QByteArray head = pdf.read(4096);
    pdf.seek(qMax<qint64>(0, size - 1024));
    const QByteArray tail = pdf.read(1024);
    const QByteArray objects = lastMatch(tail, R"(/Size\s+(\d+))");
    const QByteArray root = lastMatch(tail, R"(/Root\s+(\d+\s+\d+)\s+R)");
    const QByteArray previous = lastMatch(tail, R"(startxref\s+(\d+)\s+%%EOF)");
    if (objects.isEmpty() || root.isEmpty() || previous.isEmpty()) {
        error = QStringLiteral("the PDF has no trailer to add its document information to");
        return false;
    }
    const QByteArray created = lastMatch(head, R"(/CreationDate\s*\((D:[^)]*)\))");

    const QByteArray number = objects;
    QByteArray update = "\n" + number + " 0 obj\n<<\n/Title " + textString(info.title) +
                        "\n/Author " + textString(info.author) + "\n/Subject " +
                        textString(info.subject) + "\n/Creator " + textString(info.creator) +
                        "\n/Producer " + textString(QStringLiteral("Qt %1").arg(qVersion()));
    if (!created.isEmpty())
        update += "\n/CreationDate (" + created + ")";
    update += "\n>>\nendobj\n";
    const qint64 object = size + 1; // after the line end that opens the update
    const qint64 table = size + update.size();
    update += "xref\n" + number + " 1\n" + QByteArray::number(object).rightJustified(10, '0') +
              " 00000 n \n" + "trailer\n<<\n/Size " + QByteArray::number(number.toLongLong() + 1) +
              "\n/Root " + root + " R\n/Info " + number + " 0 R\n/Prev " + previous +
              "\n>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    if (!pdf.seek(size) || pdf.write(update) != update.size()) {
        error = pdf.errorString();
        return false;
    }
    return true;
}

} // namespace tidewell

// Renders the user manual from its Markdown chapters to one PDF file:
//   make_manual --out TidewellManual.pdf --title TEXT CHAPTER.md...
// Chapters are read in the order given; each starts on a new page. A contents list with page
// numbers follows the first chapter (the title page), every page after the first carries its
// number, and the screenshots the chapters show are scaled to the width of the text. A picture
// that cannot be read fails the build rather than leaving a hole in the manual.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextStream>
#include <QTextTable>

#include <vector>

namespace {

QTextStream err(stderr);

struct Heading {
    QTextBlock block;
    int level = 0;
    QTextTableCell pageCell;
};

const QColor kHeadingColour(0x0b, 0x33, 0x52);
// Margins and indents are given in points of a 96-dpi screen and scaled to the PDF's pixels.
qreal px = 1;

/// Gives each picture its data and a size that fits the text width (in the document's
/// 96-dpi units); false, naming the file, when a picture cannot be read.
bool placeImages(QTextDocument& doc, const QUrl& base, qreal textWidth) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid())
                continue;
            const QString file = base.resolved(QUrl(image.name())).toLocalFile();
            const QImage picture(file);
            if (picture.isNull()) {
                err << "make_manual: cannot read the picture " << file << "\n";
                return false;
            }
            doc.addResource(QTextDocument::ImageResource, QUrl(image.name()), picture);
            const qreal width = std::min<qreal>(picture.width(), textWidth);
            image.setWidth(width);
            image.setHeight(width * picture.height() / picture.width());
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
    return true;
}

/// Headings in the manual's colour, a little air above them, and each chapter on a new page.
std::vector<Heading> styleHeadings(QTextDocument& doc) {
    std::vector<Heading> headings;
    bool first = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level == 0)
            continue;
        QTextCursor cursor(b);
        QTextBlockFormat block = b.blockFormat();
        block.setTopMargin(level == 1 ? 0 : 14 * px);
        block.setBottomMargin(6 * px);
        if (level == 1 && !first)
            block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(block);
        cursor.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat chars;
        chars.setForeground(kHeadingColour);
        cursor.mergeCharFormat(chars);
        if (level <= 2)
            headings.push_back({b, level, {}});
        first = false;
    }
    return headings;
}

/// The contents list, before the second chapter: one row per chapter and section, the page
/// numbers filled in once the pages are known.
void insertContents(QTextDocument& doc, std::vector<Heading>& headings) {
    auto second = std::find_if(headings.begin() + 1, headings.end(),
                               [](const Heading& h) { return h.level == 1; });
    if (second == headings.end())
        return;
    // A new block at the end of the title chapter: the headings' blocks stay as they are.
    QTextCursor cursor(second->block.previous());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    if (QTextList* list = cursor.currentList())
        list->remove(cursor.block());
    QTextBlockFormat title;
    title.setHeadingLevel(1);
    title.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    title.setBottomMargin(10 * px);
    QTextCharFormat titleChars;
    titleChars.setFontPointSize(doc.defaultFont().pointSizeF() * 2);
    titleChars.setFontWeight(QFont::Bold);
    titleChars.setForeground(kHeadingColour);
    cursor.setBlockFormat(title);
    cursor.insertText(QStringLiteral("Contents"), titleChars);

    QTextTableFormat table;
    table.setBorder(0);
    table.setCellPadding(1);
    table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                     QTextLength(QTextLength::PercentageLength, 10)});
    std::vector<Heading*> rows;
    for (auto it = second; it != headings.end(); ++it)
        rows.push_back(&*it);
    cursor.movePosition(QTextCursor::EndOfBlock);
    QTextTable* contents = cursor.insertTable(int(rows.size()), 2, table);
    for (int r = 0; r < int(rows.size()); ++r) {
        QTextCharFormat chars;
        chars.setFontWeight(rows[r]->level == 1 ? QFont::Bold : QFont::Normal);
        QTextCursor name = contents->cellAt(r, 0).firstCursorPosition();
        QTextBlockFormat indent;
        indent.setLeftMargin(rows[r]->level == 1 ? 0 : 18 * px);
        indent.setTopMargin(rows[r]->level == 1 ? 6 * px : 0);
        name.setBlockFormat(indent);
        name.insertText(rows[r]->block.text(), chars);
        QTextCursor page = contents->cellAt(r, 1).firstCursorPosition();
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        right.setTopMargin(indent.topMargin());
        page.setBlockFormat(right);
        page.insertText(QStringLiteral("000"), chars);
        rows[r]->pageCell = contents->cellAt(r, 1);
    }
}

int pageOf(const QTextDocument& doc, const QTextBlock& block) {
    const qreal top = doc.documentLayout()->blockBoundingRect(block).top();
    return int(top / doc.pageSize().height()) + 1;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments().mid(1);
    QString out;
    QString title = QStringLiteral("User manual");
    QStringList chapters;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--out") && !args.isEmpty())
            out = args.takeFirst();
        else if (a == QLatin1String("--title") && !args.isEmpty())
            title = args.takeFirst();
        else
            chapters << a;
    }
    if (out.isEmpty() || chapters.isEmpty()) {
        err << "usage: make_manual --out FILE.pdf [--title TEXT] CHAPTER.md...\n";
        return 2;
    }

    QString markdown;
    for (const QString& chapter : chapters) {
        QFile file(chapter);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            err << "make_manual: cannot read " << chapter << "\n";
            return 1;
        }
        markdown += QString::fromUtf8(file.readAll()) + QStringLiteral("\n\n");
    }

    QPdfWriter writer(out + QStringLiteral(".part"));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Tidewell"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 18, 20, 14), QPageLayout::Millimeter));

    px = writer.logicalDpiY() / 96.0;
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    doc.documentLayout()->setPaintDevice(&writer);
    const qreal footer = writer.logicalDpiY() * 0.4; // room for the page number
    const QSizeF body(writer.width(), writer.height() - footer);
    doc.setPageSize(body);
    const qreal textWidth96 =
        (body.width() - 2 * doc.documentMargin()) * 96.0 / writer.logicalDpiX();
    if (!placeImages(doc, QUrl::fromLocalFile(QFileInfo(chapters.first()).absolutePath() + '/'),
                     textWidth96))
        return 1;
    std::vector<Heading> headings = styleHeadings(doc);
    if (!headings.empty())
        insertContents(doc, headings);
    // The contents list holds room for three digits, so filling in the numbers moves nothing.
    for (const Heading& h : headings) {
        if (!h.pageCell.isValid())
            continue;
        QTextCursor cell = h.pageCell.firstCursorPosition();
        cell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cell.insertText(QString::number(pageOf(doc, h.block)));
    }

    QPainter painter;
    if (!painter.begin(&writer)) {
        err << "make_manual: cannot write " << out << "\n";
        return 1;
    }
    QFont footerFont(QStringLiteral("DejaVu Sans"), 8);
    const int pages = doc.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -page * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * body.height(), body.width(), body.height());
        painter.setClipRect(context.clip);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        if (page > 0) {
            painter.setFont(QFont(footerFont, &writer));
            painter.setPen(QColor(0x55, 0x5f, 0x66));
            painter.drawText(QRectF(0, body.height(), body.width(), footer),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("%1 \u2014 %2").arg(title).arg(page + 1));
        }
    }
    painter.end();
    QFile::remove(out);
    if (!QFile::rename(out + QStringLiteral(".part"), out)) {
        err << "make_manual: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

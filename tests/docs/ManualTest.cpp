// The user manual as a reader gets it: the PDF built from docs/manual, read back as text.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kManual = QStringLiteral(TIDEWELL_MANUAL_PDF);

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Sources {
    QStringList headings; ///< chapters and sections after the title chapter, in order
    QSet<QString> pictures;
};

Sources readSources() {
    Sources s;
    QDir dir(QStringLiteral(TIDEWELL_MANUAL_SOURCES));
    for (const QString& name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        bool code = false;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("```")))
                code = !code;
            if (code)
                continue;
            const auto heading = QRegularExpression(QStringLiteral("^##? (.+)$")).match(line);
            if (heading.hasMatch())
                s.headings << heading.captured(1);
            auto pictures =
                QRegularExpression(QStringLiteral("!\\[[^]]*\\]\\(([^)]+)\\)")).globalMatch(line);
            while (pictures.hasNext())
                s.pictures.insert(pictures.next().captured(1));
        }
    }
    s.headings.removeFirst(); // the title page is not in the contents
    return s;
}

} // namespace

TEST(ManualTest, ContentsLeadToTheirPagesAndEveryPageIsNumbered) {
    // Ligatures ("fi") come back as one character; a reader sees two letters.
    const QStringList pages =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), kManual, QStringLiteral("-")})
            .normalized(QString::NormalizationForm_KC)
            .split(QLatin1Char('\f'));
    ASSERT_GT(pages.size(), 10);
    const Sources sources = readSources();

    // The contents list: "Heading   page" rows, from the page that starts with "Contents" on
    // to the first page that has none.
    ASSERT_TRUE(pages.value(1).trimmed().startsWith(QLatin1String("Contents")));
    QStringList listed;
    const QRegularExpression row(QStringLiteral("^\\s*(\\S.*?)\\s{2,}(\\d+)\\s*$"));
    for (int p = 1; p < pages.size(); ++p) {
        const int before = listed.size();
        for (const QString& line : pages[p].split(QLatin1Char('\n'))) {
            const auto m = row.match(line);
            if (!m.hasMatch())
                continue;
            const QString heading = m.captured(1);
            const int page = m.captured(2).toInt();
            listed << heading;
            ASSERT_GT(page, p + 1) << heading.toStdString();
            ASSERT_LE(page, pages.size()) << heading.toStdString();
            const QRegularExpression onPage(QStringLiteral("(^|\\n)\\s*") +
                                            QRegularExpression::escape(heading) +
                                            QStringLiteral("\\s*\\n"));
            EXPECT_TRUE(pages[page - 1].contains(onPage))
                << heading.toStdString() << " is not on page " << page;
        }
        if (listed.size() == before)
            break;
    }
    EXPECT_EQ(listed.join(QLatin1Char('\n')).toStdString(),
              sources.headings.join(QLatin1Char('\n')).toStdString());

    // Every page after the title page carries its number.
    for (int i = 1; i < pages.size(); ++i) {
        if (pages[i].trimmed().isEmpty())
            continue; // the text after the last page break
        EXPECT_TRUE(pages[i].contains(QStringLiteral("user manual \u2014 %1").arg(i + 1)))
            << "page " << i + 1;
    }
}

TEST(ManualTest, EveryPictureOfTheChaptersIsInThePdf) {
    // pdfimages -list: two header lines, then one line per image drawn.
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), kManual})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const Sources sources = readSources();
    ASSERT_FALSE(sources.pictures.isEmpty());
    EXPECT_EQ(lines.size() - 2, sources.pictures.size());
}

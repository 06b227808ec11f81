/*
 * Builds one font per role at a fixed pixel size in layout units and keeps its metrics, then
 * measures and wraps text with them. Layouts use wrap to break cell texts into lines and advance
 * to align them and to place search highlights. The entries are filled in the constructor; the
 * other methods only read them.
 */
#include "ReportFonts.h"

#include <QTextLayout>
#include <algorithm>

namespace tidewell {

namespace {

QFont makeFont(double points, bool bold, bool italic, bool underline) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // Pixel sizes in layout units: the same metrics whatever the resolution of the device.
    f.setPixelSize(static_cast<int>(points * kUnitsPerInch / 72.0));
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "fi" stays two letters in the PDF, for search and copying.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// Only printable ASCII passes, so tabs, line ends and other characters go through the full wrap.
bool isPlainAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

} // namespace

ReportFonts::ReportFonts() {
    struct Spec {
        FontRole role;
        double points;
        bool bold, italic, underline;
    };
    const Spec specs[] = {{FontRole::Normal, 9, false, false, false},
                          {FontRole::Bold, 9, true, false, false},
                          {FontRole::Italic, 9, false, true, false},
                          {FontRole::BoldUnderline, 9, true, false, true},
                          {FontRole::Caption, 7.5, true, false, false},
                          {FontRole::Title, 14, true, false, false},
                          {FontRole::Footer, 7.5, false, false, false}};
    for (const Spec& s : specs) {
        Entry& e = entries_[static_cast<size_t>(s.role)];
        e.font = makeFont(s.points, s.bold, s.italic, s.underline);
        e.metrics.emplace(e.font);
        e.lineHeight = e.metrics->lineSpacing();
        e.ascent = e.metrics->ascent();
        // The widest printable ASCII character is an upper bound on any plain text's advance per
        // character.
        for (char16_t c = 0x20; c < 0x7f; ++c)
            e.widestAscii = std::max(e.widestAscii, e.metrics->horizontalAdvance(QChar(c)));
    }
}

double ReportFonts::advance(FontRole role, const QString& text) const {
    return entry(role).metrics->horizontalAdvance(text);
}

QStringList ReportFonts::wrap(const QString& text, FontRole role, double width) const {
    const Entry& e = entry(role);
    // Most cells hold a short text: one line, known without measuring it.
    if (isPlainAscii(text) && text.size() * e.widestAscii <= width)
        return {text};
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalized.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QStringList lines;
    // Each hard line break starts a new line; an empty paragraph yields an empty line, which still
    // takes a line slot when placed.
    for (const QString& paragraph : normalized.split(QLatin1Char('\n'))) {
        if (e.metrics->horizontalAdvance(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, e.font);
        QTextOption option;
        // Breaks at word boundaries, and inside a word only when that word alone is wider than the
        // line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A width of at least 1 keeps the layout moving through the text.
            line.setLineWidth(std::max(width, 1.0));
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // Trailing spaces are dropped so they do not shift right-aligned or centred lines.
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace tidewell

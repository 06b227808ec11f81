#pragma once

#include "ReportLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <array>
#include <optional>

namespace tidewell {

/// Reports are laid out in units of 1/720 inch (a tenth of a point) on every device: the page
/// breaks of the preview, the printout and the PDF file are the same.
inline constexpr double kUnitsPerInch = 720.0;
inline double mmToUnits(double mm) {
    return mm * kUnitsPerInch / 25.4;
}

/// The fonts of a report, sized in layout units, with their metrics.
class ReportFonts {
public:
    ReportFonts();

    const QFont& font(FontRole role) const { return entry(role).font; }
    double lineHeight(FontRole role) const { return entry(role).lineHeight; }
    double ascent(FontRole role) const { return entry(role).ascent; }
    double advance(FontRole role, const QString& text) const;
    /// The text broken into lines no wider than width: at word boundaries where it can, inside
    /// a word where a word alone is wider. Line breaks of the text are kept.
    QStringList wrap(const QString& text, FontRole role, double width) const;

private:
    struct Entry {
        QFont font;
        std::optional<QFontMetricsF> metrics;
        double lineHeight = 0;
        double ascent = 0;
        double widestAscii = 0; ///< no printable ASCII character is wider
    };
    const Entry& entry(FontRole role) const { return entries_[static_cast<size_t>(role)]; }
    std::array<Entry, 7> entries_;
};

} // namespace tidewell

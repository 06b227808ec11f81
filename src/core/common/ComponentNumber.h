#pragma once

#include <QString>
#include <optional>

namespace tidewell {

/// The rules of component numbers: a main component has a whole number (101), a sub component
/// its parent's number, a point and a part of its own (101.01, 101.01.02).
class ComponentNumber {
public:
    /// Main component 112 holds the certificates.
    static constexpr qint64 kCertificates = 112;

    /// The main number of a component number: the whole text before its first point, as a
    /// whole number (1001.02 gives 1001, 112 gives 112). Empty when that text is not one.
    static std::optional<qint64> mainNumber(const QString& number);
    /// Whether the number belongs to the certificates component: its main number is exactly 112
    /// (1120.01 does not).
    static bool isCertificateComponent(const QString& number);

    /// A main number as typed, read as a 32-bit whole number; surrounding blanks, a sign and
    /// leading zeros are allowed ("007" is 7). Empty when the text is not such a number.
    static std::optional<int> parseMainNumber(const QString& typed);
    /// The plain decimal form of a main number as typed ("007" and "+7" give "7"); the text as
    /// it is when it is not a number.
    static QString normalizedMainNumber(const QString& typed);

    enum class SubCheck {
        Ok,
        HasBlank,          ///< a blank inside the number
        MissingParentPart, ///< it does not start with the parent's number and a point
        NoNewPart          ///< nothing follows the parent's part
    };
    /// Checks a new sub number (trimmed) against the parent part it must start with: the
    /// parent's number and a point ("101.").
    static SubCheck checkSubNumber(const QString& number, const QString& parentPart);
};

} // namespace tidewell

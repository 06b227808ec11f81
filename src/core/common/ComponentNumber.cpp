/*
 * Reads and checks dotted component numbers such as 101.01.02. mainNumber and the certificate test
 * work on the text before the first point; parseMainNumber and normalizedMainNumber read a typed
 * main number; checkSubNumber judges a new sub number against its parent's part.
 */
#include "ComponentNumber.h"

#include "TMiscUtils.h"

namespace tidewell {

std::optional<qint64> ComponentNumber::mainNumber(const QString& number) {
    const QString t = number.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    bool ok = false;
    // A sign is accepted, so " -5.1" gives -5; "abc.1" gives none.
    const qint64 value = (point < 0 ? t : t.left(point)).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool ComponentNumber::isCertificateComponent(const QString& number) {
    // An empty result never equals 112, so unreadable numbers are not certificates.
    return mainNumber(number) == kCertificates;
}

std::optional<int> ComponentNumber::parseMainNumber(const QString& typed) {
    return TMiscUtils::ParseInt(typed);
}

QString ComponentNumber::normalizedMainNumber(const QString& typed) {
    const std::optional<int> n = parseMainNumber(typed);
    // "007" gives "7", while "x1" comes back as "x1".
    return n ? QString::number(*n) : typed.trimmed();
}

ComponentNumber::SubCheck ComponentNumber::checkSubNumber(const QString& number,
                                                          const QString& parentPart) {
    const QString n = number.trimmed();
    const QString parent = parentPart.trimmed();
    // Only inner blanks are left after the trim, and they are checked first, so "101. 01" reports
    // HasBlank even when the parent part is missing.
    if (std::any_of(n.begin(), n.end(), [](QChar c) { return c.isSpace(); }))
        return SubCheck::HasBlank;
    // The parent part leads: 9101.01 merely holds 101. and belongs to another main component.
    if (!n.startsWith(parent))
        return SubCheck::MissingParentPart;
    // Equal length after the prefix test means the text is exactly the parent part, e.g. "101."
    // against "101.".
    if (n.size() == parent.size())
        return SubCheck::NoNewPart;
    return SubCheck::Ok;
}

} // namespace tidewell

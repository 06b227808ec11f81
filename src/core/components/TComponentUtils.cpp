/*
 * Splits "number name" captions at the first blank and component numbers at the first point.
 * Example: "101.2 Pump" gives "101.2" and "Pump", and GetMainNumber("101.2.3") gives "101".
 */
#include "TComponentUtils.h"

namespace tidewell {

QString TComponentUtils::GetNumberPart(const QString& caption) {
    const qsizetype blank = caption.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : caption.left(blank);
}

QString TComponentUtils::GetNamePart(const QString& caption) {
    const qsizetype blank = caption.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : caption.mid(blank + 1);
}

QString TComponentUtils::GetMainNumber(const QString& number) {
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    return point < 0 ? QString() : number.left(point);
}

bool TComponentUtils::IsMainComponentNumber(const QString& number) {
    return !number.contains(QLatin1Char('.'));
}

} // namespace tidewell

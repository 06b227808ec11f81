/*
 * Reads the vendor's version description and compares dotted version numbers. A description counts
 * only with a non-empty version and an http or https page.
 */
#include "UpdateCheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

namespace tidewell {

std::optional<UpdateOffer> parseUpdateDescription(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // A missing or non-text key gives an empty string here, which the check below rejects.
    UpdateOffer offer{o.value(QStringLiteral("version")).toString().trimmed(),
                      o.value(QStringLiteral("downloadPage")).toString().trimmed()};
    const QUrl page(offer.downloadPage);
    if (offer.version.isEmpty() || !page.isValid() ||
        (page.scheme() != QLatin1String("https") && page.scheme() != QLatin1String("http")))
        return std::nullopt;
    return offer;
}

bool isNewerVersion(const QString& a, const QString& b) {
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        // A missing part counts as 0, so "5.8" against "5.8.0" is not newer. A part that is not a
        // number also counts as 0.
        const int x = i < pa.size() ? pa[i].toInt() : 0;
        const int y = i < pb.size() ? pb[i].toInt() : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

} // namespace tidewell

#pragma once

#include "core/common/Version.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tidewell {

/// What the vendor's version description offers: a version and the page to download it from.
/// The program only reads it and offers to open the page; it never downloads or runs code.
struct UpdateOffer {
    QString version;
    QString downloadPage;
};

/// A version description is a few hundred bytes; an answer larger than this is not one, and
/// is cut off as soon as it passes the limit.
inline constexpr qint64 kMaxUpdateDescriptionBytes = 64 * 1024;

/// Reads a version description ({"version": "5.8", "downloadPage": "https://..."}); nothing
/// when it is not one or the page is not an http(s) address.
std::optional<UpdateOffer> parseUpdateDescription(const QByteArray& json);
/// Whether version a is newer than b, comparing dotted numbers part by part.
bool isNewerVersion(const QString& a, const QString& b);

} // namespace tidewell

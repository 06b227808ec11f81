#pragma once

#include "OfficeTables.h"

#include <QByteArray>
#include <QVariant>

namespace tidewell::office {

/// Ship values written as the rows of `COPY … FROM STDIN` in text format: fields apart by tabs,
/// rows ended by a line feed, null as \N.
class CopyText {
public:
    /// Appends the value of a ship column in the office's form. A value that has no such form
    /// (a date that is no date, a number in a text) is written as null and false is returned,
    /// so that the caller can report it; an empty text where the office keeps a date or a
    /// number is null too, as the ship means it.
    static bool appendValue(QByteArray& out, const QVariant& value, const OfficeColumn& column);
    /// Appends a text with the characters COPY gives a meaning escaped.
    static void appendEscaped(QByteArray& out, const QByteArray& utf8);
    static void appendNull(QByteArray& out) { out.append("\\N"); }
    static void appendNumber(QByteArray& out, qint64 n) { out.append(QByteArray::number(n)); }
};

} // namespace tidewell::office

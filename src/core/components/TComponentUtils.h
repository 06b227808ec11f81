#pragma once

#include <QString>

namespace tidewell {

/// Text operations on component numbers and node captions.
class TComponentUtils {
public:
    /// The text before the first blank of a caption; empty when there is none.
    static QString GetNumberPart(const QString& caption);
    /// The text after the first blank of a caption, to the end.
    static QString GetNamePart(const QString& caption);
    /// The text before the first point; empty when there is no point.
    static QString GetMainNumber(const QString& number);
    /// True when the number holds no point.
    static bool IsMainComponentNumber(const QString& number);
};

} // namespace tidewell

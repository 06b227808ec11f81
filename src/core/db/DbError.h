#pragma once

#include <QString>
#include <stdexcept>

namespace tidewell {

/// The one error type for database failures: the driver's text and the statement that failed.
class DbError : public std::runtime_error {
public:
    /// code: the engine's primary result code (SQLITE_BUSY, SQLITE_FULL, ...) or, for a file
    /// operation of our own, 0 with the system's errno in osError.
    DbError(const QString& driverText, const QString& statement, int code = 0, int osError = 0)
        : std::runtime_error(driverText.toStdString()), driverText_(driverText),
          statement_(statement), code_(code), osError_(osError) {}

    /// The driver's error text, as shown after "Error message: " in the failure boxes.
    const QString& driverText() const { return driverText_; }
    const QString& statement() const { return statement_; }
    /// The engine's primary result code; 0 when the failure did not come from the engine.
    int code() const { return code_; }
    /// The system's errno of a failed file operation; 0 when there was none.
    int osError() const { return osError_; }

private:
    QString driverText_;
    QString statement_;
    int code_ = 0;
    int osError_ = 0;
};

} // namespace tidewell

#pragma once

#include <QString>
#include <stdexcept>

namespace tidewell {

/// The one error type for database failures: the driver's text and the statement that failed.
class DbError : public std::runtime_error {
public:
    DbError(const QString& driverText, const QString& statement)
        : std::runtime_error(driverText.toStdString()), driverText_(driverText),
          statement_(statement) {}

    /// The driver's error text, as shown after "Error message: " in the failure boxes.
    const QString& driverText() const { return driverText_; }
    const QString& statement() const { return statement_; }

private:
    QString driverText_;
    QString statement_;
};

} // namespace tidewell

#pragma once

#include <QString>
#include <stdexcept>

namespace tidewell::office {

/// A failure of the office database: the server's or the client library's words, and the
/// statement that met it (empty for a failure to connect).
class PgError : public std::runtime_error {
public:
    PgError(const QString& text, const QString& statement = {})
        : std::runtime_error(text.toStdString()), text_(text), statement_(statement) {}
    const QString& text() const { return text_; }
    const QString& statement() const { return statement_; }

private:
    QString text_;
    QString statement_;
};

} // namespace tidewell::office

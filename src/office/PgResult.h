#pragma once

#include <QString>
#include <libpq-fe.h>
#include <utility>

namespace tidewell::office {

/// The rows of one statement, owned: freed with the object. Values come as text, as the
/// server sends them.
class PgResult {
public:
    explicit PgResult(PGresult* result = nullptr) : result_(result) {}
    ~PgResult() { PQclear(result_); }
    PgResult(PgResult&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
    PgResult& operator=(PgResult&& other) noexcept {
        std::swap(result_, other.result_);
        return *this;
    }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    PGresult* get() const { return result_; }
    int rows() const { return PQntuples(result_); }
    bool isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
    QString text(int row, int column) const {
        return QString::fromUtf8(PQgetvalue(result_, row, column));
    }
    qint64 number(int row, int column) const { return text(row, column).toLongLong(); }

private:
    PGresult* result_;
};

} // namespace tidewell::office

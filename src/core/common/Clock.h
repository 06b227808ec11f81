#pragma once

#include <QDate>
#include <QDateTime>

namespace tidewell {

/// Source of "today" and "now"; nothing reads the system date directly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    /// The current date without its time of day.
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

/// A clock pinned to one moment: tests and `tidewell-cli --today`.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment) : moment_(std::move(moment)) {}
    explicit FixedClock(QDate day) : moment_(day, QTime(12, 0)) {}
    QDateTime now() const override { return moment_; }
    void set(QDateTime moment) { moment_ = std::move(moment); }

private:
    QDateTime moment_;
};

} // namespace tidewell

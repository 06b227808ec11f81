#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tidewell {

/// Takes named options out of an argument list; what is left are the positional arguments.
class CliOptions {
public:
    explicit CliOptions(QStringList args) : args_(std::move(args)) {}

    /// Whether an option may be given an empty value ("--title="); for most an empty value is
    /// a mistake that must not silently mean the default.
    enum class Empty { Refused, Allowed };
    /// Takes "--name VALUE" or "--name=VALUE"; false with a problem when the value is missing
    /// (or empty, unless allowed).
    bool takeValue(const QString& name, QString& value, QString& problem,
                   Empty empty = Empty::Refused);
    /// Takes "--name"; true when it was there.
    bool takeFlag(const QString& name);
    const QStringList& remaining() const { return args_; }

    /// One line of standard input, without its line end. The password is never echoed or kept.
    static QString readPasswordLine();

    /// A date as YYYY-MM-DD and nothing more (no time of day); invalid otherwise.
    static QDate isoDate(const QString& text);

private:
    QStringList args_;
};

} // namespace tidewell

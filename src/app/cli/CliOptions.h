#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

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

    /// The next line of standard input, without its line end; nothing when the input has
    /// ended before it. Read a byte at a time, so that the next line is left for the next read
    /// (or for the program this one hands on to). A password read is never echoed or kept.
    static std::optional<QString> readLine();

    /// A date as YYYY-MM-DD and nothing more (no time of day); invalid otherwise.
    static QDate isoDate(const QString& text);

private:
    QStringList args_;
};

} // namespace tidewell

/*
 * Pulls named options out of a held argument list in place, leaving the positional arguments
 * behind; a "--" ends the search and itself stays in the list. It also reads one line from
 * standard input and parses a strict YYYY-MM-DD date.
 */
#include "CliOptions.h"

#include <cerrno>
#include <unistd.h>

namespace tidewell {

// Only the first occurrence is taken. A repeated option stays in remaining(), where callers that
// check the leftovers report it as unexpected. An absent option returns true and leaves value
// untouched, so a QString the caller left unset stays null.
bool CliOptions::takeValue(const QString& name, QString& value, QString& problem, Empty empty) {
    const QString prefix = name + QLatin1Char('=');
    for (qsizetype i = 0; i < args_.size(); ++i) {
        if (args_[i] == QLatin1String("--"))
            break;
        if (args_[i].startsWith(prefix)) {
            value = args_[i].mid(prefix.size());
            args_.removeAt(i);
        } else if (args_[i] == name) {
            // "--name" given as the last argument has no value to take.
            if (i + 1 >= args_.size()) {
                problem = QStringLiteral("%1 needs a value").arg(name);
                return false;
            }
            value = args_[i + 1];
            args_.remove(i, 2);
        } else {
            continue;
        }
        if (value.isEmpty() && empty == Empty::Refused) {
            problem = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        return true;
    }
    return true;
}

bool CliOptions::takeFlag(const QString& name) {
    for (qsizetype i = 0; i < args_.size(); ++i) {
        if (args_[i] == QLatin1String("--"))
            break;
        if (args_[i] == name) {
            args_.removeAt(i);
            return true;
        }
    }
    return false;
}

// The any flag separates an empty line, where "\n" gives "", from input that has already ended,
// which gives nothing. A read interrupted by a signal is retried; an error or end of input stops
// the loop. A trailing '\r' is dropped, so "abc\r\n" gives "abc".
std::optional<QString> CliOptions::readLine() {
    QByteArray line;
    bool any = false;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        any = true;
        if (c == '\n')
            break;
        line.append(c);
    }
    if (!any)
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

QDate CliOptions::isoDate(const QString& text) {
    // QDate's own ISO reading accepts a time after the date and drops it.
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

} // namespace tidewell

#include "JsonWriter.h"

namespace tidewell {

void JsonWriter::key(const char* name) {
    separate();
    out_ << quoted(QLatin1String(name)) << ": ";
    afterKey_ = true;
}

void JsonWriter::value(const QString& text) {
    separate();
    out_ << quoted(text);
}

void JsonWriter::value(qint64 number) {
    separate();
    out_ << number;
}

void JsonWriter::value(bool flag) {
    separate();
    out_ << (flag ? "true" : "false");
}

void JsonWriter::null() {
    separate();
    out_ << "null";
}

QString JsonWriter::quoted(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

void JsonWriter::open(char bracket) {
    separate();
    out_ << bracket;
    hasMembers_.push_back(false);
}

void JsonWriter::close(char bracket) {
    hasMembers_.pop_back();
    out_ << '\n';
    indent();
    out_ << bracket;
    if (hasMembers_.empty())
        out_ << '\n';
}

void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (hasMembers_.empty())
        return;
    out_ << (hasMembers_.back() ? ",\n" : "\n");
    hasMembers_.back() = true;
    indent();
}

void JsonWriter::indent() {
    for (std::size_t i = 0; i < hasMembers_.size(); ++i)
        out_ << "    ";
}

} // namespace tidewell

#include "JsonWriter.h"

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <charconv>

namespace tidewell {

namespace {

// Large enough that a stream of rows costs a handful of writes.
constexpr std::size_t kChunk = 256 * 1024;

} // namespace

JsonWriter::JsonWriter(QTextStream& out) : out_(out) {
    buffer_.reserve(kChunk + 4096);
}

JsonWriter::~JsonWriter() {
    flush();
}

void JsonWriter::key(const char* name) {
    separate();
    // Keys are the program's own plain names: nothing in them wants escaping.
    buffer_ += '"';
    buffer_ += name;
    buffer_ += "\": ";
    afterKey_ = true;
}

void JsonWriter::value(const QString& text) {
    separate();
    appendQuoted(buffer_, text);
    flushIfFull();
}

void JsonWriter::value(qint64 number) {
    separate();
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    buffer_.append(digits, end);
}

void JsonWriter::value(bool flag) {
    separate();
    buffer_ += flag ? "true" : "false";
}

void JsonWriter::null() {
    separate();
    buffer_ += "null";
}

void JsonWriter::flush() {
    if (buffer_.empty())
        return;
    // Text already given to the stream goes first; the bytes then go straight to its device.
    // A stream over a string (no device) takes the text decoded again.
    if (QIODevice* device = out_.device()) {
        out_.flush();
        device->write(buffer_.data(), static_cast<qint64>(buffer_.size()));
    } else {
        out_ << QString::fromUtf8(buffer_.data(), static_cast<qsizetype>(buffer_.size()));
    }
    buffer_.clear();
}

void JsonWriter::flushIfFull() {
    if (buffer_.size() >= kChunk)
        flush();
}

void JsonWriter::appendQuoted(std::string& out, QStringView text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto plain = [](char16_t u) { return u >= 0x20 && u < 0x80 && u != '"' && u != '\\'; };
    out += '"';
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    while (c != end) {
        // Most text is plain ASCII: copied a run at a time.
        const char16_t* run = c;
        while (c != end && plain(*c))
            ++c;
        if (c != run) {
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(c - run));
            std::transform(run, c, out.begin() + static_cast<std::ptrdiff_t>(at),
                           [](char16_t u) { return static_cast<char>(u); });
            if (c == end)
                break;
        }
        const char16_t u = *c;
        if (u >= 0x80) {
            // A run of characters beyond ASCII is encoded as Qt encodes UTF-8 (pairs of
            // surrogates together, a lone one as the replacement character).
            run = c;
            while (c != end && *c >= 0x80)
                ++c;
            const QByteArray utf8 = QStringView(run, c).toUtf8();
            out.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
            continue;
        }
        switch (u) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: { // the other control characters
            const char escape[] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 0xf]};
            out.append(escape, sizeof escape);
        }
        }
        ++c;
    }
    out += '"';
}

void JsonWriter::open(char bracket) {
    separate();
    buffer_ += bracket;
    hasMembers_.push_back(false);
}

void JsonWriter::close(char bracket) {
    hasMembers_.pop_back();
    buffer_ += '\n';
    indent();
    buffer_ += bracket;
    if (hasMembers_.empty()) {
        buffer_ += '\n';
        flush();
    }
}

void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (hasMembers_.empty())
        return;
    buffer_ += hasMembers_.back() ? ",\n" : "\n";
    hasMembers_.back() = true;
    indent();
}

void JsonWriter::indent() {
    buffer_.append(hasMembers_.size() * 4, ' ');
}

} // namespace tidewell

#pragma once

#include <QString>
#include <QTextStream>
#include <string>
#include <vector>

namespace tidewell {

/// Writes JSON to a stream as the values come, laid out as QJsonDocument's indented form: the
/// output of tens of thousands of rows never waits for a document of them all. The UTF-8 text
/// is made in a byte buffer of its own and handed on in large pieces.
class JsonWriter {
public:
    explicit JsonWriter(QTextStream& out);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    /// The name of the next value, inside an object: a plain ASCII name of the program's own.
    void key(const char* name);

    void value(const QString& text);
    void value(qint64 number);
    void value(int number) { value(static_cast<qint64>(number)); }
    void value(bool flag);
    void null();

    /// Hands what is buffered on to the stream.
    void flush();

    /// Appends a text as a JSON string, with its quotes, in UTF-8.
    static void appendQuoted(std::string& out, QStringView text);

private:
    void open(char bracket);
    void close(char bracket);
    /// What comes before a value: the comma, the line break and the indentation.
    void separate();
    void indent();
    void flushIfFull();

    QTextStream& out_;
    std::string buffer_;
    std::vector<bool> hasMembers_; ///< per open array or object: whether it holds a value yet
    bool afterKey_ = false;
};

} // namespace tidewell

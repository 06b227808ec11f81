#pragma once

#include <QString>
#include <QTextStream>
#include <vector>

namespace tidewell {

/// Writes JSON straight to a stream as the values come, laid out as QJsonDocument's indented
/// form: the output of tens of thousands of rows never waits for a document of them all.
class JsonWriter {
public:
    explicit JsonWriter(QTextStream& out) : out_(out) {}

    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    /// The name of the next value, inside an object.
    void key(const char* name);

    void value(const QString& text);
    void value(qint64 number);
    void value(int number) { value(static_cast<qint64>(number)); }
    void value(bool flag);
    void null();

    /// Escapes a text as a JSON string, with its quotes.
    static QString quoted(const QString& text);

private:
    void open(char bracket);
    void close(char bracket);
    /// What comes before a value: the comma, the line break and the indentation.
    void separate();
    void indent();

    QTextStream& out_;
    std::vector<bool> hasMembers_; ///< per open array or object: whether it holds a value yet
    bool afterKey_ = false;
};

} // namespace tidewell

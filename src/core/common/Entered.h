#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tidewell {

/// A value as the user typed it into a field: left blank, read, or typed but not readable.
/// A field is read once, where it is typed; the rules in core work on the value and tell the
/// blank and the unreadable apart where their messages differ.
template <typename T> struct Entered {
    enum class State { Blank, Read, Unreadable };
    State state = State::Blank;
    T value{};

    static Entered of(T v) { return {State::Read, v}; }
    static Entered unreadable() { return {State::Unreadable, T{}}; }

    bool isBlank() const { return state == State::Blank; }
    bool isRead() const { return state == State::Read; }
    bool isUnreadable() const { return state == State::Unreadable; }
    /// The value when it was read; none when blank or unreadable.
    std::optional<T> get() const { return isRead() ? std::optional<T>(value) : std::nullopt; }
};

/// A whole-number field: a 32-bit whole number, blanks around it ignored.
Entered<int> enteredWholeNumber(const QString& text);
/// A date field in the locale's short date format (AppLocale).
Entered<QDate> enteredDate(const QString& text);

} // namespace tidewell

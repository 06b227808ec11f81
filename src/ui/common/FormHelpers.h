#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace tidewell {

/// A line edit with its control name.
inline QLineEdit* namedEdit(QWidget* parent, const char* name, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

/// A push button with its control name and caption.
inline QPushButton* namedButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

/// A row of buttons: the left group at the left edge, the right group at the right edge.
inline QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left,
                              std::initializer_list<QWidget*> right) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : left)
        row->addWidget(w);
    row->addStretch();
    for (QWidget* w : right)
        row->addWidget(w);
    return row;
}

/// The row of buttons at the foot of a dialog, right-aligned.
inline QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    return buttonRow({}, buttons);
}

/// Refusal of a next due point past what the register can hold.
extern const QString kNextDueHoursOutOfRange;
extern const QString kNextDueDateOutOfRange;

class Prompter;
/// The box of a statement that failed where no operation names the failure: "Error: " and the
/// database's text, caption "Info".
void showQueryError(Prompter& prompter, const QString& error);

/// The standard failure text of a save or delete: names the operation, asks to report it and
/// ends with the database's own message.
QString vendorFailureMessage(const QString& operation, const QString& error);

class DbError;
/// Tells the user that the named operation failed on the database, with the standard text.
void reportDbFailure(Prompter& prompter, const QString& operation, const DbError& e);

} // namespace tidewell

#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tidewell {

class Clock;
class DialogRunner;
class Prompter;

/// The fields of a history row as the user fills them in a sign-out or an unscheduled event:
/// performed by, description, date performed (with its picker) and running hours performed.
class HistoryItemGroup : public QGroupBox {
    Q_OBJECT
public:
    /// The control names of the date, the running-hours caption and the running-hours edit,
    /// which differ between the dialogs.
    struct Names {
        const char* date;
        const char* hoursLabel;
        const char* hours;
    };

    HistoryItemGroup(const QString& title, const Names& names, DialogRunner& dialogs,
                     const Clock& clock, QWidget* parent);

    /// The default performer: the user's initials, none for "admin".
    void setPerformedBy(const QString& initials);
    void setHoursEnabled(bool enabled);
    /// Focus on "Performed by", or on the description when the performer is already given and
    /// there are no running hours to enter.
    void focusFirstField();
    /// Performer and description are required; a blank one is named and gets the focus.
    bool checkRequired(Prompter& prompter);
    /// Says that performer and description are required, and puts the focus in field.
    void tellRequired(Prompter& prompter, QWidget* field);

    QLineEdit* performedBy;
    QPlainTextEdit* description;
    QLineEdit* date;
    QLabel* hoursLabel;
    QLineEdit* hours;
};

} // namespace tidewell

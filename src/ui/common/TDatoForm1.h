#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLineEdit;

namespace tidewell {

class DialogRunner;

/// "Select date": the shared date picker.
class TDatoForm1 : public QDialog {
    Q_OBJECT
public:
    TDatoForm1(const QDate& initial, QWidget* parent = nullptr);
    /// Opens the picker on the given date; on OK writes the picked date into the edit in the
    /// short date format.
    static void pickInto(QLineEdit* edit, const QDate& initial, DialogRunner& dialogs,
                         QWidget* parent);

    QDate date() const;
    void setDate(const QDate& d);

private:
    QCalendarWidget* MonthCalendar1_;
};

} // namespace tidewell

#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

class QCalendarWidget;
class QLineEdit;

namespace tidewell {

class DialogRunner;

/// "Select date": the shared date picker.
class TDatoForm1 : public QDialog {
    Q_OBJECT
public:
    TDatoForm1(const QDate& initial, QWidget* parent = nullptr);
    /// Opens the picker on the date in the edit, or on the fallback when it holds none; on OK
    /// writes the picked date into the edit in the short date format.
    static void pickInto(QLineEdit* edit, const QDate& fallback, DialogRunner& dialogs,
                         QWidget* parent);
    /// A double click on an enabled date field does what its "..." button does.
    static void pickOnDoubleClick(QLineEdit* edit, std::function<void()> pick);

    QDate date() const;
    void setDate(const QDate& d);

private:
    QCalendarWidget* calendar_;
};

} // namespace tidewell

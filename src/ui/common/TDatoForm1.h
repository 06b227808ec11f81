#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;

namespace tidewell {

/// "Select date": the shared date picker.
class TDatoForm1 : public QDialog {
    Q_OBJECT
public:
    TDatoForm1(const QDate& initial, QWidget* parent = nullptr);
    QDate date() const;
    void setDate(const QDate& d);

private:
    QCalendarWidget* MonthCalendar1_;
};

} // namespace tidewell

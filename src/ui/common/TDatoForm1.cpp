/*
 * Builds the date picker dialog, a calendar with OK and Cancel, and two static helpers that tie it
 * to a line edit. pickInto() opens the picker on the edit's date and writes the accepted date back
 * as text. pickOnDoubleClick() installs an event filter that runs a given pick action when the
 * edit is double clicked. The calendar holds the only state, and date() and setDate() read and set
 * its selection.
 */
#include "TDatoForm1.h"

#include "FormHelpers.h"
#include "core/common/AppLocale.h"
#include "core/common/DialogRunner.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tidewell {

TDatoForm1::TDatoForm1(const QDate& initial, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TDatoForm1"));
    setWindowTitle(QStringLiteral("Select date"));
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("MonthCalendar1"));
    calendar_->setGridVisible(true);
    calendar_->setSelectedDate(initial);
    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a day, by double click or Enter, accepts at once, just as OK does.
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addLayout(buttonRow({ok, cancel}));
}

namespace {

/// Turns a double click on its edit into the edit's date pick.
class DoubleClickPick : public QObject {
public:
    // The filter is parented to the edit, so Qt deletes it together with the edit.
    DoubleClickPick(QLineEdit* edit, std::function<void()> pick)
        : QObject(edit), edit_(edit), pick_(std::move(pick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Other objects, other event types, and double clicks on a disabled or read-only edit pass
        // through untouched.
        if (watched != edit_ || event->type() != QEvent::MouseButtonDblClick ||
            !edit_->isEnabled() || edit_->isReadOnly())
            return false;
        pick_();
        // Returning true consumes the double click, so the edit itself never receives it.
        return true;
    }

private:
    QLineEdit* edit_;
    std::function<void()> pick_;
};

} // namespace

void TDatoForm1::pickOnDoubleClick(QLineEdit* edit, std::function<void()> pick) {
    edit->installEventFilter(new DoubleClickPick(edit, std::move(pick)));
}

void TDatoForm1::pickInto(QLineEdit* edit, const QDate& fallback, DialogRunner& dialogs,
                          QWidget* parent) {
    // The text is read in the locale's short date format. Text that does not parse, an empty edit
    // included, gives an invalid date, and the picker then opens on the fallback.
    const QDate shown = AppLocale::textToDate(edit->text());
    TDatoForm1 picker(shown.isValid() ? shown : fallback, parent);
    // Cancel leaves the edit's text as it was.
    if (dialogs.run(picker) == QDialog::Accepted)
        edit->setText(AppLocale::dateToText(picker.date()));
}

QDate TDatoForm1::date() const {
    return calendar_->selectedDate();
}
void TDatoForm1::setDate(const QDate& d) {
    calendar_->setSelectedDate(d);
}

} // namespace tidewell

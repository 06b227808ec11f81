#pragma once

#include <QDialog>

class QLabel;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class DialogRunner;
class HistoryItemGroup;
class Prompter;

/// "Add unscheduled event (service report)": something done outside any planned job.
class TServiceReportFrm : public QDialog {
    Q_OBJECT
public:
    explicit TServiceReportFrm(AppContext& ctx, QWidget* parent = nullptr);
    void SetPerformedBy(const QString& initials);
    /// The component the event is recorded on (its main number follows from it).
    void SetupEvent(const QString& componentNumber, bool runningHours);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void okClick();

    Database& db_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    const Clock& clock_;
    QString componentNumber_;
    HistoryItemGroup* item_;
    QLabel* CompNrLbl_;
};

} // namespace tidewell

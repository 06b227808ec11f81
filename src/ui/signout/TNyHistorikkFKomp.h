#pragma once

#include "core/jobs/JobStore.h"
#include "core/runninghours/TRunningHourFinder.h"
#include "core/signout/SignOut.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class DialogRunner;
class HistoryItemGroup;
class Prompter;

/// "Sign out job": records that a job was done and moves it on to its next due point.
class TNyHistorikkFKomp : public QDialog {
    Q_OBJECT
public:
    explicit TNyHistorikkFKomp(AppContext& ctx, QWidget* parent = nullptr);

    /// The default performer: the user's initials, none for "admin".
    void SetPerformedBy(const QString& initials);
    /// Prepares the dialog for the job; runningHours gives a component's current running hours.
    /// False when the job is no longer in the register. Throws DbError when it cannot be read.
    bool InitSignOut(qint64 jobId, RunningHoursOf runningHours);
    /// What is said of a job that is no longer in the register.
    static QString missingJobText(qint64 jobId);
    /// The count text of the spare parts this sign-out consumes.
    QString consumeText() const;
    std::vector<TSpareConsumeData>& consumption() { return consumption_; }

    static const QString kFutureMessage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// What the user typed, read once.
    SignOutInput inputFromFields() const;
    /// Runs the checks, asking the questions among them; false when the sign-out stops.
    bool validate(SignOutInput& input);
    /// Tells why the sign-out cannot go on, with the focus where it is to be mended.
    void showRefusal(SignOutCheck check);
    bool SignOutPeriod(const SignOutEntry& entry);
    /// Signs out the ticked periods as one operation; false (reported) when one failed.
    bool SignOutCheckedPeriods(const std::vector<Period>& periods);
    /// Shows what went wrong with a sign-out; true when it was done.
    bool report(const SignOutResult& r);
    void showConsumeCount();
    void okClick();

    AppContext& ctx_;
    Database& db_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    const Clock& clock_;
    std::optional<JobRecord> job_;
    RunningHoursOf runningHours_;
    std::vector<TSpareConsumeData> consumption_;
    bool shown_ = false;
    HistoryItemGroup* item_;
    QLabel* lblComponentNr_;
    QPlainTextEdit* memoJobName_;
    QLabel* lblExpiredAt_;
    QLabel* lblInterval_;
    QLabel* lblAutoConsumeSpares_;
};

} // namespace tidewell

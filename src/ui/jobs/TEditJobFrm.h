#pragma once

#include "core/jobs/JobEdit.h"
#include "core/jobs/JobStore.h"
#include "core/model/Scheduling.h"
#include "core/model/TLogHelper.h"
#include "core/signout/TDbUpdateHelper.h"
#include "ui/signout/TFrmEditSpareConsumption.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class DetailGrid;
class DialogRunner;
class Prompter;

/// "Edit job": adds, copies and edits a job with its automatic spare list.
class TEditJobFrm : public QDialog {
    Q_OBJECT
public:
    explicit TEditJobFrm(AppContext& ctx, QWidget* parent = nullptr);
    ~TEditJobFrm() override;

    void setComponentNumber(const QString& number) { componentNumber_ = number; }
    /// Whether the dialog stores a new job (added, or copied from the one it shows) or changes
    /// the one it shows.
    enum class Mode { Add, Copy, Edit };
    /// Prepares the dialog: jobId is the job edited or copied (0 when adding);
    /// runningHourEntry the counter that serves the component ("0" for none).
    void InitDialog(Mode mode, qint64 jobId, const QString& runningHourEntry);
    void SetUserInitials(const QString& initials) { initials_ = initials; }
    void setOkCaption(const QString& caption);

    /// After an edit closed with OK: whether name, interval or due point changed.
    bool HasJobChanged() const { return changed_; }
    /// The id of the job saved (the new one after add or copy).
    qint64 savedJobId() const { return savedId_; }

    static const QString kWrongDateMessage;
    static const QString kDateIntervalMessage;
    static const QString kHourIntervalMessage;
    static const QString kExpireHoursMessage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildGeneralTab();
    QWidget* buildSparesTab();
    void loadJob();
    void dateClicked();
    void runningHoursClicked();
    enum class Kind { Date, RunningHours };
    /// Enables the controls of one kind of job and disables those of the other.
    void enableControlsOf(Kind kind);
    /// Whether a due point can be proposed from the interval; one past what the register holds
    /// is refused with the message at once.
    bool mayPropose(IntervalCheck check, const QString& tooFar, QLineEdit* field);
    void proposeDueDate();
    void proposeDueHours();
    void pickDate();
    void showCertificateInfo();
    /// Shows the spare list: the stored one (read again; throws DbError) or the pending one.
    void reloadSpareGrid();
    /// The same, with a failure shown in the standard error box.
    void refreshSpareGrid();
    /// Prepares the spare consumption dialog; false (the failure shown) when the spare parts
    /// cannot be read.
    bool initSpareDialog(TFrmEditSpareConsumption& d, SpareEntryOptions::Entry entry,
                         const QString& units, qint64 spareId);
    void addSpare();
    void editSpare();
    void deleteSpare();
    /// The job as the fields give it.
    JobDraft draftFromFields() const;
    /// Shows why the job cannot be saved, on the "General" tab with the focus in the field at
    /// fault.
    void showRefusal(const JobCheck& check);
    /// Asks whether an edit may take the overdue job off the overdue list without a sign-out.
    bool agreesToLeaveOverdue(const JobRecord& stored, const JobRecord& edited);
    void btnOKClick();

    AppContext& ctx_;
    Database& db_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    const Clock& clock_;
    QString componentNumber_;
    QString runningHourEntry_ = QStringLiteral("0");
    /// The running hours of the counter serving the component; 0: date jobs only.
    qint64 currentHours_ = 0;
    bool editMode_ = false;
    bool copyMode_ = false;
    bool isDateJob_ = true;
    bool loaded_ = false;
    bool changed_ = false;
    qint64 jobId_ = 0;
    qint64 savedId_ = 0;
    QString initials_;
    QString certificateIssued_;
    QString certificateAuthority_;
    std::optional<JobRecord> job_;
    std::vector<TSpareConsumeData> stored_;
    std::vector<PendingSpare> pending_;
    std::unique_ptr<TLogHelper> log_;

    QTabWidget* pcJobList_;
    QComboBox* cbxJobType_;
    QLabel* lblJobTypeDescription_;
    QLineEdit* JobNameEdt_;
    QComboBox* cbxDepartments_;
    QLabel* lblDepartmentDescription_;
    QPushButton* btnCertificateInfo_;
    QRadioButton* byDateRadio_;
    QRadioButton* byHoursRadio_;
    QLabel* DateOnlyLbl_;
    QLabel* lblIntervalRunningHrs_;
    QLineEdit* IntervalRunningHrsEdt_;
    QLabel* lblExpireRunningHours_;
    QLineEdit* ExpireRunningHoursEdt_;
    QLabel* lblIntervalDate_;
    QLineEdit* IntervalDateEdt_;
    QComboBox* DayMonthYearEdt_;
    QLabel* lblExpireDate_;
    QLineEdit* ExpireDateEdt_;
    QPushButton* pickDateButton_;
    QPlainTextEdit* JobDescriptionEdt_;
    DetailGrid* ConsumptionGrid_;
    QPushButton* btnOK_;
};

} // namespace tidewell

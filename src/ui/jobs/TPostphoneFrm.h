#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tidewell {

class AppContext;
class Clock;
class DialogRunner;
class Prompter;
struct JobRecord;

/// "Postpone job": a later due point and the reason for it. OK postpones the job; the dialog
/// closes with OK once the new due point and its log entry are written.
class TPostphoneFrm : public QDialog {
    Q_OBJECT
public:
    explicit TPostphoneFrm(AppContext& ctx, QWidget* parent = nullptr);
    /// Shows the job's kind and its current due point.
    void SetupPostpone(const JobRecord& job);

private:
    void selectDate();
    void OKBtnClick();

    AppContext& ctx_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    const Clock& clock_;
    qint64 jobId_ = 0;
    bool dateJob_ = true;
    QLabel *CurrentRHLbl_, *CurrentRHNumberLbl_, *NewRHExpLbl_, *CurrentDateExpLbl_,
        *CurrentExpDateNumberLbl_, *NewExpDateLbl_;
    QLineEdit *NewRunningHrsTxt_, *NewExpireDateTxt_;
    QPushButton* SelectDateBtn_;
    QPlainTextEdit* ReasonForPostphoneMemo_;
};

/// Runs one postponement: the dialog, which writes the new due point and its log entry
/// together.
class TPostponeJobHelper {
public:
    /// True when a new due point was written. Throws DbError when the job cannot be read.
    static bool RunPostponement(AppContext& ctx, qint64 jobId);
};

} // namespace tidewell

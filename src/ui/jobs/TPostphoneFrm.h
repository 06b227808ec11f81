#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class DialogRunner;
class Prompter;
class TLogHelper;
class TMSysUserSettings;

/// "Postpone job": a later due point and the reason for it.
class TPostphoneFrm : public QDialog {
    Q_OBJECT
public:
    explicit TPostphoneFrm(AppContext& ctx, QWidget* parent = nullptr);
    void SetupPostpone(bool dateJob, const QString& currentHours, const QString& currentDate);
    QString newDate() const;
    QString newHours() const;
    QString reason() const;

private:
    void selectDate();
    void OKBtnClick();

    Prompter& prompter_;
    DialogRunner& dialogs_;
    const Clock& clock_;
    bool dateJob_ = true;
    QLabel *CurrentRHLbl_, *CurrentRHNumberLbl_, *NewRHExpLbl_, *CurrentDateExpLbl_,
        *CurrentExpDateNumberLbl_, *NewExpDateLbl_;
    QLineEdit *NewRunningHrsTxt_, *NewExpireDateTxt_;
    QPushButton* SelectDateBtn_;
    QPlainTextEdit* ReasonForPostphoneMemo_;
};

/// Runs one postponement: the dialog, then the new due point and its log entry together.
class TPostponeJobHelper {
public:
    /// True when a new due point was written.
    static bool RunPostponement(AppContext& ctx, qint64 jobId);
    static QString BuildPostponeText(bool dateJob, const QString& oldHours, const QString& newHours,
                                     const QString& oldDate, const QString& newDate);
};

} // namespace tidewell

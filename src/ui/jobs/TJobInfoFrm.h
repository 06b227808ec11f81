#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace tidewell {

class Database;

/// "Job info": the definition of one job, read only.
class TJobInfoFrm : public QDialog {
    Q_OBJECT
public:
    TJobInfoFrm(Database& db, QWidget* parent = nullptr);
    /// Fills the window from the job; look-up errors leave the placeholders.
    void ShowJobInfo(qint64 jobId);

private:
    Database& db_;
    QLabel *lblJobType_, *lblExpireType_, *lblDepartment_, *lblRHInterval_, *lblExpireRH_,
        *lblIntervalDate_, *lblExpireDate_;
    QPlainTextEdit *memoJobName_, *memoDescription_;
};

} // namespace tidewell

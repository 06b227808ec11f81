#pragma once

#include "core/jobs/JobAnalysis.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace tidewell {

class Database;
class DetailGrid;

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

/// "Job analysis": every history row of a job, and how late each was done.
class TfrmJobHistory : public QDialog {
    Q_OBJECT
public:
    TfrmJobHistory(Database& db, const QString& jobName, qint64 jobId, QWidget* parent = nullptr);
    void load();

private:
    void showDetails();

    Database& db_;
    qint64 jobId_;
    std::vector<TOverdueInfo> overdue_;
    QCheckBox* cbShowLogItems_;
    DetailGrid* grid_;
    QPlainTextEdit* WhatWasDoneHistoryDetailsMemo_;
    QLabel* lblOverdueInfoHeader_;
    QLabel* lblOverdue_;
};

} // namespace tidewell

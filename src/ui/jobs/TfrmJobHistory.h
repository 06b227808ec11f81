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

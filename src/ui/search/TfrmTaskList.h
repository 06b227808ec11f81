#pragma once

#include "JobActions.h"
#include "core/search/JobSearch.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace tidewell {

class RowGrid;
class JobFilterGroup;

/// "Task list": the jobs expired, due in 30 days and in 31 to 60 days, and the work completed
/// in the last 30 days, each on its own page with its count.
class TfrmTaskList : public QDialog {
    Q_OBJECT
public:
    TfrmTaskList(JobActions actions, QWidget* parent = nullptr);

    /// Reads all four pages anew with the current filter.
    void refreshPages();
    RowGrid* grid(int page) const { return grids_[page]; }

    // The popup commands, on the active page's selected row.
    void moreJobInfo();
    void signOutJob();
    void postponeJob();
    void jobAnalyze();
    void moreInfo();
    void completedAnalyze();
    void filterClick();

private:
    RowGrid* pendingGrid(qint64& jobId, QString& name) const;

    JobActions actions_;
    JobFilter filter_;
    QTabWidget* pcJobList_;
    RowGrid* grids_[4];
    QLabel* lblTotalExpired_;
    QLabel* lblTotalDueNext30Days_;
    QLabel* lblDueNext31To60Days_;
    QLabel* lblCompletedLast30Days_;
    JobFilterGroup* filterGroup_;
    QMenu* pendingMenu_;
    QMenu* completedMenu_;
};

} // namespace tidewell

#pragma once

#include "JobActions.h"
#include "core/search/JobSearch.h"

#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;
class QTreeView;

namespace tidewell {

class RowTableModel;

/// "Searchresults": the expired jobs found, with sign-out, postponement, information and
/// analysis of each.
class TSoekResFrm : public QDialog {
    Q_OBJECT
public:
    /// found: the search's result as it stands; search gives it anew after a sign-out or a
    /// postponement.
    TSoekResFrm(JobActions actions, std::vector<FoundJob> found,
                std::function<std::vector<FoundJob>()> search, JobActionRights rights,
                QWidget* parent = nullptr);
    QTreeView* list() const { return JobsListView_; }
    RowTableModel* rows() const { return rows_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill(std::vector<FoundJob> jobs);
    void refresh();
    void updateButtons();
    qint64 selectedJob() const;

    JobActions actions_;
    std::function<std::vector<FoundJob>()> search_;
    JobActionRights rights_;
    QTreeView* JobsListView_;
    RowTableModel* rows_;
    QList<QPushButton*> jobButtons_;
};

} // namespace tidewell

#pragma once

#include "JobActions.h"
#include "core/search/JobSearch.h"

#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace tidewell {

/// "Searchresults": the expired jobs found, with sign-out, postponement, information and
/// analysis of each.
class TSoekResFrm : public QDialog {
    Q_OBJECT
public:
    TSoekResFrm(JobActions actions, std::function<std::vector<FoundJob>()> search,
                bool signOutRight, bool postponeRight, QWidget* parent = nullptr);
    QTreeWidget* list() const { return JobsListView_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    void refresh();
    void updateButtons();
    qint64 selectedJob() const;

    JobActions actions_;
    std::function<std::vector<FoundJob>()> search_;
    bool signOutRight_;
    bool postponeRight_;
    QTreeWidget* JobsListView_;
    QList<QPushButton*> jobButtons_;
};

} // namespace tidewell

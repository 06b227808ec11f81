#pragma once

#include "JobActions.h"
#include "core/search/JobSearch.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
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
                std::function<std::vector<FoundJob>()> search, bool signOutRight,
                bool postponeRight, QWidget* parent = nullptr);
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
    bool signOutRight_;
    bool postponeRight_;
    QTreeView* JobsListView_;
    RowTableModel* rows_;
    QList<QPushButton*> jobButtons_;
};

/// "Search for expired jobs": the jobs expired now or at a given date or running hours,
/// narrowed by job type, department and a range of main components.
class TForfalltFrm : public QDialog {
    Q_OBJECT
public:
    TForfalltFrm(JobActions actions, bool signOutRight, bool postponeRight,
                 QWidget* parent = nullptr);
    /// Called after a result window was closed (the main window refreshes its panes).
    std::function<void()> afterResults;

private:
    void setSpecified(bool on);
    bool validate();
    void btnSearchClick();

    JobActions actions_;
    bool signOutRight_;
    bool postponeRight_;
    QRadioButton* rbTodaysExpiredJobs_;
    QRadioButton* rbSpecifiedExpiredJobs_;
    QLineEdit* edtExpireDate_;
    QPushButton* btnFindDate_;
    QLineEdit* edtRunningHours_;
    QComboBox* cbxType_;
    QComboBox* cbxDepartment_;
    QLineEdit* edtMainCompFrom_;
    QLineEdit* edtMainCompTo_;
};

/// The combos' choice and the component range as a filter (the fields are checked already).
JobFilter filterFrom(const QComboBox* type, const QComboBox* department, const QLineEdit* from,
                     const QLineEdit* to);
/// Fills a choice list from a code list, with the empty first entry.
void fillCodeCombo(Database& db, QComboBox* combo, bool jobTypes);

} // namespace tidewell

#pragma once

#include "JobActions.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tidewell {

class JobFilterGroup;

/// "Search for expired jobs": the jobs expired now or at a given date or running hours,
/// narrowed by job type, department and a range of main components.
class TForfalltFrm : public QDialog {
    Q_OBJECT
public:
    TForfalltFrm(JobActions actions, JobActionRights rights, QWidget* parent = nullptr);
    /// Called after a result window was closed (the main window refreshes its panes).
    std::function<void()> afterResults;

private:
    void setSpecified(bool on);
    bool validate();
    void btnSearchClick();

    JobActions actions_;
    JobActionRights rights_;
    QRadioButton* rbTodaysExpiredJobs_;
    QRadioButton* rbSpecifiedExpiredJobs_;
    QLineEdit* edtExpireDate_;
    QPushButton* btnFindDate_;
    QLineEdit* edtRunningHours_;
    JobFilterGroup* filter_;
};

} // namespace tidewell

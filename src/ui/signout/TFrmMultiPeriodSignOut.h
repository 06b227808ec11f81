#pragma once

#include "core/signout/SignOut.h"

#include <QDialog>
#include <vector>

class QLabel;
class QTableWidget;

namespace tidewell {

class DialogRunner;
class Prompter;

/// "Multiple job interval complete": the missed periods of a late job, each to be ticked and
/// described when it was done.
class TFrmMultiPeriodSignOut : public QDialog {
    Q_OBJECT
public:
    TFrmMultiPeriodSignOut(Prompter& prompter, DialogRunner& dialogs, QWidget* parent = nullptr);
    void PrepareDatePeriods(const QString& unit, const QString& completedBy, const QDate& due,
                            const QDate& performed, const QString& description, int interval);
    void PrepareRunningHourPeriods(int due, int performed, int interval, const QString& completedBy,
                                   const QString& description);
    /// The rows as they stand: tick, date or hours, completed by, what was done.
    std::vector<Period> periods() const;

private:
    /// The explanation, in dates or in running hours as the periods are.
    void showInfoText();
    void fill(const std::vector<Period>& rows);
    void btnEditClick();
    void btnCompleteClick();

    Prompter& prompter_;
    DialogRunner& dialogs_;
    bool dateMode_ = true;
    std::vector<Period> rows_;
    QLabel* lblJobName_;
    QLabel* lblInfoText_;
    QTableWidget* grid_;
};

} // namespace tidewell

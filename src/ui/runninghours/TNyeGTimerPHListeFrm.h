#pragma once

#include "core/runninghours/RunningHourList.h"

#include <QDialog>

class QLineEdit;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class Prompter;

/// The new reading of one counter; its caption names the component ("Running hours — 101 Main
/// engine"), so that hours are not typed against the wrong machine.
class TNyeGTimerPHListeFrm : public QDialog {
    Q_OBJECT
public:
    TNyeGTimerPHListeFrm(AppContext& ctx, const RunningHourEntry& entry, const QString& realName,
                         QWidget* parent = nullptr);

    static const QString kLowerReadingQuestion;

private:
    void okClick();

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    qint64 entryId_;
    int oldValue_;
    QString realName_;
    QLineEdit* hoursEdit_;
};

} // namespace tidewell

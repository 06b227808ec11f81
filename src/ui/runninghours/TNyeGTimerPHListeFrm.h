#pragma once

#include <QDialog>

class QLineEdit;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class Prompter;

/// "Update running hours on mainlist running hours": the new reading of one counter.
class TNyeGTimerPHListeFrm : public QDialog {
    Q_OBJECT
public:
    TNyeGTimerPHListeFrm(AppContext& ctx, qint64 entryId, int oldValue, const QString& realName,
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

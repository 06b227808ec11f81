#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace tidewell {

/// "Completed info": who did one period and what was done.
class TFrmMultiJobCompletedInfo : public QDialog {
    Q_OBJECT
public:
    TFrmMultiJobCompletedInfo(const QString& completedBy, const QString& whatWasDone,
                              QWidget* parent = nullptr);
    QString completedBy() const;
    QString whatWasDone() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edtCompletedBy_;
    QPlainTextEdit* memoWhatWasDone_;
};

} // namespace tidewell

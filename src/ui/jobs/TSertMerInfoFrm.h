#pragma once

#include <QDialog>

class QLineEdit;

namespace tidewell {

class AppContext;
class Clock;
class DialogRunner;
class Prompter;

/// "More info for sertificate": issue date and authority of a certificate job.
class TSertMerInfoFrm : public QDialog {
    Q_OBJECT
public:
    explicit TSertMerInfoFrm(AppContext& ctx, QWidget* parent = nullptr);
    void setValues(const QString& issued, const QString& authority);
    QString issued() const;
    QString authority() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void okClick();

    Prompter& prompter_;
    DialogRunner& dialogs_;
    const Clock& clock_;
    QLineEdit* issuedEdit_;
    QLineEdit* authorityEdit_;
    bool shown_ = false;
};

} // namespace tidewell

#pragma once

#include <QDialog>

class QLineEdit;

namespace tidewell {

class Prompter;
class UserStore;

/// "User login": asks for user name and password at start.
class TLoginFrm : public QDialog {
    Q_OBJECT
public:
    TLoginFrm(UserStore& users, Prompter& prompter, QWidget* parent = nullptr);

    void setUserName(const QString& name);
    /// The logged-in user's id (text) and user name as stored; empty until a login succeeded.
    const QString& userId() const { return userId_; }
    const QString& userName() const { return userName_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void LoginBtnClick();

    UserStore& users_;
    Prompter& prompter_;
    QLineEdit* UserNameTxt_;
    QLineEdit* PasswordTxt_;
    QString userId_;
    QString userName_;
};

} // namespace tidewell

/*
 * Builds the user login dialog and checks the typed user name and password. A user name set
 * beforehand through setUserName moves the focus to the password field each time the dialog is
 * shown. Login clears the previous result, checks the two fields with verifyLogin against the user
 * store, and either shows one message and stays open, or keeps the user's id and stored name and
 * accepts. Callers read userId() and userName() after the dialog returns Accepted; Exit rejects
 * and leaves both empty.
 */
#include "TLoginFrm.h"

#include "core/common/Prompter.h"
#include "core/users/Login.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tidewell {

TLoginFrm::TLoginFrm(UserStore& users, Prompter& prompter, QWidget* parent)
    : QDialog(parent), users_(users), prompter_(prompter) {
    setObjectName(QStringLiteral("TLoginFrm"));
    setWindowTitle(QStringLiteral("User login"));

    auto* group = new QGroupBox(QStringLiteral("Login details:"), this);
    UserNameTxt_ = new QLineEdit(group);
    UserNameTxt_->setObjectName(QStringLiteral("UserNameTxt"));
    PasswordTxt_ = new QLineEdit(group);
    PasswordTxt_->setObjectName(QStringLiteral("PasswordTxt"));
    PasswordTxt_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Username:"), UserNameTxt_);
    form->addRow(QStringLiteral("Password:"), PasswordTxt_);

    auto* login = new QPushButton(QStringLiteral("&Login"), this);
    login->setObjectName(QStringLiteral("LoginBtn"));
    // As the default button, Enter in either field triggers the login.
    login->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Exit"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(login, &QPushButton::clicked, this, &TLoginFrm::LoginBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttonRow({login, cancel}));
    setMinimumWidth(320);
}

void TLoginFrm::setUserName(const QString& name) {
    UserNameTxt_->setText(name);
}

void TLoginFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TLoginFrm::FormActivate() {
    // Trimmed, so a name of spaces only keeps the focus on the user name field.
    if (!UserNameTxt_->text().trimmed().isEmpty())
        PasswordTxt_->setFocus();
}

void TLoginFrm::LoginBtnClick() {
    // Cleared first, so a failed attempt never leaves the values of an earlier one behind.
    userId_.clear();
    userName_.clear();
    const auto user = verifyLogin(users_, UserNameTxt_->text(), PasswordTxt_->text());
    if (!user) {
        // Wrong user name and wrong password get the same answer.
        prompter_.information(kLoginMismatchMessage);
        return;
    }
    // The id is kept as decimal text, e.g. id 7 becomes "7".
    userId_ = QString::number(user->id);
    userName_ = user->userName;
    accept();
}

} // namespace tidewell

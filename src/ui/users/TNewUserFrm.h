#pragma once

#include <QDialog>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tidewell {

class AppContext;
class Database;
class DialogRunner;
class Prompter;

/// "User admin": one user with its rights. A new user starts with every right; an existing
/// one starts with empty password fields that leave its password unchanged. In admin mode
/// (the user "Admin") only initials and password can change.
class TNewUserFrm : public QDialog {
    Q_OBJECT
public:
    explicit TNewUserFrm(AppContext& ctx, QWidget* parent = nullptr);

    /// Prepares the editor for a new user.
    void InitNewUser();
    /// Prepares the editor for an existing user; false when the user is not in the register.
    bool InitEditUser(qint64 id, bool adminMode);
    /// The user's id once it was saved.
    qint64 savedId() const { return savedId_; }

    static const QString kHintUnchanged;
    static const QString kHintRemoved;
    static const QString kAdminPasswordQuestion;

private:
    void fillRights(const std::vector<int>& held);
    std::vector<int> checkedRights() const;
    void setAllRights(Qt::CheckState state);
    void RemovePasswordBtnToggled(bool on);
    void OKBtnClick();
    /// Admin has no password: asks whether to give it one now, in the editor of Admin; true
    /// when it has one afterwards.
    bool GiveAdminAPassword();

    AppContext& ctx_;
    Database& db_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    std::optional<qint64> id_;
    bool adminMode_ = false;
    QString loadedUserName_;
    QString loadedInitials_;
    std::vector<int> loadedRights_;
    qint64 savedId_ = 0;
    QLineEdit* RealnameTxt_;
    QLineEdit* InitialsTxt_;
    QLineEdit* UserNameTxt_;
    QLineEdit* PasswordTxt_;
    QLineEdit* RepeatPwdTxt_;
    QTreeWidget* UserRightsLst_;
    QPushButton* SelectAllBtn_;
    QPushButton* DeselectAllBtn_;
    QPushButton* RemovePasswordBtn_;
    QLabel* realNameLabel_;
    QLabel* userNameLabel_;
    QLabel* rightsLabel_;
};

} // namespace tidewell

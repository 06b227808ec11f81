#pragma once

#include <QDialog>

class QTreeWidget;

namespace tidewell {

class AppContext;
class Database;
class DialogRunner;
class Prompter;

/// "User admin settings": the list of users with new, edit and delete. Every change is written
/// at once by the user editor; OK and Cancel only close the window.
class TUserAdminFrm : public QDialog {
    Q_OBJECT
public:
    explicit TUserAdminFrm(AppContext& ctx, QWidget* parent = nullptr);

    static const QString kAdminNotice;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Empties the list and fills it from the register; the row of selectId is selected.
    void FillUsers(qint64 selectId = 0);
    qint64 selectedId() const;
    QString selectedUserName() const;
    void NewUserClick();
    void EditUserClick();
    void DeleteUserClick();

    AppContext& ctx_;
    Database& db_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    QTreeWidget* UsersLst_;
};

} // namespace tidewell

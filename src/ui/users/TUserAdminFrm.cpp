/*
 * Lists every user and opens the editor to add, edit or delete them. Every time the dialog is
 * shown the list is reloaded from the user store, and each row keeps its user id in Qt::UserRole
 * of column 0. Id 0 stands for no selection. New and edit run TNewUserFrm through DialogRunner
 * while StandAside holds this dialog. Afterwards they reload the list and select the saved or
 * edited user. The protected admin is edited in admin mode after a notice and cannot be deleted.
 * Database errors are shown through the prompter.
 */
#include "TUserAdminFrm.h"
#include "ui/common/AppContext.h"

#include "TNewUserFrm.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/users/UserAdmin.h"
#include "core/users/UserStore.h"
#include "ui/common/ColumnFit.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/StandAside.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tidewell {

const QString TUserAdminFrm::kAdminNotice = QStringLiteral(
    "Admin is a special user in the system. Admin should have all the rights. You are only "
    "allowed to set and change password, in addition to change admin initials for this user.");

TUserAdminFrm::TUserAdminFrm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs) {
    setObjectName(QStringLiteral("TUserAdminFrm"));
    setWindowTitle(QStringLiteral("User admin settings"));

    auto* group = new QGroupBox(QStringLiteral("Existing users admin:"), this);
    UsersLst_ = new QTreeWidget(group);
    UsersLst_->setObjectName(QStringLiteral("UsersLst"));
    UsersLst_->setRootIsDecorated(false);
    UsersLst_->setSelectionBehavior(QAbstractItemView::SelectRows);
    UsersLst_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UsersLst_->setHeaderLabels({QStringLiteral("User name"), QStringLiteral("Real name"),
                                QStringLiteral("Initials"), QStringLiteral("Password set")});
    // A double click does the same as Edit user.
    connect(UsersLst_, &QTreeWidget::itemDoubleClicked, this, &TUserAdminFrm::EditUserClick);

    QPushButton* add = namedButton(group, "NewUserBtn", QStringLiteral("New user.."));
    QPushButton* edit = namedButton(group, "EditUserBtn", QStringLiteral("Edit user.."));
    QPushButton* del = namedButton(group, "DeleteUserBtn", QStringLiteral("Delete user.."));
    connect(add, &QPushButton::clicked, this, &TUserAdminFrm::NewUserClick);
    connect(edit, &QPushButton::clicked, this, &TUserAdminFrm::EditUserClick);
    connect(del, &QPushButton::clicked, this, &TUserAdminFrm::DeleteUserClick);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(UsersLst_);
    groupLayout->addLayout(buttonRow({add, edit, del}, {}));

    QPushButton* ok = namedButton(this, "OKBtn", QStringLiteral("OK"));
    QPushButton* cancel = namedButton(this, "CancelBtn", QStringLiteral("Cancel"));
    // OK and Cancel only close the dialog: every change was already saved by the editor's own OK.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttonRow({ok, cancel}));
    resize(480, 340);
}

void TUserAdminFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Reloaded on each show, so the list follows changes made elsewhere.
    FillUsers();
}

void TUserAdminFrm::FillUsers(qint64 selectId) {
    // Cleared before loading, so after a load error the list stays empty.
    UsersLst_->clear();
    std::vector<UserRow> users;
    try {
        users = UserStore(db_).allUsers();
    } catch (const DbError& e) {
        prompter_.error(vendorFailureMessage(QStringLiteral("Loading the users"), e.driverText()));
        return;
    }
    for (const UserRow& u : users) {
        auto* item = new QTreeWidgetItem(
            UsersLst_, QStringList{u.userName, u.realName, u.initials,
                                   u.hasPassword() ? QStringLiteral("Yes") : QStringLiteral("No")});
        item->setData(0, Qt::UserRole, u.id);
        if (u.id == selectId)
            UsersLst_->setCurrentItem(item);
    }
    fitColumns(UsersLst_, 1); // the real name takes the room left
}

qint64 TUserAdminFrm::selectedId() const {
    const QList<QTreeWidgetItem*> selected = UsersLst_->selectedItems();
    // 0 when no row is selected; the edit and delete handlers treat 0 as nothing selected.
    return selected.isEmpty() ? 0 : selected.first()->data(0, Qt::UserRole).toLongLong();
}

QString TUserAdminFrm::selectedUserName() const {
    const QList<QTreeWidgetItem*> selected = UsersLst_->selectedItems();
    // Column 0 holds the user name, which decides whether the protected admin is selected.
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

void TUserAdminFrm::NewUserClick() {
    TNewUserFrm editor(ctx_, this);
    editor.InitNewUser();
    bool saved = false;
    {
        const StandAside aside(*this); // the list comes back when the editor is done
        saved = dialogs_.run(editor) == QDialog::Accepted;
    }
    // After a save the new user is selected; after a cancel the earlier selection is kept.
    FillUsers(saved ? editor.savedId() : selectedId());
}

void TUserAdminFrm::EditUserClick() {
    const qint64 id = selectedId();
    if (id == 0) {
        prompter_.information(
            QStringLiteral("Please select user to edit from the user list first."));
        return;
    }
    // Admin mode is chosen by the user name shown in the list, not by the id.
    const bool adminMode = UserAdmin::isProtectedAdmin(selectedUserName());
    if (adminMode)
        prompter_.information(kAdminNotice);
    TNewUserFrm editor(ctx_, this);
    try {
        // An id no longer in the register skips the editor without a message, and the reload below
        // then drops the row.
        if (editor.InitEditUser(id, adminMode)) {
            const StandAside aside(*this); // the list comes back when the editor is done
            dialogs_.run(editor);
        }
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Loading the user data"), e.driverText()));
    }
    // Reloaded whatever happened, keeping the same user selected when it still exists.
    FillUsers(id);
}

void TUserAdminFrm::DeleteUserClick() {
    const qint64 id = selectedId();
    if (id == 0) {
        prompter_.information(
            QStringLiteral("Please select user to delete from the user list first."));
        return;
    }
    // Checked before the confirmation, so the protected admin is never offered for deletion.
    if (UserAdmin::isProtectedAdmin(selectedUserName())) {
        prompter_.information(QStringLiteral("Cannot delete the admin user."));
        return;
    }
    if (!prompter_.question(QStringLiteral("Are you sure you would like to delete this user?")))
        return;
    try {
        UserAdmin(db_).deleteUser(id);
    } catch (const DbError& e) {
        prompter_.error(vendorFailureMessage(QStringLiteral("Deleting the user"), e.driverText()));
        return;
    }
    // After a deletion the list is reloaded with nothing selected.
    FillUsers();
}

} // namespace tidewell

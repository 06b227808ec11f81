/*
 * Builds the editor dialog for one user and its rights. InitNewUser or InitEditUser must run
 * before the dialog is shown: together they set id_ (empty for a new user), admin mode, the values
 * as loaded and the checked rights. OK packs the fields, the checked rights and the loaded values
 * into a UserEdit and passes it to UserAdmin::save. The resulting status then accepts the dialog,
 * shows a message and focuses the field at fault, or reports a database failure. When save needs
 * Admin to have a password first, a second editor for Admin runs, and the save is retried with the
 * same input if Admin got one.
 */
#include "TNewUserFrm.h"
#include "ui/common/AppContext.h"

#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/users/Rights.h"
#include "core/users/UserAdmin.h"
#include "core/users/UserStore.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tidewell {

const QString TNewUserFrm::kHintUnchanged = QStringLiteral("unchanged");
const QString TNewUserFrm::kHintRemoved = QStringLiteral("removed");
const QString TNewUserFrm::kAdminPasswordQuestion = QStringLiteral(
    "Admin has no password. Once there is another user the program asks for a login at every "
    "start, and anyone could log in as Admin, with every right, by leaving the password empty. "
    "Do you want to give Admin a password now?");

namespace {
// Masked entry, shared by the password field and its repeat.
QLineEdit* passwordEdit(QWidget* parent, const char* name) {
    QLineEdit* e = namedEdit(parent, name);
    e->setEchoMode(QLineEdit::Password);
    return e;
}
} // namespace

TNewUserFrm::TNewUserFrm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs) {
    setObjectName(QStringLiteral("TNewUserFrm"));
    setWindowTitle(QStringLiteral("User admin"));

    auto* group = new QGroupBox(QStringLiteral("User options:"), this);
    RealnameTxt_ = namedEdit(group, "RealnameTxt", UserAdmin::kRealNameLength);
    InitialsTxt_ = namedEdit(group, "InitialsTxt", UserAdmin::kInitialsLength);
    UserNameTxt_ = namedEdit(group, "UserNameTxt", UserAdmin::kUserNameLength);
    PasswordTxt_ = passwordEdit(group, "PasswordTxt");
    RepeatPwdTxt_ = passwordEdit(group, "RepeatPwdTxt");
    // Hidden unless InitEditUser runs in admin mode. Being checkable, its state is read at OK.
    RemovePasswordBtn_ = namedButton(group, "RemovePasswordBtn", QStringLiteral("Remove password"));
    RemovePasswordBtn_->setCheckable(true);
    RemovePasswordBtn_->hide();
    connect(RemovePasswordBtn_, &QPushButton::toggled, this,
            &TNewUserFrm::RemovePasswordBtnToggled);

    UserRightsLst_ = new QTreeWidget(group);
    UserRightsLst_->setObjectName(QStringLiteral("UserRightsLst"));
    UserRightsLst_->setHeaderLabels({QStringLiteral("User have access to")});
    UserRightsLst_->setRootIsDecorated(false);
    // Rights are changed by their check boxes only, never by editing their names.
    UserRightsLst_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SelectAllBtn_ = namedButton(group, "SelectAllBtn", QStringLiteral("Select all"));
    DeselectAllBtn_ = namedButton(group, "DeselectAllBtn", QStringLiteral("Deselect all"));
    connect(SelectAllBtn_, &QPushButton::clicked, this, [this] { setAllRights(Qt::Checked); });
    connect(DeselectAllBtn_, &QPushButton::clicked, this, [this] { setAllRights(Qt::Unchecked); });

    realNameLabel_ = new QLabel(QStringLiteral("Real name:"), group);
    userNameLabel_ = new QLabel(QStringLiteral("Username:"), group);
    rightsLabel_ = new QLabel(QStringLiteral("User rights:"), group);
    auto* form = new QFormLayout;
    form->addRow(realNameLabel_, RealnameTxt_);
    form->addRow(QStringLiteral("Initials:"), InitialsTxt_);
    form->addRow(userNameLabel_, UserNameTxt_);
    form->addRow(QStringLiteral("Password:"), PasswordTxt_);
    form->addRow(QStringLiteral("Repeat password:"), RepeatPwdTxt_);
    form->addRow(QString(), RemovePasswordBtn_);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(form);
    groupLayout->addWidget(rightsLabel_);
    groupLayout->addWidget(UserRightsLst_);
    groupLayout->addLayout(buttonRow({SelectAllBtn_, DeselectAllBtn_}, {}));

    QPushButton* cancel = namedButton(this, "CancelBtn", QStringLiteral("Cancel"));
    QPushButton* ok = namedButton(this, "OKBtn", QStringLiteral("OK"));
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &TNewUserFrm::OKBtnClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttonRow({cancel, ok}));
    // Room for all thirteen rights without scrolling.
    resize(400, 620);
}

// Rebuilds the list in kRightsDisplayOrder, each item keeping its right number in Qt::UserRole.
// Rights in held that are not in that order get no item. loadedRights_ records the rights checked
// at load, in display order.
void TNewUserFrm::fillRights(const std::vector<int>& held) {
    UserRightsLst_->clear();
    loadedRights_.clear();
    for (int right : kRightsDisplayOrder) {
        auto* item = new QTreeWidgetItem(UserRightsLst_, QStringList{rightName(right)});
        item->setData(0, Qt::UserRole, right);
        const bool on = std::find(held.begin(), held.end(), right) != held.end();
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        if (on)
            loadedRights_.push_back(right);
    }
}

// Collects the Qt::UserRole numbers of the checked items, in list order.
std::vector<int> TNewUserFrm::checkedRights() const {
    std::vector<int> rights;
    for (int i = 0; i < UserRightsLst_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = UserRightsLst_->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            rights.push_back(item->data(0, Qt::UserRole).toInt());
    }
    return rights;
}

void TNewUserFrm::setAllRights(Qt::CheckState state) {
    for (int i = 0; i < UserRightsLst_->topLevelItemCount(); ++i)
        UserRightsLst_->topLevelItem(i)->setCheckState(0, state);
}

void TNewUserFrm::InitNewUser() {
    id_.reset();
    adminMode_ = false;
    // A new user starts with every right checked, and loadedRights_ then lists every one of them.
    fillRights(UserAdmin::allRights());
}

bool TNewUserFrm::InitEditUser(qint64 id, bool adminMode) {
    UserStore users(db_);
    const auto user = users.userById(id);
    // An unknown id returns false before any field is touched.
    if (!user)
        return false;
    id_ = id;
    adminMode_ = adminMode;
    RealnameTxt_->setText(user->realName);
    InitialsTxt_->setText(user->initials);
    UserNameTxt_->setText(user->userName);
    loadedUserName_ = user->userName;
    loadedInitials_ = user->initials;
    // A stored password is a hash and cannot be shown: empty fields keep it.
    for (QLineEdit* e : {PasswordTxt_, RepeatPwdTxt_})
        e->setPlaceholderText(kHintUnchanged);
    fillRights(users.rightsOf(id));
    // The labels are disabled too, so the locked fields and their captions grey out together.
    if (adminMode) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 RealnameTxt_, realNameLabel_, UserNameTxt_, userNameLabel_, UserRightsLst_,
                 rightsLabel_, SelectAllBtn_, DeselectAllBtn_})
            w->setEnabled(false);
        RemovePasswordBtn_->show();
        // Removing is offered only when a password is stored.
        RemovePasswordBtn_->setEnabled(user->hasPassword());
    }
    return true;
}

// While removal is checked, both fields are emptied and locked, so a typed password is never sent
// along with a removal.
void TNewUserFrm::RemovePasswordBtnToggled(bool on) {
    for (QLineEdit* e : {PasswordTxt_, RepeatPwdTxt_}) {
        e->clear();
        e->setEnabled(!on);
        e->setPlaceholderText(on ? kHintRemoved : kHintUnchanged);
    }
}

void TNewUserFrm::OKBtnClick() {
    UserEdit edit;
    edit.id = id_;
    edit.adminMode = adminMode_;
    edit.realName = RealnameTxt_->text();
    edit.initials = InitialsTxt_->text();
    edit.userName = UserNameTxt_->text();
    edit.password = PasswordTxt_->text();
    edit.repeat = RepeatPwdTxt_->text();
    // The button only counts in admin mode, the only mode that shows it.
    edit.removePassword = adminMode_ && RemovePasswordBtn_->isChecked();
    edit.rights = checkedRights();
    edit.loadedUserName = loadedUserName_;
    edit.loadedInitials = loadedInitials_;
    edit.loadedRights = loadedRights_;

    const UserSaveResult result = UserAdmin(db_).save(edit);
    QWidget* focus = nullptr;
    switch (result.status) {
    case UserSaveStatus::Saved:
        savedId_ = result.id;
        accept();
        return;
    case UserSaveStatus::FieldsMissing:
        // Focuses the first empty field in form order, e.g. with both initials and password empty
        // the focus goes to the initials.
        for (QLineEdit* e :
             {RealnameTxt_, InitialsTxt_, UserNameTxt_, PasswordTxt_, RepeatPwdTxt_}) {
            if (e->text().trimmed().isEmpty()) {
                focus = e;
                break;
            }
        }
        break;
    case UserSaveStatus::PasswordMismatch:
        focus = PasswordTxt_;
        break;
    case UserSaveStatus::UserNameTaken:
        focus = UserNameTxt_;
        break;
    case UserSaveStatus::InitialsTaken:
    case UserSaveStatus::InitialsTooLong:
        focus = InitialsTxt_;
        break;
    case UserSaveStatus::RealNameTooLong:
        focus = RealnameTxt_;
        break;
    case UserSaveStatus::UserNameTooLong:
        focus = UserNameTxt_;
        break;
    case UserSaveStatus::AdminPasswordKept:
        focus = RemovePasswordBtn_;
        break;
    case UserSaveStatus::AdminPasswordFirst:
        // The new user waits, with what was typed, until Admin has a password.
        if (GiveAdminAPassword())
            OKBtnClick();
        return;
    case UserSaveStatus::UserDataFailed:
        // Nothing was saved: the editor stays open with what was typed.
        prompter_.error(vendorFailureMessage(QStringLiteral("Saving the user data"), result.error));
        return;
    case UserSaveStatus::RightsFailed:
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Saving the user rights data"), result.error));
        return;
    }
    // The statuses that did not return above share a message from checkMessage, after which the
    // focus moves to the field picked in the switch.
    prompter_.information(UserAdmin::checkMessage(result.status));
    if (focus)
        focus->setFocus();
}

// Returns false without asking when adminWithoutPassword finds no user. The editor for Admin runs
// in admin mode only when its name is the protected admin's.
bool TNewUserFrm::GiveAdminAPassword() {
    UserAdmin admin(db_);
    const auto adminUser = admin.adminWithoutPassword();
    if (!adminUser || !prompter_.question(kAdminPasswordQuestion))
        return false;
    TNewUserFrm editor(ctx_, this);
    if (!editor.InitEditUser(adminUser->id, UserAdmin::isProtectedAdmin(adminUser->userName)))
        return false;
    dialogs_.run(editor);
    // The answer comes from the register, not from the editor's result, so a cancelled editor, or
    // one saved without a password, gives false.
    return !admin.adminWithoutPassword();
}

} // namespace tidewell

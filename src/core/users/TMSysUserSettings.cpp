/*
 * Holds the identity and right flags of the current user. LoadUser reads the user row and then its
 * rights; ReloadUser rereads the rights and names of the stored id; HasRight answers from the
 * flags loaded last. An id that does not parse changes nothing, except that LoadRights clears
 * every flag first. The last login name is stored through MetaStore.
 */
#include "TMSysUserSettings.h"

#include "UserStore.h"
#include "core/db/MetaStore.h"

namespace tidewell {

const QString TMSysUserSettings::kRefusalMessage = QStringLiteral(
    "You do not have the right (according to user settings) to perform this operation. Please "
    "contact you companies administrator to get access to this functionality.");

namespace {
// Surrounding blanks are ignored; text such as "12a", or an empty string, fails.
bool parseId(const QString& text, qint64& id) {
    bool ok = false;
    id = text.trimmed().toLongLong(&ok);
    return ok;
}
} // namespace

void TMSysUserSettings::LoadUser(const QString& id, UserStore& users) {
    qint64 numeric = 0;
    // On any failure the previous user stays loaded, names and rights alike.
    if (id.isEmpty() || !parseId(id, numeric))
        return;
    const auto user = users.userById(numeric);
    if (!user)
        return;
    realName_ = user->realName;
    initials_ = user->initials;
    userName_ = user->userName;
    id_ = QString::number(user->id);
    LoadRights(id_, users);
}

void TMSysUserSettings::LoadRights(const QString& id, UserStore& users) {
    // The flags are cleared before the id is parsed, so a bad id leaves no rights rather than the
    // earlier ones.
    rights_.fill(false);
    qint64 numeric = 0;
    if (!parseId(id, numeric))
        return;
    for (int right : users.rightsOf(numeric)) {
        // Right ids outside 1 to 13 from the store are ignored.
        if (right >= 1 && right <= kRightCount)
            rights_[static_cast<size_t>(right - 1)] = true;
    }
}

void TMSysUserSettings::LoadUserNames(const QString& id, UserStore& users) {
    qint64 numeric = 0;
    if (!parseId(id, numeric))
        return;
    if (const auto user = users.userById(numeric)) {
        userName_ = user->userName;
        initials_ = user->initials;
        realName_ = user->realName;
    }
}

void TMSysUserSettings::ReloadUser(UserStore& users) {
    LoadRights(id_, users);
    LoadUserNames(id_, users);
}

bool TMSysUserSettings::isAdmin() const {
    return holdsEveryRight(userName_);
}

bool TMSysUserSettings::HasRight(int rightId) const {
    // isAdmin goes by the loaded user name, so the flags are never consulted for that user.
    if (isAdmin())
        return true;
    if (rightId < 1 || rightId > kRightCount)
        return true;
    return rights_[static_cast<size_t>(rightId - 1)];
}

QString TMSysUserSettings::GetLastLoginUserName(MetaStore& meta) {
    return meta.lastLoginUserName();
}

void TMSysUserSettings::SaveLastLoginUserName(const QString& userName, MetaStore& meta) {
    meta.saveLastLoginUserName(userName);
}

} // namespace tidewell

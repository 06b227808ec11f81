#pragma once

#include "Rights.h"

#include <QString>
#include <array>

namespace tidewell {

class UserStore;
class MetaStore;

/// The current user of this run: identity and the thirteen right flags, and the rights check
/// every guarded command makes. Telling the user of a refusal is the caller's part
/// (kRefusalMessage).
class TMSysUserSettings {
public:
    /// Loads the user with this id; an empty id, or an id with no row, loads nothing.
    void LoadUser(const QString& id, UserStore& users);
    void LoadRights(const QString& id, UserStore& users);
    void LoadUserNames(const QString& id, UserStore& users);
    /// Rights, then names, of the stored id: changed rights take effect at once.
    void ReloadUser(UserStore& users);

    /// The rights check. The user named "admin" (any case) holds every right; ids outside 1 to
    /// 13 are always granted.
    bool HasRight(int rightId) const;
    bool HasRight(Right right) const { return HasRight(static_cast<int>(right)); }

    static QString GetLastLoginUserName(MetaStore& meta);
    static void SaveLastLoginUserName(const QString& userName, MetaStore& meta);

    const QString& ID() const { return id_; }
    const QString& UserName() const { return userName_; }
    const QString& RealName() const { return realName_; }
    const QString& Initials() const { return initials_; }
    /// Whether the user holds every right by the admin rule.
    bool isAdmin() const;

    /// What the user is told of a refused right.
    static const QString kRefusalMessage;

private:
    std::array<bool, kRightCount> rights_{};
    QString id_;
    QString userName_;
    QString realName_;
    QString initials_;
};

} // namespace tidewell

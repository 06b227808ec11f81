#pragma once

#include <QString>
#include <functional>

namespace tidewell {

class AppContext;

/// The backup commands of the main window: an archive of the register in a chosen folder, the
/// register restored from an archive, the register sent ashore.
class BackupCommands {
public:
    /// reloadAll: shows the restored register (schema, vessel, tree) after a restore.
    BackupCommands(AppContext& ctx, std::function<void()> reloadAll)
        : ctx_(ctx), reloadAll_(std::move(reloadAll)) {}

    void CreateBackup();
    /// True when the register was replaced (and shown anew).
    bool RestoreBackup();
    void SendData();

private:
    /// The folder a backup was last written to or restored from (the user's own setting),
    /// where both dialogs start; the home folder before the first.
    QString lastFolder() const;
    void rememberFolder(const QString& folder);

    AppContext& ctx_;
    std::function<void()> reloadAll_;
};

} // namespace tidewell

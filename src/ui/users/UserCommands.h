#pragma once

namespace tidewell {

class AppContext;

/// The user command of the main window: the user administration, after which the current
/// user's changed rights and initials take effect at once.
class UserCommands {
public:
    explicit UserCommands(AppContext& ctx) : ctx_(ctx) {}

    void ShowUserAdmin();

private:
    AppContext& ctx_;
};

} // namespace tidewell

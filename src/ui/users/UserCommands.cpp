/*
 * Runs the user administration dialog through the dialog runner, then reloads the current user
 * from a UserStore so changed rights apply at once; database errors are reported instead.
 */
#include "UserCommands.h"

#include "TUserAdminFrm.h"
#include "core/common/DialogRunner.h"
#include "core/db/DbError.h"
#include "core/users/UserStore.h"
#include "ui/common/AppContext.h"
#include "ui/common/FormHelpers.h"

namespace tidewell {

void UserCommands::ShowUserAdmin() {
    TUserAdminFrm dialog(ctx_, ctx_.owner);
    ctx_.dialogs.run(dialog);
    UserStore users(ctx_.db);
    try {
        ctx_.user->ReloadUser(users);
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Loading the user data"), e);
    }
}

} // namespace tidewell

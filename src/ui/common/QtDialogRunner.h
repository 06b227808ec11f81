#pragma once

#include "core/common/DialogRunner.h"

namespace tidewell {

/// Runs a dialog with its own modal event loop.
class QtDialogRunner final : public DialogRunner {
public:
    int run(QDialog& dialog) override;
};

} // namespace tidewell

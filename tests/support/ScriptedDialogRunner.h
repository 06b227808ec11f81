#pragma once

#include "core/common/DialogRunner.h"

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <stdexcept>

namespace tidewell::test {

/// Runs dialogs synchronously: each run takes the next scripted step, which fills the dialog's
/// fields and presses its buttons as a user would. The dialog is shown while the step runs, so
/// its activation logic runs too.
class ScriptedDialogRunner final : public DialogRunner {
public:
    using Step = std::function<void(QDialog&)>;

    int run(QDialog& dialog) override {
        shown.push_back(dialog.objectName());
        if (steps.empty())
            throw std::logic_error("no scripted step for dialog " +
                                   dialog.objectName().toStdString());
        Step step = std::move(steps.front());
        steps.pop_front();
        dialog.setResult(-1);
        dialog.show();
        step(dialog);
        const int result = dialog.result() == -1 ? QDialog::Rejected : dialog.result();
        dialog.hide();
        return result;
    }

    std::deque<Step> steps;
    QStringList shown;
};

} // namespace tidewell::test

#pragma once

#include "core/common/DialogRunner.h"

#include <QDialog>
#include <QString>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

namespace tidewell::test {

/// Runs each dialog modally, with its own event loop as in the program, and plays the next
/// scripted step inside that loop once the dialog is up: the step fills the dialog's fields and
/// presses its buttons as a user would. A step that leaves the dialog open closes it (Rejected),
/// also when the step fails or throws, so a test never hangs on a dialog.
class ScriptedDialogRunner final : public DialogRunner {
public:
    using Step = std::function<void(QDialog&)>;

    int run(QDialog& dialog) override {
        shown.push_back(dialog.objectName());
        if (steps.empty()) {
            QTest::qFail(
                qPrintable(QStringLiteral("no scripted step for dialog ") + dialog.objectName()),
                __FILE__, __LINE__);
            return QDialog::Rejected;
        }
        auto play = [&dialog, step = std::move(steps.front())] {
            struct CloseWhenDone {
                QDialog& d;
                ~CloseWhenDone() {
                    if (d.isVisible())
                        d.reject();
                }
            } closer{dialog};
            step(dialog);
        };
        steps.pop_front();
        // Queued twice: what the dialog itself queues when it is first shown runs before the
        // user's first action, as it does on screen.
        QTimer::singleShot(0, &dialog, [&dialog, play = std::move(play)]() mutable {
            QTimer::singleShot(0, &dialog, std::move(play));
        });
        return dialog.exec();
    }

    std::deque<Step> steps;
    QStringList shown;
};

} // namespace tidewell::test

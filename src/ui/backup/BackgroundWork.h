#pragma once

#include "core/backup/WorkHooks.h"
#include "core/common/Prompter.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class QProgressDialog;
class QWidget;

namespace tidewell {

/// Runs long work (a backup, a restore) on a worker thread while a progress dialog shows the
/// file in work, the percentage and Cancel; the window stays responsive. The worker reports
/// and asks through this object, which hands everything to the user-interface thread.
class BackgroundWork : public QObject {
    Q_OBJECT
public:
    BackgroundWork(Prompter& prompter, QWidget* owner, const QString& title);
    ~BackgroundWork() override;

    /// Runs work on a worker thread and returns when it has ended.
    void run(const std::function<void()>& work);

    /// From the worker: shows the file and percentage; false once Cancel was pressed.
    bool progress(const QString& file, int percent);
    /// From the worker: asks a question on the user-interface thread and waits for the answer.
    Prompter::Answer ask(const QString& caption, const QString& text, Prompter::Icon icon,
                         Prompter::Buttons buttons);
    bool cancelled() const { return cancelled_; }
    /// Hooks for a backup or restore: progress into the dialog, and the question for the next
    /// volume ("Please insert disk %s and click OK to continue.") asked on the user's screen.
    WorkHooks hooks();

    QProgressDialog* dialog() const { return dialog_; }

private:
    Prompter& prompter_;
    QProgressDialog* dialog_;
    std::atomic<bool> cancelled_{false};
};

} // namespace tidewell

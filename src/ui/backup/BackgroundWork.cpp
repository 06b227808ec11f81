/*
 * Runs a callable on a worker thread while a window-modal progress dialog stays responsive on the
 * user-interface thread. run spins a local event loop until the thread finishes. During the work,
 * progress posts label and value updates to the dialog and returns the cancel flag. ask runs a
 * Prompter question on the object's thread and blocks the worker until it is answered. hooks wraps
 * both for backup and restore code.
 */
#include "BackgroundWork.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <memory>

namespace tidewell {

BackgroundWork::BackgroundWork(Prompter& prompter, QWidget* owner, const QString& title)
    : prompter_(prompter), dialog_(new QProgressDialog(owner)) {
    dialog_->setObjectName(QStringLiteral("ProgressDlg"));
    dialog_->setWindowTitle(title);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setRange(0, 100);
    dialog_->setMinimumDuration(0);
    // Without auto close and reset, reaching 100 neither hides nor resets the dialog. run hides it
    // once the work has ended.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    connect(dialog_, &QProgressDialog::canceled, this, [this] { cancelled_ = true; });
}

BackgroundWork::~BackgroundWork() {
    delete dialog_;
}

// The thread's finished signal crosses threads, so quit is queued and only takes effect once
// loop.exec runs, even when the work ends at once. wait then makes sure the thread has fully
// stopped before it is destroyed.
void BackgroundWork::run(const std::function<void()>& work) {
    cancelled_ = false;
    dialog_->setValue(0);
    dialog_->show();
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    dialog_->hide();
}

// The update is queued to the dialog's thread, so the worker never touches the widget. The cancel
// flag is atomic and read directly.
bool BackgroundWork::progress(const QString& file, int percent) {
    QMetaObject::invokeMethod(
        dialog_,
        [this, file, percent] {
            if (!file.isEmpty())
                dialog_->setLabelText(file);
            dialog_->setValue(percent);
        },
        Qt::QueuedConnection);
    return !cancelled_;
}

// A blocking queued call from the object's own thread would deadlock, so this is for the worker
// only. The answer defaults to Cancel.
Prompter::Answer BackgroundWork::ask(const QString& caption, const QString& text,
                                     Prompter::Icon icon, Prompter::Buttons buttons) {
    Prompter::Answer answer = Prompter::Answer::Cancel;
    QMetaObject::invokeMethod(
        this, [&] { answer = prompter_.ask(caption, text, icon, buttons); },
        Qt::BlockingQueuedConnection);
    return answer;
}

WorkHooks BackgroundWork::hooks() {
    WorkHooks hooks;
    hooks.progress = [this](const QString& file, int percent) { return progress(file, percent); };
    // The worker continues only when the user answers Ok.
    hooks.needDisk = [this](int volume) {
        return ask(QStringLiteral("Information"),
                   QStringLiteral("Please insert disk %1 and click OK to continue.").arg(volume),
                   Prompter::Icon::Information,
                   Prompter::Buttons::OkCancel) == Prompter::Answer::Ok;
    };
    return hooks;
}

} // namespace tidewell

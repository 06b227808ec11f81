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
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    connect(dialog_, &QProgressDialog::canceled, this, [this] { cancelled_ = true; });
}

BackgroundWork::~BackgroundWork() {
    delete dialog_;
}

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

Prompter::Answer BackgroundWork::ask(const QString& caption, const QString& text,
                                     Prompter::Icon icon, Prompter::Buttons buttons) {
    Prompter::Answer answer = Prompter::Answer::Cancel;
    QMetaObject::invokeMethod(
        this, [&] { answer = prompter_.ask(caption, text, icon, buttons); },
        Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace tidewell

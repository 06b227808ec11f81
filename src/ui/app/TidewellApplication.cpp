#include "TidewellApplication.h"

#include "core/common/Prompter.h"
#include "core/db/DbError.h"

#include <QtDebug>

namespace tidewell {

TidewellApplication::TidewellApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TidewellApplication* TidewellApplication::instance() {
    return qobject_cast<TidewellApplication*>(QCoreApplication::instance());
}

bool TidewellApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        showEscapedError(e.driverText());
    } catch (const std::exception& e) {
        showEscapedError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showEscapedError(QStringLiteral("An unknown error occurred."));
    }
    // The handler did not finish: the event counts as handled, nothing more is done with it.
    return true;
}

void TidewellApplication::showEscapedError(const QString& text) {
    // A failure while the box of an earlier one is up is logged, not stacked box upon box.
    if (!prompter_ || showing_ > 0) {
        qCritical().noquote() << "Error:" << text;
        return;
    }
    ++showing_;
    try {
        prompter_->error(text);
    } catch (...) {
        qCritical().noquote() << "Error:" << text;
    }
    --showing_;
}

} // namespace tidewell

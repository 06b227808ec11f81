#include "UpdateChecker.h"

#include "core/common/Prompter.h"
#include "core/common/UpdateCheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tidewell {

const QString UpdateChecker::kNewVersionQuestion = QStringLiteral(
    "A new version of the program was found. Do you want to update to this version now?");

UpdateChecker::UpdateChecker(Prompter& prompter, std::function<bool(const QUrl&)> openUrl,
                             QObject* parent)
    : QObject(parent), prompter_(prompter), openUrl_(std::move(openUrl)),
      network_(new QNetworkAccessManager(this)) {}

void UpdateChecker::check(bool silent) {
    if (reply_)
        return;
    if (silent && offered_)
        return;
    QNetworkRequest request(url_);
    request.setTransferTimeout(15000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::finished, this, [this, silent] { done(silent); });
}

void UpdateChecker::done(bool silent) {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    const bool ok = reply->error() == QNetworkReply::NoError;
    // A description is a few hundred bytes; anything much larger is not one.
    const QByteArray body = ok ? reply->read(64 * 1024) : QByteArray();
    const auto offer = ok ? parseUpdateDescription(body) : std::nullopt;

    if (offer && isNewerVersion(offer->version, QString::fromLatin1(kProgramVersion))) {
        offered_ = true;
        if (prompter_.ask(QStringLiteral("Information"), kNewVersionQuestion,
                          Prompter::Icon::Information,
                          Prompter::Buttons::YesNo) == Prompter::Answer::Yes)
            openUrl_(QUrl(offer->downloadPage));
    } else if (!silent) {
        if (offer)
            prompter_.information(
                QStringLiteral("You are running the newest version of Tidewell (%1).")
                    .arg(QString::fromLatin1(kProgramVersion)));
        else if (!ok)
            prompter_.information(
                QStringLiteral("The check for updates could not reach the update server: ") +
                reply->errorString());
        else
            prompter_.information(
                QStringLiteral("The update server did not answer with a version description."));
    }
    emit finished();
}

} // namespace tidewell

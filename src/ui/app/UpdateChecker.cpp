/*
 * Checks for a newer program version by fetching a version description from url_ in the
 * background. check starts a single request and guards its size while data arrives. done parses
 * the answer and, when the version is newer, asks whether to open the download page through the
 * supplied opener. reply_ marks a running check, offered_ stops further silent offers, and
 * tooLarge_ carries a size drop from the guard to done.
 */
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

// A running check makes any new call a no-op, whatever its mode. After an offer, silent checks
// stop, but asked ones still run.
void UpdateChecker::check(Mode mode) {
    if (reply_)
        return;
    if (mode == Mode::Silent && offered_)
        return;
    QNetworkRequest request(url_);
    // The transfer gives up after 15000 ms without data. The NoLessSafe redirect policy refuses
    // redirects from HTTPS to HTTP.
    request.setTransferTimeout(15000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = network_->get(request);
    // Memory stays bounded while the answer arrives, and an answer that grows past the limit
    // is dropped there rather than read to its end.
    reply_->setReadBufferSize(2 * kMaxUpdateDescriptionBytes);
    tooLarge_ = false;
    const auto dropWhenTooLarge = [this] {
        if (!reply_)
            return;
        // Without a Content-Length header the value converts to 0, so only the bytes already
        // buffered are tested.
        const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > kMaxUpdateDescriptionBytes ||
            reply_->bytesAvailable() > kMaxUpdateDescriptionBytes) {
            tooLarge_ = true;
            // Aborting still ends in finished, so done runs and sees tooLarge_ set.
            reply_->abort();
        }
    };
    connect(reply_, &QNetworkReply::metaDataChanged, this, dropWhenTooLarge);
    connect(reply_, &QNetworkReply::readyRead, this, dropWhenTooLarge);
    connect(reply_, &QNetworkReply::finished, this, [this, mode] { done(mode); });
}

// reply_ is cleared first so a new check can start, for example from the question shown below.
// deleteLater keeps the reply readable for the rest of this call.
void UpdateChecker::done(Mode mode) {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    const bool ok = reply->error() == QNetworkReply::NoError && !tooLarge_;
    // At most kMaxUpdateDescriptionBytes are read, and nothing is read on error or size drop.
    const QByteArray body = ok ? reply->read(kMaxUpdateDescriptionBytes) : QByteArray();
    const auto offer = ok ? parseUpdateDescription(body) : std::nullopt;

    // Only a version newer than kProgramVersion is offered, in either mode. It marks offered_ even
    // when the user answers No.
    if (offer && isNewerVersion(offer->version, QString::fromLatin1(kProgramVersion))) {
        offered_ = true;
        if (prompter_.ask(QStringLiteral("Information"), kNewVersionQuestion,
                          Prompter::Icon::Information,
                          Prompter::Buttons::YesNo) == Prompter::Answer::Yes)
            openUrl_(QUrl(offer->downloadPage));
    } else if (mode == Mode::Asked) {
        // Only an asked check reports a non-offer: up to date when a description parsed, an
        // oversize drop, a network error with its text, or an answer that did not parse.
        if (offer)
            prompter_.information(
                QStringLiteral("You are running the newest version of Tidewell (%1).")
                    .arg(QString::fromLatin1(kProgramVersion)));
        else if (tooLarge_)
            prompter_.information(
                QStringLiteral("The update server did not answer with a version description."));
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

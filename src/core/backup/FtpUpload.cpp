#include "FtpUpload.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>
#include <curl/curl.h>
#include <mutex>
#include <string_view>

namespace tidewell {

namespace {

CURL* handle(void* p) {
    return static_cast<CURL*>(p);
}

int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow) {
    const auto* progress = static_cast<const FtpUpload::Progress*>(self);
    if (*progress && !(*progress)(static_cast<qint64>(ulnow), static_cast<qint64>(ultotal)))
        return 1; // aborts the transfer
    return 0;
}

int onDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* self) {
    if (type == CURLINFO_HEADER_IN)
        static_cast<FtpUpload*>(self)->serverReply(data, size);
    return 0;
}

} // namespace

bool FtpUpload::authority(const QString& server, QString& result, QString& error) {
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9._-]+$"));
    static const QRegularExpression v6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    const QString typed = server.trimmed();
    QString host = typed;
    QString port = QStringLiteral("21");
    bool ipv6 = false;
    if (typed.startsWith(QLatin1Char('['))) {
        const qsizetype close = typed.indexOf(QLatin1Char(']'));
        if (close < 0) {
            error = QStringLiteral("The server address %1 has no closing ]").arg(typed);
            return false;
        }
        host = typed.mid(1, close - 1);
        const QString rest = typed.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) {
                error = QStringLiteral("The server address %1 is not host:port").arg(typed);
                return false;
            }
            port = rest.mid(1);
        }
        ipv6 = true;
    } else if (typed.count(QLatin1Char(':')) == 1) {
        host = typed.section(QLatin1Char(':'), 0, 0);
        port = typed.section(QLatin1Char(':'), 1);
    } else if (typed.count(QLatin1Char(':')) > 1) {
        ipv6 = true;
    }
    if (host.isEmpty() || !(ipv6 ? v6 : hostName).match(host).hasMatch()) {
        error =
            QStringLiteral("The server address %1 is not a host name or an IP address").arg(typed);
        return false;
    }
    bool number = false;
    const int portNumber = port.toInt(&number);
    if (!number || portNumber < 1 || portNumber > 65535) {
        error = QStringLiteral("The port %1 is not a number from 1 to 65535").arg(port);
        return false;
    }
    result = (ipv6 ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':') +
             QString::number(portNumber);
    return true;
}

FtpUpload::FtpUpload(FtpTarget target) : target_(std::move(target)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    QString where;
    if (!authority(target_.server, where, setupError_))
        return;
    base_ = QStringLiteral("ftp://") + where + QLatin1Char('/');
    curl_ = curl_easy_init();
    if (!curl_)
        setupError_ = QStringLiteral("The FTP client could not be started");
}

FtpUpload::~FtpUpload() {
    if (curl_)
        curl_easy_cleanup(handle(curl_));
    // The password lives no longer than the session.
    target_.password.fill(QLatin1Char('\0'));
}

void FtpUpload::serverReply(const char* text, std::size_t size) {
    // "230 ..." is the server's word that the login was taken.
    if (!sawLogin_ && size >= 3 && std::string_view(text, 3) == "230") {
        sawLogin_ = true;
        if (loggedIn_)
            loggedIn_();
    }
}

void FtpUpload::setOptions() {
    CURL* c = handle(curl_);
    // Name and password go as options, never inside the URL, so no character in them can
    // change the address.
    const QByteArray user = target_.user.trimmed().toUtf8();
    const QByteArray password = target_.password.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, 30000L);
    // A satellite link may stall; a transfer that sends nothing for two minutes has failed.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 120L);
    // Active mode unless asked otherwise: the server connects back to this computer.
    curl_easy_setopt(c, CURLOPT_FTPPORT, target_.passive ? nullptr : "-");
    if (target_.tls) {
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!target_.caFile.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(target_.caFile).constData());
    }
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progress_);
    // The replies of the server tell when the login was taken. Only the server's lines are
    // looked at; what this side sends (the password among it) is passed over.
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
}

FtpResult FtpUpload::upload(const QString& localFile, const QString& remoteName,
                            const std::function<void()>& loggedIn, const Progress& progress) {
    if (!curl_)
        return {FtpOutcome::Failed, setupError_, false};
    std::FILE* in = std::fopen(QFile::encodeName(localFile).constData(), "rb");
    if (!in)
        return {FtpOutcome::Failed, QStringLiteral("Cannot read %1").arg(localFile), false};
    setOptions();
    const QByteArray url =
        (base_ + QString::fromLatin1(QUrl::toPercentEncoding(remoteName))).toUtf8();
    CURL* c = handle(curl_);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L); // binary
    curl_easy_setopt(c, CURLOPT_READDATA, in);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(QFileInfo(localFile).size()));
    progress_ = progress;
    loggedIn_ = loggedIn;
    sawLogin_ = false;
    errorBuffer_[0] = '\0';
    const CURLcode code = curl_easy_perform(c);
    std::fclose(in);
    progress_ = {};
    loggedIn_ = {};
    FtpResult result;
    result.loggedIn = sawLogin_;
    if (code == CURLE_OK) {
        result.outcome = FtpOutcome::Done;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.outcome = FtpOutcome::Cancelled;
    } else {
        result.errorText = QString::fromUtf8(errorBuffer_).trimmed();
        if (result.errorText.isEmpty())
            result.errorText = QString::fromUtf8(curl_easy_strerror(code));
    }
    return result;
}

} // namespace tidewell

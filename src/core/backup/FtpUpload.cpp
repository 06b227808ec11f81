#include "FtpUpload.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <mutex>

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
    const QString line = QString::fromUtf8(text, static_cast<qsizetype>(size)).trimmed();
    // A reply's last line is its code and a space; lines before it carry a dash.
    if (line.size() >= 3 && line.at(0).isDigit() && (line.size() == 3 || line.at(3) == ' '))
        lastReply_ = line;
    // "350 ..." takes the name to rename (RNFR) and waits for the new one.
    if (line.startsWith(QLatin1String("350")))
        renameTaken_ = true;
    // "230 ..." is the server's word that the login was taken.
    if (!sawLogin_ && line.startsWith(QLatin1String("230"))) {
        sawLogin_ = true;
        if (loggedIn_)
            loggedIn_();
    }
}

QString FtpUpload::partName(const QString& remoteName) {
    return remoteName + QStringLiteral(".part");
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
    // Active mode unless asked otherwise: the server connects back to this computer. The
    // client does not secure a data connection that the server opens (the file would go in
    // the clear, or not at all), so an encrypted session is always passive.
    const bool passive = target_.passive || target_.tls;
    curl_easy_setopt(c, CURLOPT_FTPPORT, passive ? nullptr : "-");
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
    // The replies of the server tell when the login was taken and why a command failed. Only
    // the server's lines are looked at; what this side sends (the password among it) is
    // passed over.
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
}

bool FtpUpload::perform(const QString& name) {
    const QByteArray url = (base_ + QString::fromLatin1(QUrl::toPercentEncoding(name))).toUtf8();
    curl_easy_setopt(handle(curl_), CURLOPT_URL, url.constData());
    lastReply_.clear();
    renameTaken_ = false;
    errorBuffer_[0] = '\0';
    lastCode_ = curl_easy_perform(handle(curl_));
    return lastCode_ == CURLE_OK;
}

QString FtpUpload::failureText() const {
    const auto code = static_cast<CURLcode>(lastCode_);
    // Before the login the client's first complaint is the cause. After it the client may have
    // noted something that did not stop it (libcurl notes a failed address lookup of every
    // accepted data connection), so the server's refusal, or the reason of the failed call,
    // is told instead.
    if (!sawLogin_) {
        const QString text = QString::fromUtf8(errorBuffer_).trimmed();
        return text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : text;
    }
    if (lastReply_.startsWith(QLatin1Char('4')) || lastReply_.startsWith(QLatin1Char('5')))
        return lastReply_;
    QString text = QString::fromUtf8(curl_easy_strerror(code));
    long systemError = 0;
    if (curl_easy_getinfo(handle(curl_), CURLINFO_OS_ERRNO, &systemError) == CURLE_OK &&
        systemError != 0)
        text += QStringLiteral(" (%1)").arg(
            QString::fromLocal8Bit(std::strerror(static_cast<int>(systemError))));
    return text;
}

bool FtpUpload::replaceOld(const QString& remoteName) {
    CURL* c = handle(curl_);
    curl_slist* commands = nullptr;
    // A missing old file is no failure of the delete.
    for (const QString& command :
         {QStringLiteral("*DELE ") + remoteName, QStringLiteral("RNFR ") + partName(remoteName),
          QStringLiteral("RNTO ") + remoteName})
        commands = curl_slist_append(commands, command.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
    curl_easy_setopt(c, CURLOPT_QUOTE, commands);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const bool ok = perform(QString());
    curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
    return ok;
}

FtpResult FtpUpload::upload(const QString& localFile, const QString& remoteName,
                            const std::function<void()>& loggedIn, const Progress& progress) {
    if (!curl_)
        return {FtpOutcome::Failed, setupError_, false};
    std::FILE* in = std::fopen(QFile::encodeName(localFile).constData(), "rb");
    if (!in)
        return {FtpOutcome::Failed, QStringLiteral("Cannot read %1").arg(localFile), false};
    setOptions();
    CURL* c = handle(curl_);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L); // binary
    curl_easy_setopt(c, CURLOPT_READDATA, in);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(QFileInfo(localFile).size()));
    // The file goes under a name of its own and takes the office's name only once it is
    // complete: a broken transfer never leaves a short or empty file where the last good one
    // was.
    curl_slist* rename = nullptr;
    rename = curl_slist_append(rename, ("RNFR " + partName(remoteName)).toUtf8().constData());
    rename = curl_slist_append(rename, ("RNTO " + remoteName).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, rename);
    progress_ = progress;
    loggedIn_ = loggedIn;
    sawLogin_ = false;
    bool ok = perform(partName(remoteName));
    // Only the rename after a complete transfer runs quoted commands. A server that took the
    // name to rename but refused the new one renames nothing onto an existing file: the old
    // one is removed first. A server that renames nothing at all keeps the old file.
    if (lastCode_ == CURLE_QUOTE_ERROR && renameTaken_) {
        // The file is sent: this short session reports neither a login nor progress.
        loggedIn_ = {};
        progress_ = {};
        ok = replaceOld(remoteName);
    }
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(rename);
    std::fclose(in);
    progress_ = {};
    loggedIn_ = {};
    FtpResult result;
    result.loggedIn = sawLogin_;
    if (ok)
        result.outcome = FtpOutcome::Done;
    else if (lastCode_ == CURLE_ABORTED_BY_CALLBACK)
        result.outcome = FtpOutcome::Cancelled;
    else
        result.errorText = failureText();
    return result;
}

} // namespace tidewell

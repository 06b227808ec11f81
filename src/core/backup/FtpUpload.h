#pragma once

#include <QString>
#include <functional>

namespace tidewell {

/// Where and how a file is sent. The password is held only as long as the object lives.
struct FtpTarget {
    QString server; ///< "host" (port 21) or "host:port"; an IPv6 address in brackets
    QString user;
    QString password;
    bool passive = false; ///< passive mode; the default is active mode
    bool tls = false;     ///< explicit TLS (AUTH TLS) for login and data, peer verified
    QString caFile;       ///< certificates to verify the server with; empty: the system's
};

enum class FtpOutcome { Done, Failed, Cancelled };

struct FtpResult {
    FtpOutcome outcome = FtpOutcome::Failed;
    QString errorText;     ///< the client's words for a failure; never holds the password
    bool loggedIn = false; ///< the server took the login: a failure came after it
    bool ok() const { return outcome == FtpOutcome::Done; }
};

/// An FTP upload through libcurl: connects, logs in and stores one file in binary mode,
/// replacing a remote file of that name. Blocking; any thread.
class FtpUpload {
public:
    /// Bytes sent so far and the file's size; false cancels.
    using Progress = std::function<bool(qint64 sent, qint64 total)>;

    explicit FtpUpload(FtpTarget target);
    ~FtpUpload();
    FtpUpload(const FtpUpload&) = delete;
    FtpUpload& operator=(const FtpUpload&) = delete;

    /// Sends localFile as remoteName into the account's folder; loggedIn is called once the
    /// server has taken the login, before the transfer starts.
    FtpResult upload(const QString& localFile, const QString& remoteName,
                     const std::function<void()>& loggedIn = {}, const Progress& progress = {});

    /// Splits "host[:port]" into a URL authority; false with a reason when it is no host name
    /// or address (nothing in it may change which server or path the URL names).
    static bool authority(const QString& server, QString& result, QString& error);

    /// Called by the client for each reply line of the server.
    void serverReply(const char* text, std::size_t size);

private:
    void setOptions();

    FtpTarget target_;
    void* curl_ = nullptr;
    QString base_;
    QString setupError_;
    char errorBuffer_[256] = {};
    Progress progress_;
    std::function<void()> loggedIn_;
    bool sawLogin_ = false;
};

} // namespace tidewell

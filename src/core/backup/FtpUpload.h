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
    /// Explicit TLS (AUTH TLS) for login and data, peer verified; always in passive mode (the
    /// client cannot secure a data connection that the server opens).
    bool tls = false;
    QString caFile; ///< certificates to verify the server with; empty: the system's
};

enum class FtpOutcome { Done, Failed, Cancelled };

struct FtpResult {
    FtpOutcome outcome = FtpOutcome::Failed;
    QString errorText;     ///< the client's words for a failure; never holds the password
    bool loggedIn = false; ///< the server took the login: a failure came after it
    bool ok() const { return outcome == FtpOutcome::Done; }
};

/// An FTP upload through libcurl: connects, logs in and stores one file in binary mode under a
/// temporary name, then renames it over the remote file of its own name; a failed upload
/// leaves the remote file as it was. Blocking; any thread.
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

    /// The name the file has on the server while it is sent.
    static QString partName(const QString& remoteName);

private:
    void setOptions();
    /// One session of the client on the URL of the name; true when it ended well.
    bool perform(const QString& name);
    /// Puts the sent file in place on a server that renames nothing onto an existing name: the
    /// old file is deleted first.
    bool replaceOld(const QString& remoteName);
    /// The cause of the failed session: before the login the client's own words, after it the
    /// server's last reply when that refused something, else the client's reason.
    QString failureText() const;

    FtpTarget target_;
    void* curl_ = nullptr;
    QString base_;
    QString setupError_;
    char errorBuffer_[256] = {};
    Progress progress_;
    std::function<void()> loggedIn_;
    bool sawLogin_ = false;
    QString lastReply_;
    bool renameTaken_ = false; ///< the server took a name to rename (350) in this session
    int lastCode_ = 0;         ///< libcurl's result of the last session
};

} // namespace tidewell

/*
 * Tests FtpUpload against a local test FTP server and the SendData flow that packs the register
 * and sends it. Small helpers write a sample file and build an FtpTarget for a given server and
 * login. Uploads always go to the remote name Tidewell.bak. The tests check byte-exact transfer in
 * both data modes, named causes for each failure and a previous remote file that survives
 * failures. They also cover certificate checking in encrypted sessions, and the SendData log
 * together with the server address it remembers.
 */
#include "FileBytes.h"
#include "FtpServer.h"
#include "TempDir.h"
#include "archive/TBackupFile.h"
#include "core/backup/FtpUpload.h"
#include "core/backup/SendData.h"
#include "core/db/MetaStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidewell;
using test::fileBytes;
using test::FtpServer;

namespace {

// Byte i is (i * 131 + 7) mod 256, so byte 0 is 7 and byte 1 is 138. Because 131 is odd, every run
// of 256 bytes holds each value once, and any text-mode rewriting of CR or LF would break the
// byte-equality checks.
QString writeSample(const QString& folder, qsizetype size) {
    QByteArray bytes;
    for (qsizetype i = 0; i < size; ++i)
        bytes.append(static_cast<char>((i * 131 + 7) % 256)); // every byte value, CR and LF too
    const QString path = QDir(folder).filePath(QStringLiteral("sample.bak"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// "MV Test" with "secret" is the login the tests expect the server to accept; passive and tls keep
// the FtpTarget defaults.
FtpTarget target(const FtpServer& server, const char* user = "MV Test",
                 const char* password = "secret") {
    FtpTarget t;
    t.server = server.address();
    t.user = QLatin1String(user);
    t.password = QLatin1String(password);
    return t;
}

// Uploads without login or progress callbacks.
FtpResult send(const FtpTarget& t, const QString& file) {
    return FtpUpload(t).upload(file, QStringLiteral("Tidewell.bak"));
}

} // namespace

// Spaces are trimmed and port 21 is added when none is given. A bare IPv6 address gets brackets.
// Port 0, a port above 65535, a named port, a path or query, user info and an empty text are
// refused with a non-empty error; the result text is not checked then.
TEST(FtpUpload, ServerAddressBecomesHostAndPortOrIsRefused) {
    struct Case {
        const char* typed;
        const char* authority; // null: refused
    };
    for (const Case& c :
         {Case{"office.example.com", "office.example.com:21"},
          Case{" 10.0.0.5:2121 ", "10.0.0.5:2121"}, Case{"[::1]:2100", "[::1]:2100"},
          Case{"::1", "[::1]:21"}, Case{"host:0", nullptr}, Case{"host:70000", nullptr},
          Case{"host:ftp", nullptr}, Case{"evil.com/x?y", nullptr}, Case{"user@evil.com", nullptr},
          Case{"", nullptr}}) {
        QString result;
        QString error;
        const bool ok = FtpUpload::authority(QLatin1String(c.typed), result, error);
        EXPECT_EQ(ok, c.authority != nullptr) << c.typed;
        if (c.authority)
            EXPECT_EQ(result, QLatin1String(c.authority)) << c.typed;
        else
            EXPECT_FALSE(error.isEmpty()) << c.typed;
    }
}

TEST(FtpUpload, UploadArrivesByteEqualInActiveAndPassiveModeAndReplacesTheFile) {
    QTemporaryDir local;
    const QString file = writeSample(local.path(), 100000);
    // The second server renames nothing onto an existing file, as some do.
    for (const QStringList& options : {QStringList(), QStringList{"--no-rename-over"}}) {
        FtpServer server(nullptr, options);
        ASSERT_TRUE(server.running()) << server.error.toStdString();
        for (const bool passive : {false, true}) {
            FtpTarget t = target(server);
            t.passive = passive;
            // The remote file is first filled with 300000 bytes, more than the 100000-byte sample,
            // so equality afterwards shows the old file was replaced and not overwritten in part.
            ASSERT_TRUE(test::writeBytes(server.file("Tidewell.bak"), QByteArray(300000, 'x')));
            qint64 lastSent = 0;
            qint64 sentAtLogin = -1;
            // The login callback records the bytes sent so far, which must still be 0, so no data
            // moves before login. The progress callback returns true to let the upload go on.
            const FtpResult r = FtpUpload(t).upload(
                file, QStringLiteral("Tidewell.bak"), [&] { sentAtLogin = lastSent; },
                [&](qint64 sent, qint64) {
                    lastSent = sent;
                    return true;
                });
            const std::string what =
                options.join(' ').toStdString() + " passive " + std::to_string(passive);
            ASSERT_TRUE(r.ok()) << what << ": " << r.errorText.toStdString();
            EXPECT_TRUE(r.loggedIn) << what;
            EXPECT_EQ(sentAtLogin, 0) << what;
            EXPECT_EQ(fileBytes(server.file("Tidewell.bak")), fileBytes(file)) << what;
            // Only Tidewell.bak may remain in the server folder, so no temporary file is left
            // behind.
            EXPECT_EQ(QDir(server.root.path()).entryList(QDir::Files), QStringList{"Tidewell.bak"})
                << what;
            EXPECT_EQ(lastSent, 100000) << what;
        }
    }
}

TEST(FtpUpload, FailuresNameTheirCause) {
    FtpServer server;
    ASSERT_TRUE(server.running()) << server.error.toStdString();
    QTemporaryDir local;
    const QString file = writeSample(local.path(), 5000);

    // A wrong password fails before login. The error must name the refusal by text or by code 530,
    // and must not contain the password.
    const FtpResult login = send(target(server, "MV Test", "wrong"), file);
    EXPECT_EQ(login.outcome, FtpOutcome::Failed);
    EXPECT_FALSE(login.loggedIn);
    EXPECT_TRUE(login.errorText.contains("Login denied", Qt::CaseInsensitive) ||
                login.errorText.contains("530"))
        << login.errorText.toStdString();
    EXPECT_FALSE(login.errorText.contains("wrong"));

    FtpTarget closed = target(server);
    closed.server = QStringLiteral("127.0.0.1:%1").arg(FtpServer::closedPort());
    const FtpResult refused = send(closed, file);
    EXPECT_EQ(refused.outcome, FtpOutcome::Failed);
    EXPECT_FALSE(refused.loggedIn);
    EXPECT_FALSE(refused.errorText.isEmpty());

    // A progress callback that returns false ends the upload as Cancelled, not Failed.
    EXPECT_EQ(
        FtpUpload(target(server))
            .upload(file, QStringLiteral("Tidewell.bak"), {}, [](qint64, qint64) { return false; })
            .outcome,
        FtpOutcome::Cancelled);
}

TEST(FtpUpload, AFailedUploadNamesItsCauseInBothModesAndKeepsTheOfficesFile) {
    FtpServer plain;
    ASSERT_TRUE(plain.running()) << plain.error.toStdString();
    // The second server is started with an option that breaks the data connection after 100000
    // bytes.
    FtpServer breaking(nullptr, {"--drop-data-after", "100000"});
    ASSERT_TRUE(breaking.running()) << breaking.error.toStdString();
    QTemporaryDir local;
    const QString small = writeSample(local.path(), 5000);
    // More than the connection's buffers hold, so that the break meets the sending side.
    const QString large = QDir(local.path()).filePath("large.bak");
    ASSERT_TRUE(test::writeBytes(large, QByteArray(32 * 1024 * 1024, 's')));
    const QByteArray lastGood("the office's last good package");
    struct Case {
        const char* what;
        FtpServer* server;
        const char* user;
        QString file;
        const char* cause;
    };
    // "reader" and "clerk" get a 550 reply from the plain server, one refused the file and one the
    // rename. The breaking server fails the large upload while it is sending. Each case is logged
    // in first, and the remote file must still hold lastGood afterwards.
    for (const Case& c : {Case{"the server refuses the file", &plain, "reader", small, "550 "},
                          Case{"the server renames nothing", &plain, "clerk", small, "550 "},
                          Case{"the data connection breaks", &breaking, "MV Test", large,
                               "Failed sending data to the peer"}}) {
        for (const bool passive : {false, true}) {
            ASSERT_TRUE(test::writeBytes(c.server->file("Tidewell.bak"), lastGood));
            FtpTarget t = target(*c.server, c.user);
            t.passive = passive;
            const FtpResult r = send(t, c.file);
            EXPECT_EQ(r.outcome, FtpOutcome::Failed) << c.what << " passive " << passive;
            EXPECT_TRUE(r.loggedIn) << c.what;
            EXPECT_TRUE(r.errorText.contains(QLatin1String(c.cause)))
                << c.what << " passive " << passive << ": " << r.errorText.toStdString();
            EXPECT_EQ(fileBytes(c.server->file("Tidewell.bak")), lastGood) << c.what;
        }
    }
}

TEST(FtpUpload, EncryptedSessionVerifiesTheServersCertificate) {
    test::TestCertificate certificate;
    ASSERT_TRUE(certificate.made);
    FtpServer::Tls tls{certificate.cert, certificate.key};
    FtpServer server(&tls);
    ASSERT_TRUE(server.running()) << server.error.toStdString();
    QTemporaryDir local;
    const QString file = writeSample(local.path(), 40000);

    // The server takes no plain login.
    EXPECT_FALSE(send(target(server), file).ok());

    // Active mode is asked for: an encrypted session goes passive, and the office's file is
    // replaced by the whole new one.
    ASSERT_TRUE(test::writeBytes(server.file("Tidewell.bak"), "the last good package"));
    FtpTarget trusted = target(server);
    trusted.tls = true;
    trusted.caFile = certificate.cert;
    // The self-made certificate is trusted through caFile. Passive is left false, yet the upload
    // succeeds and the old remote file is fully replaced.
    const FtpResult sent = send(trusted, file);
    ASSERT_TRUE(sent.ok()) << sent.errorText.toStdString();
    EXPECT_EQ(fileBytes(server.file("Tidewell.bak")), fileBytes(file));

    // Against the system's store the self-made certificate is refused before any login.
    QFile::remove(server.file("Tidewell.bak"));
    FtpTarget unverified = trusted;
    unverified.caFile.clear();
    // Without caFile the system store does not trust the certificate. The error must mention the
    // certificate, and no remote file may appear.
    const FtpResult refused = send(unverified, file);
    EXPECT_EQ(refused.outcome, FtpOutcome::Failed);
    EXPECT_TRUE(refused.errorText.contains("certificate", Qt::CaseInsensitive))
        << refused.errorText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(server.file("Tidewell.bak")));
}

TEST(SendData, SendsTheRegisterAsTidewellBakLogsEachStepAndRemembersAReachedServer) {
    FtpServer server;
    ASSERT_TRUE(server.running()) << server.error.toStdString();
    test::TempRegister reg;
    reg.db->exec("INSERT INTO HovedComp (CompNr, Navnet) VALUES (101, 'Main engine')");
    const QDate today(2012, 2, 1);
    // The package name is built from today as day-month-year without leading zeros, 1-2-2012 for
    // 2012-02-01.
    const QString package = QDir(reg.folder()).filePath("1-2-2012_senddata_Tidewell.bak");

    struct Case {
        const char* user;
        const char* password;
        bool closedPort;
        SendOutcome outcome;
        bool remembered;
    };
    // A wrong password and a closed port both end as ConnectFailed and are not remembered.
    // "reader" reaches the server but cannot upload, so it is remembered. The full send is
    // remembered too.
    for (const Case& c : {Case{"MV Test", "wrong", false, SendOutcome::ConnectFailed, false},
                          Case{"MV Test", "secret", true, SendOutcome::ConnectFailed, false},
                          Case{"reader", "secret", false, SendOutcome::UploadFailed, true},
                          Case{"MV Test", "secret", false, SendOutcome::Sent, true}}) {
        // The stored address is cleared before each case, so what is read back comes only from
        // this case.
        MetaStore(*reg.db).saveServerIp(QString());
        FtpTarget t = target(server, c.user, c.password);
        if (c.closedPort)
            t.server = QStringLiteral("127.0.0.1:%1").arg(FtpServer::closedPort());
        // The address is stored exactly as typed, leading space included.
        const QString typed = QStringLiteral(" ") + t.server;
        QStringList log;
        SendData::Hooks hooks;
        hooks.log = [&](const QString& line) { log << line; };
        const SendResult result = SendData::run(reg.path(), today, t, hooks);
        EXPECT_EQ(result.outcome, c.outcome) << c.user << c.password;
        SendData::rememberServer(*reg.db, typed, result);
        EXPECT_EQ(MetaStore(*reg.db).serverIp(), c.remembered ? typed : QString()) << c.user;
        // A send never leaves its package behind, whatever its end.
        EXPECT_FALSE(QFileInfo::exists(package)) << c.user;
        EXPECT_EQ(log.mid(0, 2), (QStringList{"Creating package please wait..", "Package done."}));
        EXPECT_TRUE(log.value(2).startsWith("Resulting file is: ")) << log.value(2).toStdString();
        EXPECT_EQ(log.value(3), "Please wait.. Trying to connect to server..");
        if (c.outcome == SendOutcome::Sent) {
            EXPECT_EQ(log.mid(4),
                      (QStringList{"Connection OK", "Trying to send file to server, please wait..",
                                   "Data sent to server was OK."}));
        }
        if (c.outcome == SendOutcome::ConnectFailed) {
            // A failed connection stops the log after its first four lines.
            EXPECT_EQ(log.size(), 4);
            EXPECT_EQ(SendData::failureLines(result).value(0), "Error connecting to server!");
            EXPECT_TRUE(SendData::failureMessage(result).startsWith(
                "Error connecing to server! The error is: \""));
        }
        if (c.outcome == SendOutcome::UploadFailed) {
            EXPECT_EQ(SendData::failureLines(result).value(1), "Error sending data to server!");
        }
    }
    // What arrived is the register.
    QTemporaryDir unpacked;
    archive::TBackupFile reader;
    ASSERT_TRUE(reader.Restore(QFile::encodeName(server.file("Tidewell.bak")).toStdString(),
                               QFile::encodeName(unpacked.path() + "/").toStdString()));
    auto copy = Database::openExisting(QDir(unpacked.path()).filePath("tidewell.mdb"));
    EXPECT_EQ(copy->scalar("SELECT Navnet FROM HovedComp WHERE CompNr = 101").toString(),
              "Main engine");
}

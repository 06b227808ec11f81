#pragma once

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

namespace tidewell::test {

/// A pyftpdlib server on 127.0.0.1 serving a temporary folder, run by the system's own
/// interpreter (another python3 may come first on PATH and lack the package). Accounts:
/// "MV Test"/"secret" may write, "reader"/"secret" may only read, "clerk"/"secret" may write
/// and delete but rename nothing. The options of ftp_server.py (a data channel that breaks, a
/// server that renames nothing onto an existing file) are passed as they are.
class FtpServer {
public:
    struct Tls {
        QString certFile;
        QString keyFile;
    };

    explicit FtpServer(const Tls* tls = nullptr, const QStringList& options = {}) {
        QStringList args{QStringLiteral(TIDEWELL_FTP_SERVER_SCRIPT), root.path()};
        if (tls)
            args << QStringLiteral("--tls") << tls->certFile << tls->keyFile;
        args << options;
        args << QStringLiteral("MV Test:secret:elradfmw") << QStringLiteral("reader:secret:elr")
             << QStringLiteral("clerk:secret:elradmw");
        process.setProgram(QStringLiteral("/usr/bin/python3"));
        process.setArguments(args);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
        QByteArray line;
        while (process.waitForReadyRead(15000)) {
            line += process.readAllStandardOutput();
            if (line.contains('\n'))
                break;
        }
        if (line.startsWith("PORT "))
            port = line.mid(5).trimmed().toInt();
        error = process.readAllStandardError();
    }
    ~FtpServer() {
        process.closeWriteChannel();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool running() const { return port > 0; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port); }
    QString file(const QString& name) const { return QDir(root.path()).filePath(name); }

    /// A port on 127.0.0.1 where nothing listens.
    static int closedPort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int free = probe.serverPort();
        probe.close();
        return free;
    }

    QTemporaryDir root;
    QProcess process;
    int port = 0;
    QByteArray error;
};

/// A self-signed certificate for 127.0.0.1, made by the openssl tool.
struct TestCertificate {
    QTemporaryDir dir;
    QString cert = QDir(dir.path()).filePath(QStringLiteral("cert.pem"));
    QString key = QDir(dir.path()).filePath(QStringLiteral("key.pem"));
    bool made = false;
    TestCertificate() {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        made = openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    }
};

} // namespace tidewell::test

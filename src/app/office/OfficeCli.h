#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tidewell::office {

class PgConnection;
struct ImportResult;

/// `tidewell-office`: the fleet office's command line, with the conventions of tidewell-cli:
/// JSON on stdout, errors on stderr with exit code 1, usage errors 2.
class OfficeCli {
public:
    OfficeCli(QTextStream& out, QTextStream& err) : out_(out), err_(err) {}
    int run(const QStringList& arguments);
    /// Runs the command line of the application made by main(), on stdout and stderr.
    static int runApplication();

    static constexpr int kOk = 0;
    static constexpr int kError = 1;
    static constexpr int kUsage = 2;

private:
    int usage(const QString& problem);
    int fail(const QString& message);
    int init(PgConnection& db, const QStringList& args);
    int importFiles(PgConnection& db, const QStringList& args);
    int inbox(PgConnection& db, const QStringList& args);
    int vessels(PgConnection& db, const QStringList& args);
    /// Whether the database has the office schema of this version; says what to do if not.
    bool schemaReady(PgConnection& db);
    /// One package's outcome as one line of JSON.
    void print(const ImportResult& result, const QString& movedTo = {});

    QTextStream& out_;
    QTextStream& err_;
};

} // namespace tidewell::office

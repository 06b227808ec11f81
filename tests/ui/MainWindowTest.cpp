/*
 * Drives the main window through a fixture that builds a register database, opens the window on it
 * and records every question and dialog, then checks the component tree, the four detail panes,
 * deletes, per-command rights, the manual lookup and the update check. Small helpers read
 * captions, row texts and cell styles back from the tree and grids, or count rows by SQL, so each
 * check compares what the user would see with what the database holds. Two loopback HTTP servers
 * answer the update checker: one with a fixed version description, one with an endless stream.
 * Each test makes its own fixture, so nothing is shared between tests. Within a test, queued
 * prompter answers are used up in the order the commands ask.
 */
#include "ExpectedTexts.h"
#include "RegisterBuilder.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"
#include "core/db/MetaStore.h"
#include "core/model/DetailPanes.h"
#include "ui/app/UpdateChecker.h"

#include <QBrush>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace tidewell;
using test::MainWindowFixture;

namespace {

// Only the direct children, in the order the tree holds them, so a check on the sort order of
// siblings is not mixed up with deeper levels; an item without children gives an empty list.
QStringList captions(QTreeWidgetItem* parent) {
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i)
        out << parent->child(i)->text(0);
    return out;
}

// Same as captions, but over the top level, where the main components sit.
QStringList topCaptions(QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// Walks every column the model has, so a comparison against a fixed list also fails when a column
// is added or dropped.
QStringList rowTexts(RowGrid* g, int row) {
    QStringList out;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        out << g->text(row, c);
    return out;
}

// When a cell sets no foreground, the empty variant converts to a default brush, and its colour is
// what the long-history check expects for plain rows.
QColor foreground(RowGrid* g, int row, int column) {
    return g->cell(row, column, Qt::ForegroundRole).value<QBrush>().color();
}

// An unset font role converts to a default font, which is not struck out, so plain rows read as
// false.
bool struckOut(RowGrid* g, int row, int column) {
    return g->cell(row, column, Qt::FontRole).value<QFont>().strikeOut();
}

// Takes the first value of the first row; a NULL or missing value converts to 0.
int count(Database& db, const QString& sql, const QVariantList& values = {}) {
    return db.scalar(sql, values).toInt();
}

/// A one-answer HTTP server on 127.0.0.1 that counts the requests it gets.
class TinyHttpServer : public QTcpServer {
public:
    // Port 0 lets the system pick a free port, which url() reads back, so parallel runs do not
    // collide; the listen result is not checked, and a failure only shows later as an unanswered
    // check.
    explicit TinyHttpServer(QByteArray body) : body_(std::move(body)) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection at once, as one newConnection signal can stand for
            // several.
            while (QTcpSocket* s = nextPendingConnection()) {
                // A request is counted when its connection is accepted, before anything is read,
                // so a check that opens a connection but never sends still counts.
                ++requests;
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // The request is thrown away unread: every request gets the same answer,
                    // whatever its path or method.
                    s->readAll();
                    // Content-Length is taken from the body, so a body with multi-byte text still
                    // gives the byte count the client needs to know where the answer ends.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: "
                             "close\r\nContent-Length: " +
                             QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
                    // Closing after the write matches the announced Connection: close, so the
                    // client sees a complete, ended answer.
                    s->disconnectFromHost();
                });
            }
        });
    }
    // Only meaningful after the constructor has listened, as the port is read from the bound
    // server.
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/version.json").arg(serverPort()));
    }
    // Raised in the event loop, so it is only current after the test has waited for the checker to
    // finish.
    int requests = 0;

private:
    QByteArray body_;
};

/// Answers with a stream of blanks and no length, as a broken or hostile server might, and
/// counts what it hands to the connection until the client hangs up or the total is sent.
class FloodHttpServer : public QTcpServer {
public:
    // The answer has a header with no Content-Length, so the client can only see its end when the
    // connection closes; until then it keeps receiving blanks.
    explicit FloodHttpServer(qint64 total) : total_(total) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    // The flag is held by the server, not the socket, so only the first request of
                    // all connections gets the header and the stream; later connections get
                    // nothing.
                    if (!answering_) {
                        answering_ = true;
                        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                 "Connection: close\r\n\r\n");
                        // Starts the stream right after the header; bytesWritten then keeps it
                        // going.
                        feed(s);
                    }
                });
                // Each time the socket hands bytes to the system, room opens in its queue and
                // feed() tops it up again.
                connect(s, &QTcpSocket::bytesWritten, s, [this, s] { feed(s); });
                // Sockets are parented to the server, so deleting them on disconnect keeps a long
                // run from piling them up.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/version.json").arg(serverPort()));
    }
    qint64 sent = 0;

private:
    // Keeps at most 256 KiB queued: from an empty queue it writes four 64 KiB blocks (queued 0,
    // 64, 128, 192 KiB are all below the limit) and then waits for bytesWritten. sent counts bytes
    // handed to the socket, not bytes the client read, so once the client hangs up it bounds what
    // was delivered plus the socket buffers.
    void feed(QTcpSocket* s) {
        const QByteArray block(64 * 1024, ' ');
        while (sent < total_ && s->state() == QAbstractSocket::ConnectedState &&
               s->bytesToWrite() < 256 * 1024) {
            s->write(block);
            sent += block.size();
        }
        // The close comes only when the whole total has been written and the queue is empty, so a
        // client that reads everything sees the full stream before the end.
        if (sent >= total_ && s->bytesToWrite() == 0)
            s->disconnectFromHost();
    }
    // Upper bound on the bytes written over the whole stream.
    qint64 total_;
    // Set by the first request on any connection; see the readyRead handler.
    bool answering_ = false;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The Norwegian locale sets how dates and texts are formatted, so the expected grid texts
    // below, such as day.month.year dates, depend on it.
    void initTestCase() { AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    // Each deleted() in the chain marks the row added just before it; the builder adds orphans
    // under a deleted sub, a missing sub and a deleted main, none of which may show.
    void treeCaptionsOrderAndOrphans() {
        MainWindowFixture f;
        f.build()
            .main(101, QStringLiteral("  Main engine "))
            .main(20, QString())
            .main(102, QStringLiteral("Gone"))
            .deleted()
            .sub(QStringLiteral("101.2"), QStringLiteral(" Two"))
            .sub(QStringLiteral("101.10"), QStringLiteral("Ten"))
            .sub(QStringLiteral("101.1"), QStringLiteral("One"))
            .sub(QStringLiteral("101.1.5"), QStringLiteral("Deep"))
            .sub(QStringLiteral("101.3"), QStringLiteral("Deleted"))
            .deleted()
            .sub(QStringLiteral("101.3.1"), QStringLiteral("Under a deleted parent"))
            .sub(QStringLiteral("101.9.1"), QStringLiteral("Under a missing parent"))
            .sub(QStringLiteral("102.1"), QStringLiteral("Under a deleted main"));
        f.open();

        QTreeWidget* tree = f.tree();
        // Main items come in numeric order, 20 before 101; their caption is the number, two spaces
        // and the trimmed name, so an empty name leaves the number and two spaces.
        QCOMPARE(topCaptions(tree),
                 (QStringList{QStringLiteral("20  "), QStringLiteral("101  Main engine")}));
        QTreeWidgetItem* engine = tree->topLevelItem(1);
        // Sub items sort as text, so "101.10" lands before "101.2"; their caption is the number,
        // one space and the name untrimmed, which is why " Two" shows two spaces.
        QCOMPARE(captions(engine),
                 (QStringList{QStringLiteral("101.1 One"), QStringLiteral("101.10 Ten"),
                              QStringLiteral("101.2  Two")}));
        // 101.1.5 hangs under 101.1, the first child after sorting, while 101.3.1 and 101.9.1 are
        // left out with their deleted or missing parents.
        QCOMPARE(captions(engine->child(0)), QStringList{QStringLiteral("101.1.5 Deep")});
        // The tree keeps a number at Qt::UserRole + 3: 0 on the main item and 1 on its child.
        QCOMPARE(engine->data(0, Qt::UserRole + 3).toInt(), 0);
        QCOMPARE(engine->child(0)->data(0, Qt::UserRole + 3).toInt(), 1);
        // Opening selects no node and expands none, so the panes start empty until the user picks
        // a node.
        QVERIFY(tree->selectedItems().isEmpty());
        QVERIFY(!engine->isExpanded());

        // Setting the current item is enough for the model to follow; no separate click or signal
        // is needed.
        tree->setCurrentItem(tree->topLevelItem(0));
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("20"));
        QVERIFY(f.select(QStringLiteral("101.1.5")));
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("101.1.5"));
        // For a deep node, the main number is its first segment.
        QCOMPARE(f.model().GetSelectedMainNumber(), QStringLiteral("101"));

        // Expand all opens the selected node and everything below it, and nothing else.
        QVERIFY(f.select(QStringLiteral("101")));
        // Only the selected node and its descendants change; the order select-then-run matters, as
        // with nothing selected the command does nothing.
        f.window->runCommand(CommandId::ExpandAll);
        QVERIFY(engine->isExpanded() && engine->child(0)->isExpanded());
        f.window->runCommand(CommandId::CollapseAll);
        QVERIFY(!engine->isExpanded() && !engine->child(0)->isExpanded());
    }

    void emptyRegisterGivesAnEmptyTree() {
        MainWindowFixture f;
        f.open();
        QCOMPARE(f.tree()->topLevelItemCount(), 0);
        // With an empty register nothing is selected, so the command has no node to expand and
        // must neither fail nor select one.
        f.window->runCommand(CommandId::ExpandAll); // nothing selected: nothing happens
        QCOMPARE(f.model().GetSelectedComponentNumber(), QString());
    }

    void selectingANodeFillsTheFourPanes() {
        MainWindowFixture f;
        // The leading zero in ".01" is kept as written; the tree, the panes and the search use the
        // number as text.
        const QString turbo = QStringLiteral("101.01");
        test::RegisterBuilder build = f.build();
        // Only the main component gets a counter; the sub component reads its running hours, 1000,
        // from its main. The jobs cover every status colour, a deleted job that must not show, and
        // a job on the main that must not show under the sub.
        build.main(101, QStringLiteral("Main engine"))
            .sub(turbo, QStringLiteral("Turbocharger"))
            .counter(QStringLiteral("101"), 1000)
            .specification(turbo, QStringLiteral("SN-1"), QStringLiteral("ABB"),
                           QStringLiteral("Two\nlines"), true)
            .dateJob(turbo, QStringLiteral("Due today"), QDate(2026, 12, 13), 1)
            .type(1)
            .dateJob(turbo, QStringLiteral("In 30 days"), QDate(2027, 1, 12), 6)
            .type(2)
            .description(QStringLiteral("Check it"))
            .dateJob(turbo, QStringLiteral("In 31 days"), QDate(2027, 1, 13), 2,
                     QStringLiteral("Years"))
            .hourJob(turbo, QStringLiteral("Hours 1720"), 1720, 500)
            .type(4)
            .hourJob(turbo, QStringLiteral("Hours 1721"), 1721, 500)
            .type(4)
            // A running-hour job due at 0 that also holds date fields.
            .hourJob(turbo, QStringLiteral("RH job due at 0"), 0, 500)
            .type(4)
            .set(QStringLiteral("ForfDato"), QStringLiteral("2027-06-01"))
            .set(QStringLiteral("IntrvDato"), 3)
            .set(QStringLiteral("AarMnd"), QStringLiteral("Days"))
            .job(turbo, QStringLiteral("Deleted job"))
            .deleted()
            .job(QStringLiteral("101"), QStringLiteral("On the main component"));
        // Four history rows: an unscheduled event with no job, whose hours come from GTUtfoert, a
        // deleted row with no text and a log item on the same date, and a signed-out job.
        build
            .history(turbo, QDate(2026, 11, 1), QStringLiteral("Signed out"), QStringLiteral("JH"),
                     1)
            .history(turbo, QDate(2026, 11, 20), QStringLiteral("Pump leaked"),
                     QStringLiteral("OK"))
            .set(QStringLiteral("GTUtfoert"), 950)
            .history(turbo, QDate(2026, 11, 5), QString(), QStringLiteral("AB"), 2)
            .deleted()
            .history(turbo, QDate(2026, 11, 5), QStringLiteral("Deleted job 'x'"),
                     QStringLiteral("AB"), 2)
            .logItem();
        // The ids of the supplier and the category are needed to link the spare part to them by
        // field.
        const qint64 supplier = build.supplier(QStringLiteral("Nordic Marine")).id();
        const qint64 filters = build.spareCategory(QStringLiteral("Filters")).id();
        build.spare(turbo, QStringLiteral("Filter"))
            .set(QStringLiteral("SerieNr"), QStringLiteral("P1"))
            .set(QStringLiteral("Fabrikat"), QStringLiteral("MANN"))
            .set(QStringLiteral("KFSikkerhet"), 1)
            .set(QStringLiteral("SupplierId"), supplier)
            .set(QStringLiteral("SparesCategoryId"), filters)
            .description(QStringLiteral("Keep dry"))
            .spare(turbo, QStringLiteral("Gasket"))
            .set(QStringLiteral("SparesCategoryId"), 7) // a category that is not in the list
            .spare(turbo, QStringLiteral("Old part"))
            .deleted();
        // The window must be shown so visibility checks on the detail panels mean something.
        f.open();
        f.window->show();
        // Selecting the sub fills all four panes from the database in one go.
        QVERIFY(f.select(QStringLiteral("101.01")));

        QCOMPARE(f.window->findChild<QLabel*>(QStringLiteral("TidewellSerialLbl"))->text(),
                 QStringLiteral("SN-1"));
        QCOMPARE(f.window->findChild<QLabel*>(QStringLiteral("TidewellMakeLbl"))->text(),
                 QStringLiteral("ABB"));
        QCOMPARE(
            f.window->findChild<QLabel*>(QStringLiteral("TidewellCriticalForSafetyLbl"))->text(),
            QStringLiteral("Yes"));
        QCOMPARE(f.window->findChild<QLabel*>(QStringLiteral("TidewellMiscInfo"))->text(),
                 QStringLiteral("Two\nlines"));
        QCOMPARE(f.model().currentRunningHours(), std::optional<qint64>(1000));

        // Six rows: the deleted job and the job on the main component are left out. Rows keep the
        // order the jobs were added, and a running-hour job that holds date fields shows them as a
        // date job.
        RowGrid* jobs = f.grid("JobsAdvStringGrid");
        QCOMPARE(jobs->rowCount(), 6);
        // Columns are job type, name, status, due date, due hours and interval; a date job shows
        // "-" for hours and its interval with its unit.
        QCOMPARE(rowTexts(jobs, 0),
                 (QStringList{"Kla", "Due today", "", "13.12.2026", "-", "1 mnds"}));
        QCOMPARE(rowTexts(jobs, 2),
                 (QStringList{"", "In 31 days", "", "13.01.2027", "-", "2 years"}));
        QCOMPARE(rowTexts(jobs, 3), (QStringList{"Kon", "Hours 1720", "", "-", "1720", "500"}));
        QCOMPARE(rowTexts(jobs, 5),
                 (QStringList{"Kon", "RH job due at 0", "", "01.06.2027", "-", "3 days"}));
        // Status codes set at Qt::UserRole. With the counter at 1000, the job due at 1720 hours
        // has 720 left and is amber while 1721 has 721 left and is green; in days, 30 ahead is
        // amber and 31 is green. A job due at 0 hours is red.
        const int expected[] = {2, 1, 0, 1, 0, 2}; // red, amber, green, amber, green, red
        for (int r = 0; r < 6; ++r)
            QCOMPARE(jobs->cell(r, 2, Qt::UserRole).toInt(), expected[r]);
        // The first row is current after filling, so its details show, and an empty description
        // shows the placeholder.
        QVERIFY(!f.window->findChild<QWidget*>(QStringLiteral("JobDetailsPanel"))->isHidden());
        QCOMPARE(f.window->findChild<QLabel*>(QStringLiteral("JobNameDetailLbl"))->text(),
                 QStringLiteral("Due today"));
        QCOMPARE(f.window->findChild<QPlainTextEdit*>(QStringLiteral("JobDescriptionMemo"))
                     ->toPlainText(),
                 QStringLiteral("[No job description added yet]"));
        // Selecting another row updates the memo at once, without further events.
        jobs->selectId(jobs->ids()[1]);
        QCOMPARE(f.window->findChild<QPlainTextEdit*>(QStringLiteral("JobDescriptionMemo"))
                     ->toPlainText(),
                 QStringLiteral("Check it"));

        // Newest date first; on equal dates the row added later comes first, so the log item sits
        // above the deleted row.
        RowGrid* history = f.grid("HistoryAdvStringGrid");
        QCOMPARE(history->rowCount(), 4);
        // The unscheduled event has no job, so its type and name columns show "SRP" and a fixed
        // text, and it is drawn in the lighter grey.
        QCOMPARE(rowTexts(history, 0), (QStringList{"Pump leaked", "OK", "20.11.2026", "950", "SRP",
                                                    "Unscheduled event (service report)"}));
        QCOMPARE(foreground(history, 0, 0), QColor(0xA7, 0xA7, 0xA7));
        // A log item points to the second job, so its type and name come from that job; it is
        // lighter grey but not struck out.
        QCOMPARE(rowTexts(history, 1),
                 (QStringList{"Deleted job 'x'", "AB", "05.11.2026", "-", "Ser", "In 30 days"}));
        QCOMPARE(foreground(history, 1, 5), QColor(0xA7, 0xA7, 0xA7));
        QVERIFY(!struckOut(history, 1, 0));
        // The deleted row is drawn in the darker grey and struck out.
        QCOMPARE(foreground(history, 2, 0), QColor(0x80, 0x80, 0x80));
        QVERIFY(struckOut(history, 2, 3));
        QCOMPARE(rowTexts(history, 3),
                 (QStringList{"Signed out", "JH", "01.11.2026", "-", "Kla", "Due today"}));
        QVERIFY(!struckOut(history, 3, 0));
        // The history details follow the first row, which is current after filling.
        QCOMPARE(f.window->findChild<QLabel*>(QStringLiteral("JobNameDetailsLbl"))->text(),
                 QStringLiteral("Unscheduled event (service report)"));
        // The deleted row has no text, so the details show the placeholder rather than an empty
        // memo.
        history->selectId(history->ids()[2]);
        QCOMPARE(
            f.window->findChild<QPlainTextEdit*>(QStringLiteral("WhatWasDoneHistoryDetailsMemo"))
                ->toPlainText(),
            QStringLiteral("[No info found about what was done]"));

        // Two rows: the deleted part is left out. A category id with no category leaves the cell
        // empty rather than failing, and the last column turns KFSikkerhet into "Yes" or "No".
        RowGrid* spares = f.grid("SparesAdvStringGrid");
        QCOMPARE(spares->rowCount(), 2);
        QCOMPARE(rowTexts(spares, 0), (QStringList{"Filter", "P1", "Filters", "MANN", "Yes"}));
        QCOMPARE(rowTexts(spares, 1), (QStringList{"Gasket", "", "", "", "No"}));
        QCOMPARE(
            f.window->findChild<QLabel*>(QStringLiteral("SparePartSupplierDetailsLbl"))->text(),
            QStringLiteral("Nordic Marine"));
        // A part without a supplier shows the placeholder in the supplier label.
        spares->selectId(spares->ids()[1]);
        QCOMPARE(
            f.window->findChild<QLabel*>(QStringLiteral("SparePartSupplierDetailsLbl"))->text(),
            QStringLiteral("[No supplier info added yet]"));
        QCOMPARE(
            f.window->findChild<QPlainTextEdit*>(QStringLiteral("SparePartsMiscInfoDetailsMemo"))
                ->toPlainText(),
            QStringLiteral("[No misc. info added yet]"));

        // The main component shows only its own rows; without specification the labels are empty.
        QVERIFY(f.select(QStringLiteral("101")));
        // Only jobs on the main component itself; rows of its subs are not added up.
        QCOMPARE(jobs->rowCount(), 1);
        QCOMPARE(rowTexts(jobs, 0)[1], QStringLiteral("On the main component"));
        // An empty grid keeps one blank row, so rowCount is 1 while hasRows is false; nothing is
        // selected and the detail panel hides.
        QVERIFY(!history->hasRows());
        QCOMPARE(history->rowCount(), 1);
        QVERIFY(!history->selectionModel()->hasSelection());
        QVERIFY(f.window->findChild<QWidget*>(QStringLiteral("HistoryItemDetailsPnl"))->isHidden());
        QCOMPARE(f.window->findChild<QLabel*>(QStringLiteral("TidewellSerialLbl"))->text(),
                 QString());

        // Runs only when the variable is set, so ordinary runs write no files; the saved picture
        // is the jobs tab of the sub component.
        if (const QByteArray dir = qgetenv("TIDEWELL_SCREENSHOT_DIR"); !dir.isEmpty()) {
            f.select(QStringLiteral("101.01"));
            f.window->findChild<QTabWidget*>(QStringLiteral("pcMaintenanceTabs"))
                ->setCurrentIndex(1);
            f.window->resize(1200, 700);
            f.window->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/main-window.png"));
        }
    }

    // The tab index and the order of the bar names must match: tab i shows bar i and hides the
    // other three.
    void tabChangeShowsItsButtonBar() {
        MainWindowFixture f;
        f.open();
        f.window->show();
        auto* pager = f.window->findChild<QTabWidget*>(QStringLiteral("pcMaintenanceTabs"));
        const char* bars[] = {"SpecificationsButtonsShader", "JobsButtonsShader",
                              "SparePartsButtonsShader", "HistoryButtonsShader"};
        for (int tab = 0; tab < 4; ++tab) {
            pager->setCurrentIndex(tab);
            for (int b = 0; b < 4; ++b)
                QCOMPARE(f.window->findChild<QWidget*>(QLatin1String(bars[b]))->isVisible(),
                         b == tab);
        }
    }

    // The user added here is refused the delete, so the first run checks the refusal. The siblings
    // 101.1 and 101.10 share the text "101.1", so a plain prefix match would delete both.
    void deletingASubComponentLeavesItsSiblingsAlone() {
        MainWindowFixture f;
        test::RegisterBuilder build = f.build();
        build.main(101, QStringLiteral("Main engine"));
        for (const char* n : {"101.1", "101.1.1", "101.10"})
            build.sub(QLatin1String(n), QStringLiteral("x"));
        for (const char* n : {"101.1", "101.1.1", "101.10"}) {
            build.job(QLatin1String(n), QStringLiteral("j"))
                .spare(QLatin1String(n), QStringLiteral("s"))
                .counter(QLatin1String(n), 1)
                .specification(QLatin1String(n))
                .history(QLatin1String(n), QDate(), QString(), QString(), 1);
        }
        // A user with only the right numbered 4, which the refusal below shows is not enough for
        // this command.
        const qint64 kari = f.addUser(QStringLiteral("Kari"), {4});
        f.open(kari);

        QVERIFY(f.select(QStringLiteral("101.1")));
        f.window->runCommand(CommandId::DeleteComponent);
        QCOMPARE(f.prompter.texts(), QStringList{test::expected::refusal});
        QCOMPARE(count(*f.db, QStringLiteral("SELECT count(*) FROM UnderComp WHERE IsDeleted = 1")),
                 0);

        // Switches to user "1"; the store lives only to the end of this statement, so LoadUser
        // must not keep a reference to it.
        f.settings->LoadUser(QStringLiteral("1"), *std::make_unique<UserStore>(*f.db));
        // Answering No must leave the database as it was.
        f.prompter.answers = {Prompter::Answer::No};
        f.window->runCommand(CommandId::DeleteComponent);
        QCOMPARE(count(*f.db, QStringLiteral("SELECT count(*) FROM UnderComp WHERE IsDeleted = 1")),
                 0);

        // On Yes the component and its subtree go: specifications, spares and counters are removed
        // as rows, while subs, jobs and history are only marked deleted.
        f.prompter.answers = {Prompter::Answer::Yes};
        f.window->runCommand(CommandId::DeleteComponent);
        const auto& question = f.prompter.asked.back();
        QCOMPARE(question.text, test::expected::deleteComponent(QStringLiteral("101.1 x")));
        QCOMPARE(question.caption, QStringLiteral("Question"));
        // The question defaults to No, so pressing Enter does not delete.
        QCOMPARE(question.buttons, Prompter::Buttons::YesNoDefaultNo);
        QCOMPARE(
            f.db->scalar(QStringLiteral("SELECT group_concat(UnderKompNr) FROM Spesifikasjoner"))
                .toString(),
            QStringLiteral("101.10"));
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT group_concat(UnderCompN) FROM ResDeler"))
                     .toString(),
                 QStringLiteral("101.10"));
        QCOMPARE(
            f.db->scalar(QStringLiteral("SELECT group_concat(CompNr) FROM Gangtimer")).toString(),
            QStringLiteral("101.10"));
        QCOMPARE(
            f.db->scalar(QStringLiteral(
                             "SELECT group_concat(UnderKompNr) FROM UnderComp WHERE IsDeleted = 1"))
                .toString(),
            QStringLiteral("101.1,101.1.1"));
        QCOMPARE(
            f.db->scalar(QStringLiteral(
                             "SELECT group_concat(UNDERCOMPN) FROM Jobber WHERE IsDeleted = 0"))
                .toString(),
            QStringLiteral("101.10"));
        QCOMPARE(
            f.db->scalar(QStringLiteral(
                             "SELECT group_concat(UNDERCOMPN) FROM Historikk WHERE IsDeleted = 0"))
                .toString(),
            QStringLiteral("101.10"));
        // The tree is rebuilt after the delete and shows the sibling alone.
        QCOMPARE(captions(f.tree()->topLevelItem(0)), QStringList{QStringLiteral("101.10 x")});
    }

    // Main 101 and main 1010 share the text "101", so the second delete also checks that 1010
    // keeps its rows.
    void deletingAMainComponentIsAllOrNothing() {
        MainWindowFixture f;
        f.build()
            .main(101, QStringLiteral("Main engine"))
            .main(1010, QStringLiteral("Other"))
            .sub(QStringLiteral("101.1"), QStringLiteral("x"));
        for (const char* n : {"101", "101.1", "1010"}) {
            f.build()
                .spare(QLatin1String(n), QStringLiteral("s"))
                .history(QLatin1String(n), QDate(), QString(), QString(), 1);
        }
        // The trigger makes any update of history fail, which happens in the middle of the delete;
        // the checks then show that the parts already done were taken back.
        f.db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON Historikk BEGIN SELECT "
                                  "RAISE(ABORT, 'disk on fire'); END"));
        f.open();
        QVERIFY(f.select(QStringLiteral("101")));
        f.prompter.answers = {Prompter::Answer::Yes};
        f.window->runCommand(CommandId::DeleteComponent);
        // The error names the database's own message at its end.
        QCOMPARE(f.prompter.asked.back().caption, QStringLiteral("Error"));
        QVERIFY(f.prompter.asked.back().text.startsWith(QStringLiteral(
            "Deleting the component failed. Please contact the software vendor at ")));
        QVERIFY(
            f.prompter.asked.back().text.endsWith(QStringLiteral("Error message: disk on fire")));
        // All three spare parts are still there: the spare rows removed before the failing update
        // came back.
        QCOMPARE(count(*f.db, QStringLiteral("SELECT count(*) FROM ResDeler")), 3);
        QCOMPARE(count(*f.db, QStringLiteral("SELECT count(*) FROM HovedComp WHERE IsDeleted = 1")),
                 0);
        QCOMPARE(f.tree()->topLevelItemCount(), 2);

        // Without the trigger the same delete succeeds: rows of 101 and 101.1 go, those of 1010
        // stay.
        f.db->exec(QStringLiteral("DROP TRIGGER fail"));
        f.prompter.answers = {Prompter::Answer::Yes};
        f.window->runCommand(CommandId::DeleteComponent);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT group_concat(UnderCompN) FROM ResDeler"))
                     .toString(),
                 QStringLiteral("1010"));
        QCOMPARE(f.db->scalar(QStringLiteral(
                                  "SELECT group_concat(CompNr) FROM HovedComp WHERE IsDeleted = 1"))
                     .toString(),
                 QStringLiteral("101"));
        QCOMPARE(count(*f.db, QStringLiteral("SELECT count(*) FROM UnderComp WHERE IsDeleted = 1")),
                 1);
        QCOMPARE(
            f.db->scalar(QStringLiteral(
                             "SELECT group_concat(UNDERCOMPN) FROM Historikk WHERE IsDeleted = 1"))
                .toString(),
            QStringLiteral("101,101.1"));
        QCOMPARE(topCaptions(f.tree()), QStringList{QStringLiteral("1010  Other")});
    }

    // The first job has one spare-consumption row; the history row on the main points at the first
    // job, so deleting it shows how history follows its job.
    void deletingJobsWritesTheLogAndEmptiesTheGrid() {
        MainWindowFixture f;
        f.build()
            .main(101, QStringLiteral("Main engine"))
            .dateJob(QStringLiteral("101"), QStringLiteral("Change filter"), QDate(2027, 1, 1))
            .jobSpare(1, 5, 2)
            .dateJob(QStringLiteral("101"), QStringLiteral("Inspect"), QDate(2027, 1, 1))
            .history(QStringLiteral("101"), QDate(2026, 10, 1), QStringLiteral("done"), QString(),
                     1);
        const qint64 ola = f.addUser(QStringLiteral("Ola"), {4});
        f.open(ola);
        f.window->show();
        QVERIFY(f.select(QStringLiteral("101")));
        RowGrid* jobs = f.grid("JobsAdvStringGrid");

        // The queued Yes answers the warning about history; the button and the command take the
        // same path.
        f.prompter.answers = {Prompter::Answer::Yes};
        f.window->findChild<QPushButton*>(QStringLiteral("MSysDeleteJobBtn"))->click();
        QCOMPARE(f.prompter.asked[0].text,
                 QStringLiteral(
                     "Deleting this job will have affects on history assosiated with the job! "
                     "Are you sure you want to delete this job?"));
        // The job is marked, its spare consumption is removed as rows, and its history is marked
        // deleted.
        QCOMPARE(count(*f.db, QStringLiteral("SELECT IsDeleted FROM Jobber WHERE ID = 1")), 1);
        QCOMPARE(count(*f.db, QStringLiteral("SELECT count(*) FROM JobSpareConsume")), 0);
        QCOMPARE(count(*f.db,
                       QStringLiteral("SELECT IsDeleted FROM Historikk WHERE InfoHBleG = 'done'")),
                 1);
        // A log entry is added to history for the delete: it points to the job, holds the user's
        // initials and today's date, is marked a log item and not deleted, and leaves the forecast
        // fields NULL.
        QSqlQuery log =
            f.db->query(QStringLiteral("SELECT JobbID, UNDERCOMPN, HvemGJ, DatoUFRT, IsLogItem, "
                                       "IsDeleted, CompNr, ForvDtoUtf, ForvGtUtf "
                                       "FROM Historikk WHERE InfoHBleG = ?"),
                        {QStringLiteral("Deleted job 'Change filter'")});
        QVERIFY(log.next());
        QCOMPARE(log.value(0).toInt(), 1);
        QCOMPARE(log.value(1).toString(), QStringLiteral("101"));
        QCOMPARE(log.value(2).toString(), QStringLiteral("OL"));
        QCOMPARE(log.value(3).toString(), QStringLiteral("2026-12-13"));
        QCOMPARE(log.value(4).toInt(), 1);
        QCOMPARE(log.value(5).toInt(), 0);
        QCOMPARE(log.value(6).toInt(), 101);
        QVERIFY(log.value(7).isNull() && log.value(8).isNull());
        // The grid drops the deleted job, and history shows two rows: the new log entry first and
        // the old row, now deleted.
        QCOMPARE(jobs->rowCount(), 1);
        QCOMPARE(rowTexts(jobs, 0)[1], QStringLiteral("Inspect"));
        RowGrid* history = f.grid("HistoryAdvStringGrid");
        QCOMPARE(history->rowCount(), 2);
        QCOMPARE(rowTexts(history, 0)[0], QStringLiteral("Deleted job 'Change filter'"));

        // A failing log entry takes the whole delete back.
        f.db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON Historikk BEGIN SELECT "
                                  "RAISE(ABORT, 'no room'); END"));
        f.prompter.answers = {Prompter::Answer::Yes};
        f.window->runCommand(CommandId::DeleteJob);
        QVERIFY(f.prompter.asked.back().text.startsWith(
            QStringLiteral("Deleting the job failed. Please contact the software vendor at ")));
        QCOMPARE(count(*f.db, QStringLiteral("SELECT IsDeleted FROM Jobber WHERE ID = 2")), 0);
        // After the failure the grid still holds the job and shows it as a real row.
        QCOMPARE(jobs->rowCount(), 1);
        QVERIFY(jobs->hasRows());
        f.db->exec(QStringLiteral("DROP TRIGGER fail"));

        // The last job goes, leaving the empty grid's blank row and a hidden detail panel; a
        // further delete finds no job and asks the user to select one.
        f.prompter.answers = {Prompter::Answer::Yes};
        f.window->runCommand(CommandId::DeleteJob);
        QVERIFY(!jobs->hasRows());
        QCOMPARE(jobs->rowCount(), 1);
        QVERIFY(f.window->findChild<QWidget*>(QStringLiteral("JobDetailsPanel"))->isHidden());
        f.window->runCommand(CommandId::DeleteJob);
        QCOMPARE(f.prompter.asked.back().text, QStringLiteral("Please select a job to delete!"));
    }

    void deletingASparePart() {
        MainWindowFixture f;
        f.build()
            .main(101, QStringLiteral("Main engine"))
            .spare(QStringLiteral("101"), QStringLiteral("Filter"));
        // A user with no rights at all is refused before any question.
        const qint64 noRights = f.addUser(QStringLiteral("Per"), {});
        f.open(noRights);
        f.window->show();
        QVERIFY(f.select(QStringLiteral("101")));
        f.window->runCommand(CommandId::DeleteSparePart);
        QCOMPARE(f.prompter.texts(), QStringList{test::expected::refusal});

        f.settings->LoadUser(QStringLiteral("1"), *std::make_unique<UserStore>(*f.db));
        // Two answers for two runs: the first run consumes No and deletes nothing, the second
        // consumes Yes.
        f.prompter.answers = {Prompter::Answer::No, Prompter::Answer::Yes};
        f.window->runCommand(CommandId::DeleteSparePart);
        QCOMPARE(count(*f.db, QStringLiteral("SELECT IsDeleted FROM ResDeler")), 0);
        f.window->runCommand(CommandId::DeleteSparePart);
        QCOMPARE(f.prompter.asked.back().text,
                 QStringLiteral("Are you sure you want to delete this spare part?"));
        QCOMPARE(count(*f.db, QStringLiteral("SELECT IsDeleted FROM ResDeler")), 1);
        // With no spare left the grid has only its blank row and the detail panel hides; the next
        // delete has nothing selected.
        QVERIFY(!f.grid("SparesAdvStringGrid")->hasRows());
        QVERIFY(f.window->findChild<QWidget*>(QStringLiteral("SparePartsDetailsPnl"))->isHidden());
        f.window->runCommand(CommandId::DeleteSparePart);
        QCOMPARE(f.prompter.asked.back().text,
                 QStringLiteral("Please select a spare part to delete!"));
    }

    void aLongHistoryIsReadAsTheGridScrolls() {
        MainWindowFixture f;
        f.build()
            .main(101, QStringLiteral("Main engine"))
            .job(QStringLiteral("101"), QStringLiteral("Change filter"));
        // By hand, as 700 rows are quicker written in one statement than in 700. Dates repeat,
        // so that ids decide between rows; some log items, some deleted.
        f.db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
            "INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, InfoHBleG, IsLogItem, "
            "IsDeleted) SELECT 101, '101', 1, date('2020-01-01', '+' || (i % 97) || ' days'), "
            "'Done ' || i, i % 11 = 0, i % 13 = 0 FROM n"));
        f.open();
        f.window->show();
        QVERIFY(f.select(QStringLiteral("101")));
        // Tab 3 is history; processing events lets the grid read its first page.
        f.window->findChild<QTabWidget*>(QStringLiteral("pcMaintenanceTabs"))->setCurrentIndex(3);
        QCoreApplication::processEvents();
        RowGrid* history = f.grid("HistoryAdvStringGrid");
        // The pane model read straight from the database gives the full list in the grid's order,
        // to compare against.
        const std::vector<HistoryRowView> all = DetailPanes(*f.db).history(QStringLiteral("101"));
        QCOMPARE(all.size(), size_t(700));

        // The first page is shown; scrolling to its end reads the next.
        const int first = history->rows()->dataRows();
        QVERIFY(first > 0 && first < 700);
        QVERIFY(history->rows()->canFetchMore());
        history->scrollToBottom();
        QVERIFY(history->rows()->dataRows() > first);

        // A search hit far down is read up to and selected, with its details.
        f.model().GoToSearchHit(QStringLiteral("101"), QString::number(all[650].id),
                                SearchKind::History);
        QCOMPARE(history->currentRow(), 650);
        QCOMPARE(history->currentId(), all[650].id);
        QCOMPARE(
            f.window->findChild<QPlainTextEdit*>(QStringLiteral("WhatWasDoneHistoryDetailsMemo"))
                ->toPlainText(),
            all[650].whatWasDone);

        // Read to the end: every row once, in the history's order, each in its style.
        history->rows()->fetchAll();
        QVERIFY(!history->rows()->canFetchMore());
        QCOMPARE(history->rowCount(), 700);
        for (int r = 0; r < 700; ++r) {
            const HistoryRowView& row = all[static_cast<size_t>(r)];
            QCOMPARE(history->ids()[static_cast<size_t>(r)], row.id);
            QCOMPARE(rowTexts(history, r),
                     (QStringList{row.whatWasDone, row.completedBy, row.dateCompleted,
                                  row.hoursCompleted, row.jobType, row.jobName}));
            // A grey row is lighter grey and never struck out, even when deleted; a deleted row
            // that is not grey is darker grey and struck; other rows set no colour.
            const QColor expected = row.grey      ? QColor(0xA7, 0xA7, 0xA7)
                                    : row.deleted ? QColor(0x80, 0x80, 0x80)
                                                  : QBrush().color(); // none set
            QCOMPARE(foreground(history, r, 0), expected);
            QCOMPARE(struckOut(history, r, 5), row.deleted && !row.grey);
        }
    }

    void goToSearchHitSelectsNodeTabAndRow() {
        MainWindowFixture f;
        f.build()
            .main(101, QStringLiteral("Main engine"))
            .sub(QStringLiteral("101.01"), QStringLiteral("Turbo"));
        for (int i = 0; i < 3; ++i)
            f.build().spare(QStringLiteral("101.01"), QStringLiteral("Part %1").arg(i));
        f.open();
        f.window->show();
        // The id is given with spaces around it and is still found; parts added to a fresh
        // database have the ids 1 to 3, so id 3 is row 2.
        f.model().GoToSearchHit(QStringLiteral("101.01"), QStringLiteral(" 3 "),
                                SearchKind::SpareParts);
        auto* pager = f.window->findChild<QTabWidget*>(QStringLiteral("pcMaintenanceTabs"));
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("101.01"));
        // The hit selects the node, switches to the spare-parts tab and makes the matching row
        // current, with its details.
        QCOMPARE(pager->currentIndex(), 2);
        QCOMPARE(f.grid("SparesAdvStringGrid")->currentRow(), 2);
        QCOMPARE(
            f.window->findChild<QPlainTextEdit*>(QStringLiteral("SparePartsMiscInfoDetailsMemo"))
                ->toPlainText(),
            QStringLiteral("[No misc. info added yet]"));
        // A specification hit switches to tab 0 on the given node; no specification with that id
        // needs to exist.
        f.model().GoToSearchHit(QStringLiteral("101"), QStringLiteral("9"),
                                SearchKind::Specifications);
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("101"));
        QCOMPARE(pager->currentIndex(), 0);
    }

    void everyCommandIsAvailableAndShortcutsAreUnique() {
        MainWindowFixture f;
        f.open();
        // Every command of the table is there once, by its own name, and reachable.
        QSet<QString> names;
        // Walks every command id below Count: each needs a name not used before, must be
        // available, must have at least one control and a caption.
        for (int i = 0; i < static_cast<int>(CommandId::Count); ++i) {
            const auto id = static_cast<CommandId>(i);
            const QString name = f.window->commandName(id);
            QVERIFY2(!name.isEmpty(), qPrintable(QString::number(i)));
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            QVERIFY2(f.window->isCommandAvailable(id), qPrintable(name));
            QVERIFY2(f.window->controlCount(id) > 0, qPrintable(name));
            QVERIFY2(!f.window->commandCaption(id).isEmpty(), qPrintable(name));
        }
        // The menu items and buttons carry the table's captions, or their own shorter wording.
        const std::pair<const char*, const char*> shown[] = {
            {"Newmaincomponent1", "New main component"},
            {"Addmaincomponent1", "Add main component"},
            {"Editcomponent1", "Edit component"},
            {"Repports1", "Repports\tCtrl+R"},
            {"CreateBackupMenuItem", "Create backup.."},
            {"Theprogram1", "The program"}};
        // Menu items may carry their own text, including a shortcut written into the text, which
        // does not make it a key shortcut.
        for (const auto& [item, text] : shown) {
            QAction* a = f.window->findChild<QAction*>(QLatin1String(item));
            QVERIFY2(a, item);
            QCOMPARE(a->text(), QString::fromUtf8(text));
        }
        const std::pair<const char*, const char*> buttons[] = {
            {"MSysJobHistory", "Job analyze"}, {"MSysMoreInfoHistoryBtn", "More info"},
            {"EditComponentBtn", "Edit"},      {"ExpiredJobsBtn", "Find"},
            {"ReportsBtn", "Reports"},         {"AdvGlassButton1", "Task list"}};
        // Buttons may use shorter wording than the command's caption.
        for (const auto& [name, text] : buttons)
            QCOMPARE(f.window->findChild<QPushButton*>(QLatin1String(name))->text(),
                     QString::fromUtf8(text));
        // Reports carries "Ctrl+R" only in its text; the key itself belongs to RestoreBackup, and
        // Reports has no shortcut.
        QCOMPARE(f.window->command(CommandId::AddMainComponent)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_M));
        QVERIFY(f.window->findChild<QPushButton*>(QStringLiteral("ReportsBtn"))->isEnabled());
        QVERIFY(f.window->findChild<QPushButton*>(QStringLiteral("MSysDeleteJobBtn"))->isEnabled());
        QVERIFY(f.window->findChild<QPushButton*>(QStringLiteral("AdvGlassButton1"))->isHidden());
        QCOMPARE(f.window->command(CommandId::RestoreBackup)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_R));
        QVERIFY(f.window->command(CommandId::Reports)->shortcut().isEmpty());
        // Each shortcut may belong to one action only; on a clash the message names both actions.
        QHash<QKeySequence, QString> seen;
        for (QAction* a : f.window->findChildren<QAction*>()) {
            if (a->shortcut().isEmpty())
                continue;
            QVERIFY2(!seen.contains(a->shortcut()),
                     qPrintable(a->objectName() + " and " + seen.value(a->shortcut())));
            seen.insert(a->shortcut(), a->objectName());
        }
        // With an empty register the search must run without asking anything.
        f.window->runCommand(CommandId::SearchExpiredJobs);
        QVERIFY(f.prompter.asked.empty());
    }

    // Commands not in this map must report no right, and are skipped when checking refusals.
    void theCommandTableChecksEachRightBeforeTheCommandRuns() {
        // The right each command needs, as the user editor names them; every other command is
        // open to every user.
        const std::map<CommandId, Right> needs = {
            {CommandId::CreateBackup, Right::CreateBackup},
            {CommandId::RestoreBackup, Right::RestoreBackup},
            {CommandId::SendData, Right::SendData},
            {CommandId::AddMainComponent, Right::EditComponents},
            {CommandId::AddSubComponent, Right::EditComponents},
            {CommandId::EditComponent, Right::EditComponents},
            {CommandId::DeleteComponent, Right::EditComponents},
            {CommandId::DuplicateComponentTree, Right::EditComponents},
            {CommandId::ImportClassificationComponents, Right::EditComponents},
            {CommandId::EditSpecification, Right::EditSpecification},
            {CommandId::NewUnscheduledEvent, Right::AddUnscheduledEvent},
            {CommandId::SignOutJob, Right::SignOutJob},
            {CommandId::UserAdmin, Right::ChangeUserRights},
            {CommandId::AddJob, Right::EditJobs},
            {CommandId::CopyJob, Right::EditJobs},
            {CommandId::EditJob, Right::EditJobs},
            {CommandId::DeleteJob, Right::EditJobs},
            {CommandId::PostponeJob, Right::PostponeJob},
            {CommandId::AddSparePart, Right::EditSpareParts},
            {CommandId::EditSparePart, Right::EditSpareParts},
            {CommandId::DeleteSparePart, Right::EditSpareParts}};
        MainWindowFixture f;
        test::RegisterBuilder(*f.db)
            .main(101, QStringLiteral("Main engine"))
            .sub(QStringLiteral("101.01"), QStringLiteral("Turbo"))
            .dateJob(QStringLiteral("101.01"), QStringLiteral("Change oil"), QDate(2027, 1, 1))
            .signedOut(QDate(2026, 12, 1), QStringLiteral("Oil changed"))
            .spare(QStringLiteral("101.01"), QStringLiteral("Filter"));
        // Kari holds every right but the one asked for, so that only that right can refuse.
        const qint64 kari = f.addUser(QStringLiteral("Kari"), {});
        f.open(kari);
        // Rewrites the user's rights from scratch, rights 1 up to kRightCount, leaving out the
        // withheld one, and reloads the user so the window sees the new set; the Right values are
        // used as the RightsID numbers.
        const auto grantAllBut = [&](std::optional<Right> withheld) {
            f.db->exec(QStringLiteral("DELETE FROM UserRights WHERE UserID = ?"), {kari});
            for (int r = 1; r <= kRightCount; ++r)
                if (!withheld || r != static_cast<int>(*withheld))
                    f.db->exec(
                        QStringLiteral("INSERT INTO UserRights (UserID, RightsID) VALUES (?, ?)"),
                        {kari, r});
            UserStore users(*f.db);
            f.settings->ReloadUser(users);
        };
        QVERIFY(f.select(QStringLiteral("101.01")));
        // Counts of live jobs, live spares, live subs and all history rows joined by "/", so one
        // compare checks that none of the refused commands changed anything.
        const QString counts =
            QStringLiteral("SELECT (SELECT count(*) FROM Jobber WHERE IsDeleted = 0) || '/' || "
                           "(SELECT count(*) FROM ResDeler WHERE IsDeleted = 0) || '/' || "
                           "(SELECT count(*) FROM UnderComp WHERE IsDeleted = 0) || '/' || "
                           "(SELECT count(*) FROM Historikk)");
        QCOMPARE(f.db->scalar(counts).toString(), QStringLiteral("1/1/1/1"));
        for (int i = 0; i < static_cast<int>(CommandId::Count); ++i) {
            const auto id = static_cast<CommandId>(i);
            const QString name = f.window->commandName(id);
            const auto need = needs.find(id);
            // The table's right for a command must match the map exactly, including none for the
            // commands the map leaves out.
            QCOMPARE(f.window->commandRight(id),
                     need == needs.end() ? std::nullopt : std::optional<Right>(need->second));
            if (need == needs.end())
                continue;
            grantAllBut(need->second);
            f.prompter.asked.clear();
            // Only the withheld right is missing, so the single refusal must come from that right,
            // and no dialog may open nor the selection move.
            f.window->runCommand(id);
            // Told once, by the table; no command asks again, nothing opens, nothing changes.
            QVERIFY2(f.prompter.texts() == QStringList{test::expected::refusal}, qPrintable(name));
            QVERIFY2(f.dialogs.shown.isEmpty(), qPrintable(name));
            QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("101.01"));
        }
        QCOMPARE(f.db->scalar(counts).toString(), QStringLiteral("1/1/1/1"));
        QCOMPARE(f.tree()->topLevelItemCount(), 1);

        // With the right, the same command runs: its own question, not the refusal.
        grantAllBut(std::nullopt);
        f.prompter.asked.clear();
        f.prompter.answers = {Prompter::Answer::No};
        f.window->runCommand(CommandId::DeleteSparePart);
        QCOMPARE(f.prompter.texts(),
                 QStringList{QStringLiteral("Are you sure you want to delete this spare part?")});
    }

    // The counter sits on main 101 only; sub 101.01 reads it, while main 102 has none.
    void aComponentWithoutACounterHasNoRunningHours() {
        MainWindowFixture f;
        test::RegisterBuilder(*f.db)
            .main(101, QStringLiteral("Main engine"))
            .sub(QStringLiteral("101.01"), QStringLiteral("Turbo"))
            .main(102, QStringLiteral("Boiler"))
            .counter(QStringLiteral("101"), 1250)
            .hourJob(QStringLiteral("102"), QStringLiteral("Clean"), 0, 500);
        f.open();
        QVERIFY(f.select(QStringLiteral("101.01")));
        QCOMPARE(f.model().currentRunningHours(), std::optional<qint64>(1250));
        // No counter gives an empty optional, not 0.
        QCOMPARE(f.model().GetRunningHours(QStringLiteral("102")), std::nullopt);
        QVERIFY(f.select(QStringLiteral("102")));
        QCOMPARE(f.model().currentRunningHours(), std::nullopt);
        // No counter reads as none, and a job due at 0 hours stands as reached.
        QCOMPARE(f.grid("JobsAdvStringGrid")->cell(0, 2, Qt::UserRole).toInt(), 2);
    }

    void captionNamesOtherUsersOnceAndAboutShowsTheVessel() {
        MainWindowFixture f;
        const qint64 kari = f.addUser(QStringLiteral("Kari"), {});
        // Turning the automatic check off keeps activation from starting a request.
        f.db->exec(QStringLiteral("UPDATE Meta SET EnableAutoUpdate = 0"));
        f.open(kari);
        // Activating twice must not add the user's name a second time to the title.
        f.window->FormActivate();
        f.window->FormActivate();
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Tidewell - v5.7, User: Kari"));

        QList<QUrl> opened;
        // Replaces opening links, so nothing leaves the test and each opened address is recorded.
        f.window->urlOpener = [&](const QUrl& u) {
            opened << u;
            return true;
        };
        // The step runs when the next dialog shows: it checks the title and the vessel name,
        // clicks the support link and closes with OK.
        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tidewell"));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Label7"))->text(),
                     QStringLiteral("Vessel name: MV Test"));
            d.findChild<QLabel*>(QStringLiteral("SupportEmailLbl"))
                ->linkActivated(QStringLiteral("#"));
            d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        f.window->runCommand(CommandId::About);
        QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("TAbout")});
        // The support link opens a mail address; the homepage opens over https.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].scheme(), QStringLiteral("mailto"));
        f.window->runCommand(CommandId::Homepage);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1].scheme(), QStringLiteral("https"));
    }

    void pdfManualOpensFromTheProgramOrItsInstallation() {
        // A program in <prefix>/bin finds the manual in <prefix>/share/tidewell; a build tree
        // keeps it beside the program; a copy in the register's folder is the last resort.
        QTemporaryDir prefix;
        // The folders are searched in the order bin, share/tidewell, the register's folder; each
        // case puts the manual in some of them and expects the first in that order.
        const QDir root(prefix.path());
        QVERIFY(root.mkpath(QStringLiteral("bin")) &&
                root.mkpath(QStringLiteral("share/tidewell")));
        const QString bin = root.filePath(QStringLiteral("bin"));
        const QString shared = root.filePath(QStringLiteral("share/tidewell"));
        struct Case {
            QStringList holders; // folders that hold a manual
            QString opened;      // the one opened; empty: none found
        };
        MainWindowFixture f;
        f.open();
        const QString data = f.dir.path();
        const Case cases[] = {
            {{bin, shared, data}, bin}, {{shared, data}, shared}, {{data}, data}, {{}, QString()}};
        // Every case starts by removing all copies, so what an earlier case wrote cannot be found.
        for (const Case& c : cases) {
            for (const QString& dir : {bin, shared, data})
                QFile::remove(QDir(dir).filePath(QStringLiteral("TidewellManual.pdf")));
            for (const QString& dir : c.holders) {
                QFile pdf(QDir(dir).filePath(QStringLiteral("TidewellManual.pdf")));
                QVERIFY(pdf.open(QIODevice::WriteOnly));
                pdf.write("%PDF-1.4\n");
            }
            // The program folder is set to bin so the search starts in the temporary prefix, not
            // where the test program runs.
            f.window->programDir = bin;
            QList<QUrl> opened;
            f.window->urlOpener = [&](const QUrl& u) {
                opened << u;
                return true;
            };
            f.prompter.asked.clear();
            f.window->runCommand(CommandId::PdfManual);
            // When no copy exists, nothing opens and a single message lists the three folders
            // searched, in native separators and search order.
            if (c.opened.isEmpty()) {
                QVERIFY(opened.isEmpty());
                QCOMPARE(f.prompter.asked.size(), std::size_t(1));
                const QString text = f.prompter.asked.back().text;
                QVERIFY2(
                    text.startsWith(QStringLiteral("The manual TidewellManual.pdf was not found "
                                                   "in ") +
                                    QDir::toNativeSeparators(bin) + QStringLiteral(", ") +
                                    QDir::toNativeSeparators(shared) + QStringLiteral(", ") +
                                    QDir::toNativeSeparators(data) + QStringLiteral(".")),
                    qPrintable(text));
            } else {
                QVERIFY(f.prompter.asked.empty());
                QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QDir(c.opened).filePath(
                                     QStringLiteral("TidewellManual.pdf")))});
            }
        }
    }

    void silentUpdateCheckOnlyWhenEnabledAndOffersTheDownloadPage() {
        TinyHttpServer server(
            "{\"version\": \"5.8\", \"downloadPage\": \"https://example.org/tidewell-5.8\"}");
        MainWindowFixture f;
        // With the check off, activating the window must send nothing; the request count below
        // shows that only the later, enabled activation reached the server.
        f.db->exec(QStringLiteral("UPDATE Meta SET EnableAutoUpdate = 0"));
        f.open();
        QList<QUrl> opened;
        f.window->urlOpener = [&](const QUrl& u) {
            opened << u;
            return true;
        };
        // The checker asks the local server instead of its usual address.
        f.window->updateChecker()->setDescriptionUrl(server.url());
        f.window->FormActivate();
        // A check starts its request at once: none is in flight, and the one request the server
        // counts below is the enabled check's.
        QVERIFY(!f.window->updateChecker()->busy());

        // Turning the check on in the database is enough: the next activation reads it and starts
        // a silent check.
        MetaStore(*f.db).setAutoUpdateEnabled(true);
        QSignalSpy done(f.window->updateChecker(), &UpdateChecker::finished);
        f.prompter.answers = {Prompter::Answer::Yes};
        f.window->FormActivate();
        // The answer names a newer version, so the silent check does speak: it offers the download
        // page, and the queued Yes opens it.
        QVERIFY(done.wait(10000));
        QCOMPARE(server.requests, 1);
        QCOMPARE(f.prompter.texts(), QStringList{test::expected::newVersion});
        QCOMPARE(f.prompter.asked[0].caption, QStringLiteral("Information"));
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/tidewell-5.8"))});
    }

    void anOversizedUpdateAnswerIsCutOffWhileItArrives() {
        // 64 MiB; the checker must give up long before, as the limit asserted at the end shows.
        const qint64 total = 64 * 1024 * 1024;
        FloodHttpServer server(total);
        MainWindowFixture f;
        f.open();
        f.window->updateChecker()->setDescriptionUrl(server.url());
        QSignalSpy done(f.window->updateChecker(), &UpdateChecker::finished);
        // The visible check reports an answer that is not a version description.
        f.window->runCommand(CommandId::CheckForUpdates);
        QVERIFY(done.wait(60000));
        QCOMPARE(f.prompter.texts(),
                 QStringList{QStringLiteral(
                     "The update server did not answer with a version description.")});
        // What the server got rid of before the client hung up: the limit, the connection's
        // buffers, and no more.
        QVERIFY2(server.sent < total / 4, qPrintable(QString::number(server.sent)));
    }

    void visibleUpdateCheckReportsTheResult() {
        // The server gives the running version, so the visible check says there is nothing newer.
        TinyHttpServer same("{\"version\": \"5.7\", \"downloadPage\": \"https://example.org/\"}");
        MainWindowFixture f;
        f.open();
        f.window->updateChecker()->setDescriptionUrl(same.url());
        QSignalSpy done(f.window->updateChecker(), &UpdateChecker::finished);
        f.window->runCommand(CommandId::CheckForUpdates);
        QVERIFY(done.wait(10000));
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral(
                                         "You are running the newest version of Tidewell (5.7).")});

        // Nothing listens here any more: the visible check says so, the silent one says nothing.
        const QUrl dead = same.url();
        // Closing the server keeps its port but leaves no one listening there, so the next request
        // fails to connect.
        same.close();
        f.window->updateChecker()->setDescriptionUrl(dead);
        f.window->runCommand(CommandId::CheckForUpdates);
        // The spy waits for a new finished signal each time, so earlier emissions do not satisfy
        // it.
        QVERIFY(done.wait(10000));
        QVERIFY(f.prompter.asked.back().text.startsWith(
            QStringLiteral("The check for updates could not reach the update server")));
        const size_t before = f.prompter.asked.size();
        // A silent check that fails adds no question; the count before and after must match.
        f.window->updateChecker()->check(UpdateChecker::Mode::Silent);
        QVERIFY(done.wait(10000));
        QCOMPARE(f.prompter.asked.size(), before);
    }
};

TIDEWELL_UI_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"

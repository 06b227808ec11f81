// Duplicating a component tree and importing components from the classification file, from
// the tree's commands to the rows stored and the tree shown.
#include "DialogControls.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "core/components/TreeDuplicator.h"
#include "ui/common/AppContext.h"
#include "ui/common/QtPrompter.h"
#include "ui/components/ComponentCommands.h"
#include "ui/components/TImportComponentFrm.h"
#include "ui/components/TfrmDuplicateComponentTree.h"

#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace tidewell;
using test::click;
using test::edit;
using test::MainWindowFixture;
using test::tree;

namespace {

// The path is joined at compile time from the `TIDEWELL_SOURCE_DIR` definition and a string
// literal.
const QString kFixture =
    QStringLiteral(TIDEWELL_SOURCE_DIR "/tests/fixtures/classification/small.dat");

// `QTreeWidgetItemIterator` walks every item, parents before their children, so nested captions
// come out in tree order. With `checkedOnly`, partially checked items are left out.
QStringList captions(QTreeWidget* t, bool checkedOnly = false) {
    QStringList out;
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if (!checkedOnly || (*it)->checkState(0) == Qt::Checked)
            out << (*it)->text(0);
    return out;
}

// Searches every level for an exact caption and returns the first match, or null if there is none.
QTreeWidgetItem* item(QTreeWidget* t, const QString& caption) {
    const auto found = t->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QStringList topCaptions(QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

/// Shows each message in the program's own message box, which takes the focus from the field
/// that asked while it is up, and answers it once it is the active window.
class AnsweredBoxes final : public Prompter {
public:
    // The text is recorded and the answer is scheduled before `ask` is called, because `ask`
    // blocks in the box's own event loop. The timer then fires inside that loop.
    Answer ask(const QString& caption, const QString& text, Icon icon, Buttons buttons) override {
        texts << text;
        answerOnceActive(0);
        return boxes_.ask(caption, text, icon, buttons);
    }
    QStringList texts;

private:
    // Tries again on each turn of the event loop until the modal message box is the active window.
    // It stops if no message box is showing.
    static void answerOnceActive(int turns) {
        QTimer::singleShot(0, [turns] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // A box that another box was shown over may not become active again; it is
            // answered all the same after a good many turns of the event loop.
            if (QApplication::activeWindow() == box || turns > 1000)
                box->accept();
            else
                answerOnceActive(turns + 1);
        });
    }
    // Real message boxes, so the focus really leaves the field while a box is up.
    QtPrompter boxes_;
};

/// 101 with one sub component, and 102 beside it.
void engineAndAux(MainWindowFixture& f) {
    f.build()
        .main(101, QStringLiteral("Main engine"))
        .sub(QStringLiteral("101.01"), QStringLiteral("Turbo"))
        .main(102, QStringLiteral("Aux"));
}

// Wraps `sql` as a subquery whose column must be named `x` and joins its rows with '|'. With no
// rows the result is null, and `toString` gives an empty string.
QString column(Database& db, const QString& sql) {
    return db
        .scalar(QStringLiteral("SELECT group_concat(x, '|') FROM (") + sql + QStringLiteral(")"))
        .toString();
}

} // namespace

class DuplicateImportTest : public QObject {
    Q_OBJECT

private slots:
    // Duplicating 101, which has no sub components, must be refused before any dialog opens: one
    // "Error" message with no icon and `kNoSubcomponentsMessage`.
    void aMainComponentWithoutSubComponentsIsNotDuplicated() {
        MainWindowFixture f;
        f.build().main(101, QStringLiteral("Main engine"));
        f.open();
        QVERIFY(f.select(QStringLiteral("101")));
        f.window->runCommand(CommandId::DuplicateComponentTree);
        QCOMPARE(f.prompter.asked.size(), size_t(1));
        QCOMPARE(f.prompter.asked[0].caption, QStringLiteral("Error"));
        QCOMPARE(f.prompter.asked[0].icon, Prompter::Icon::None);
        QCOMPARE(f.prompter.asked[0].text, kNoSubcomponentsMessage);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // With mains 101, 102, 103 and 110 present, the dialog is expected to suggest 104, and the
    // copy is then placed between 103 and 110. Although 101.01.01 is selected, the whole tree of
    // 101 is offered. Unchecking 104.01 also unchecks its child, and checking the child checks
    // 104.01 again. Only 104.01 and 104.01.01 are kept, under the trimmed name "Second engine".
    void duplicatesTheCheckedPartUnderTheSuggestedNumber() {
        MainWindowFixture f;
        f.build()
            .main(101, QStringLiteral("Main engine"))
            .sub(QStringLiteral("101.01"), QStringLiteral("Turbo"))
            .sub(QStringLiteral("101.01.01"), QStringLiteral("Rotor"))
            .sub(QStringLiteral("101.02"), QStringLiteral("Pump"))
            .main(102, QStringLiteral("Aux 1"))
            .main(103, QStringLiteral("Aux 2"))
            .main(110, QStringLiteral("Boiler"));
        f.open();
        QVERIFY(f.select(QStringLiteral("101.01.01")));
        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Duplicate component tree"));
            QCOMPARE(edit(d, "editMainComNr")->text(), QStringLiteral("104"));
            QCOMPARE(d.focusWidget(), edit(d, "edtMainCompName"));
            QTreeWidget* subs = tree(d, "SubComponentList");
            QCOMPARE(captions(subs), (QStringList{"104.01", "104.01.01", "104.02"}));
            QCOMPARE(subs->topLevelItem(1)->text(1), QStringLiteral("Rotor"));
            subs->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
            QCOMPARE(captions(subs, true), QStringList{"104.02"});
            subs->topLevelItem(1)->setCheckState(0, Qt::Checked);
            QCOMPARE(captions(subs, true), (QStringList{"104.01", "104.01.01", "104.02"}));
            subs->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
            edit(d, "edtMainCompName")->setText(QStringLiteral(" Second engine "));
            d.findChild<QCheckBox*>(QStringLiteral("cbxDuplicateJobs"))->setChecked(true);
            click(d, "btnAdd");
        });
        f.window->runCommand(CommandId::DuplicateComponentTree);
        QVERIFY(f.prompter.asked.empty());
        QCOMPARE(topCaptions(f.tree()), (QStringList{"101  Main engine", "102  Aux 1", "103  Aux 2",
                                                     "104  Second engine", "110  Boiler"}));
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("104"));
        QTreeWidgetItem* copy = f.tree()->topLevelItem(3);
        QCOMPARE(copy->childCount(), 1);
        QCOMPARE(copy->child(0)->text(0), QStringLiteral("104.01  Turbo"));
        QCOMPARE(copy->child(0)->child(0)->text(0), QStringLiteral("104.01.01  Rotor"));
        QCOMPARE(column(*f.db, QStringLiteral("SELECT UnderKompNr || ' ' || ParentNodeNr AS x "
                                              "FROM UnderComp WHERE CompNr = 104 ORDER BY ID")),
                 QStringLiteral("104.01 104|104.01.01 104.01"));
    }

    void refusedNumbersAndNamesKeepTheDialogOpen() {
        MainWindowFixture f;
        engineAndAux(f);
        f.open();
        QVERIFY(f.select(QStringLiteral("101")));
        f.dialogs.steps.push_back([](QDialog& d) {
            QLineEdit* number = edit(d, "editMainComNr");
            number->setText(QStringLiteral("102"));
            // The signal is emitted by hand, since setting text from code does not leave the
            // field. Leaving the field is when an existing number like 102 is reported.
            emit number->editingFinished();
            // "1o5" holds the letter o, so add is refused as not a valid number.
            number->setText(QStringLiteral("1o5"));
            click(d, "btnAdd");
            number->setText(QStringLiteral("105"));
            emit number->editingFinished();
            // After the number is accepted, the sub list is renumbered under it: 101.01 becomes
            // 105.01.
            QCOMPARE(captions(tree(d, "SubComponentList")), QStringList{"105.01"});
            click(d, "btnAdd");
            QVERIFY(d.isVisible()); // still open
            QCOMPARE(d.focusWidget(), edit(d, "edtMainCompName"));
            // After the refusals, this button is expected to close the dialog without adding, as
            // the unchanged HovedComp count below shows.
            click(d, "Button1");
        });
        f.window->runCommand(CommandId::DuplicateComponentTree);
        QCOMPARE(f.prompter.texts(),
                 (QStringList{"The entered main component allready exists.",
                              "You have to fill in a valid number for main component.",
                              "You have to fill in a main component name."}));
        // These in-dialog refusals use the "Error" caption with the Information icon, unlike the
        // refusal without a dialog above, which has no icon.
        for (const auto& asked : f.prompter.asked) {
            QCOMPARE(asked.caption, QStringLiteral("Error"));
            QCOMPARE(asked.icon, Prompter::Icon::Information);
        }
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM HovedComp")).toInt(), 2);
    }

    // Real focus changes are needed here. Each Tab leaves the field once, and each leave must give
    // exactly one message. The field then gets the focus back once the box is gone, ready for the
    // next entry.
    void aRefusedNumberIsToldOnceEachTimeTheFieldIsLeft() {
        MainWindowFixture f;
        engineAndAux(f);
        f.open();
        AnsweredBoxes boxes;
        AppContext ctx(*f.db, boxes, f.dialogs, f.clock);
        TfrmDuplicateComponentTree d(ctx);
        TreeDuplicator source(*f.db, f.clock);
        // The dialog is built by hand with the source items of 101, so `AnsweredBoxes` can stand
        // in as its prompter.
        d.SetTree(source.sourceItems(QStringLiteral("101")), std::nullopt);
        d.show();
        QLineEdit* number = edit(d, "editMainComNr");
        for (const char* typed : {"102", "x"}) {
            // The window is active again once a box is gone, with the focus back in the field.
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QCOMPARE(QApplication::focusWidget(), number);
            QTest::keyClicks(number, QLatin1String(typed));
            QTest::keyClick(number, Qt::Key_Tab);
        }
        QCOMPARE(boxes.texts,
                 (QStringList{"The entered main component allready exists.",
                              "You have to fill in a valid number for main component."}));
    }

    // The file's folder does not exist. The message must give the file's path, and nothing may be
    // imported.
    void aMissingFileIsReportedWithItsPathAndImportsNothing() {
        MainWindowFixture f;
        f.open();
        const QString place = QDir(f.dir.path()).filePath(QStringLiteral("elsewhere/c.dat"));
        {
            // Until the file is read, the list says so. (Once the dialog runs, a missing file is
            // found at once.)
            TImportComponentFrm unread(f.prompter, {place});
            QCOMPARE(captions(tree(unread, "ComponentsTree")), QStringList{"Loading.."});
        }
        f.window->components().SetClassificationPlaces({place});
        f.dialogs.steps.push_back([](QDialog& d) {
            // `QTRY_VERIFY` polls until the dialog reports the file as loaded. Only then is the
            // empty tree meaningful.
            QTRY_VERIFY(static_cast<TImportComponentFrm&>(d).isLoaded());
            QCOMPARE(tree(d, "ComponentsTree")->topLevelItemCount(), 0);
            click(d, "Button1");
        });
        f.window->runCommand(CommandId::ImportClassificationComponents);
        QCOMPARE(f.prompter.asked.size(), size_t(1));
        QVERIFY(f.prompter.asked[0].text.startsWith(
            QStringLiteral("Could not find component file. Contact ")));
        QVERIFY(f.prompter.asked[0].text.contains(place));
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM HovedComp")).toInt(), 0);
    }

    // "[1, 2]" parses as an array with no "categories" array in it. The message must name the file
    // and that reason, and nothing is imported.
    void aMalformedFileSaysWhatIsWrongWithIt() {
        MainWindowFixture f;
        f.open();
        QFile file(QDir(f.dir.path()).filePath(QStringLiteral("c.dat")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[1, 2]");
        file.close();
        f.window->components().SetClassificationPlaces({file.fileName()});
        f.dialogs.steps.push_back([](QDialog& d) {
            QTRY_VERIFY(static_cast<TImportComponentFrm&>(d).isLoaded());
            QCOMPARE(tree(d, "ComponentsTree")->topLevelItemCount(), 0);
            click(d, "Button1");
        });
        f.window->runCommand(CommandId::ImportClassificationComponents);
        QCOMPARE(f.prompter.texts(),
                 QStringList{QStringLiteral("The component file ") + file.fileName() +
                             QStringLiteral(" cannot be read: there is no array \"categories\"")});
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM HovedComp")).toInt(), 0);
    }

    // Mains 211 and 101 already exist. The file's top-level groups ("2 Propulsion", "7 Safety")
    // have no check box at all. Checking 211.02 checks its parent 211, and an attempt to uncheck
    // 211 while it has a checked child is refused and leaves it checked. Checking 721 expands it.
    // Only the checked parts are imported, the existing 211 is shown with the file's name, and its
    // imported child's caption uses a single space.
    void importsTheCheckedComponentsAndReloadsTheTree() {
        MainWindowFixture f;
        f.build().main(211, QStringLiteral("ME")).main(101, QStringLiteral("Own machine"));
        f.open();
        f.window->components().SetClassificationPlaces({kFixture});
        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Import SFI components"));
            QTRY_VERIFY(static_cast<TImportComponentFrm&>(d).isLoaded());
            QTreeWidget* t = tree(d, "ComponentsTree");
            QCOMPARE(captions(t), (QStringList{"2 Propulsion", "21 Main engine", "211 Main engine",
                                               "211.01 Cylinder covers", "211.02 Pistons and RINGS",
                                               "212 Turbochargers", "212.01 Turbocharger no. 1",
                                               "7 Safety", "72 Fire protection", "721 Fire main",
                                               "721.01 Fire pump", "721.02 Emergency fire pump"}));
            QCOMPARE(item(t, QStringLiteral("2 Propulsion"))->data(0, Qt::CheckStateRole),
                     QVariant());
            QTreeWidgetItem* engine = item(t, QStringLiteral("211 Main engine"));
            QVERIFY(!engine->isExpanded());
            item(t, QStringLiteral("211.02 Pistons and RINGS"))->setCheckState(0, Qt::Checked);
            QCOMPARE(engine->checkState(0), Qt::Checked);
            engine->setCheckState(0, Qt::Unchecked);
            QCOMPARE(engine->checkState(0), Qt::Checked);
            item(t, QStringLiteral("721 Fire main"))->setCheckState(0, Qt::Checked);
            QVERIFY(item(t, QStringLiteral("721 Fire main"))->isExpanded());
            click(d, "Button1");
        });
        f.window->runCommand(CommandId::ImportClassificationComponents);
        QCOMPARE(f.prompter.texts(),
                 QStringList{"There are sub components selected under this component. You "
                             "cannot uncheck \"211 Main engine\" until there are no selected sub "
                             "components under it."});
        QCOMPARE(topCaptions(f.tree()),
                 (QStringList{"101  Own machine", "211  Main engine", "721  Fire main"}));
        QCOMPARE(f.tree()->topLevelItem(1)->child(0)->text(0),
                 QStringLiteral("211.02 Pistons and RINGS"));
    }

    // `Button2` cancels the dialog. Even with 721.01 checked, no rows are stored and the tree
    // stays empty.
    void cancelChangesNothing() {
        MainWindowFixture f;
        f.open();
        f.window->components().SetClassificationPlaces({kFixture});
        f.dialogs.steps.push_back([](QDialog& d) {
            QTRY_VERIFY(static_cast<TImportComponentFrm&>(d).isLoaded());
            item(tree(d, "ComponentsTree"), QStringLiteral("721.01 Fire pump"))
                ->setCheckState(0, Qt::Checked);
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::ImportClassificationComponents);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM HovedComp")).toInt(), 0);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM UnderComp")).toInt(), 0);
        QCOMPARE(f.tree()->topLevelItemCount(), 0);
    }
};

// Expands to the test program's `main` for this test class.
TIDEWELL_UI_TEST_MAIN(DuplicateImportTest)
#include "DuplicateImportTest.moc"

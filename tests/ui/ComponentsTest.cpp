/*
 * Tests adding, checking, reviving and renaming components, and the component specification. Most
 * tests push a scripted step into `f.dialogs.steps` and then call `runCommand`, so the step drives
 * the dialog that the command opens. The results are then read back from three places: the
 * prompter's recorded messages, the captions in the tree, and SQL on HovedComp, UnderComp and
 * Spesifikasjoner. `addComponentValidation` is the exception: it builds `TfrmAddComponent` by hand
 * with a `RecordingPrompter` and checks the dialog's own refusals. Each test builds its own
 * fixture, so no state carries over between tests.
 */
#include "DialogControls.h"
#include "ExpectedTexts.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace tidewell;
using test::click;
using test::edit;
using test::MainWindowFixture;

namespace {

/// A scripted "Add component" dialog: types number and name, presses the add button.
auto fillComponent(const QString& number, const QString& name) {
    // A null `number` leaves the number field as the dialog filled it, such as a prefilled parent
    // part or a field disabled in edit mode. An empty but non-null string would still overwrite
    // it.
    return [number, name](QDialog& d) {
        if (!number.isNull())
            edit(d, "edtCompNr")->setText(number);
        edit(d, "edtCompName")->setText(name);
        click(d, "btnAdd");
    };
}

// Reads only top-level items, in the order the tree shows them, so callers can check both which
// main components exist and how they are sorted.
QStringList topCaptions(QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

} // namespace

class ComponentsTest : public QObject {
    Q_OBJECT

private slots:
    // Every test runs under one fixed locale, so number parsing and formatting do not depend on
    // the machine running the tests.
    void initTestCase() { AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    // Main numbers must sort as numbers. With 1, 3, 5, 10 and 20, text order would give
    // 1,10,20,3,5; the tree and the `ORDER BY CompNr` query both expect 1,3,5,10,20. The first
    // entry, " 3 ", checks that blanks around a main number are dropped before it is stored and
    // shown.
    void mainComponentsGoInNumericOrder() {
        MainWindowFixture f;
        f.open();
        f.dialogs.steps.push_back(fillComponent(QStringLiteral(" 3 "), QStringLiteral("Three")));
        f.window->runCommand(CommandId::AddMainComponent);
        QCOMPARE(topCaptions(f.tree()), QStringList{QStringLiteral("3  Three")});
        for (const auto& [n, name] : {std::pair{"1", "One"}, std::pair{"10", "Ten"},
                                      std::pair{"5", "Five"}, std::pair{"20", "Twenty"}}) {
            f.dialogs.steps.push_back(fillComponent(QLatin1String(n), QLatin1String(name)));
            f.window->runCommand(CommandId::AddMainComponent);
        }
        QCOMPARE(topCaptions(f.tree()),
                 (QStringList{"1  One", "3  Three", "5  Five", "10  Ten", "20  Twenty"}));
        // The component added last is expected to become the selected one.
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("20"));
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT group_concat(CompNr) FROM (SELECT CompNr FROM "
                                             "HovedComp ORDER BY CompNr)"))
                     .toString(),
                 QStringLiteral("1,3,5,10,20"));
        // No number in this sequence may raise a message, including the one typed with blanks.
        QVERIFY(f.prompter.asked.empty());
    }

    // In each row, `mode` picks the dialog variant, `initial` is what the number field holds
    // before typing, and an empty `message` means the dialog must accept the input without any
    // prompt.
    void addComponentValidation_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("empty name") << "Add main component"
                                    << ""
                                    << "5"
                                    << " "
                                    << "Component number and name must have a value.";
        QTest::newRow("empty number") << "Add main component"
                                      << ""
                                      << " "
                                      << "x"
                                      << "Component number and name must have a value.";
        QTest::newRow("letter in main") << "Add main component"
                                        << ""
                                        << "1a"
                                        << "x"
                                        << "Component number is not a valid number.";
        // Blanks around a main number are accepted, unlike a blank inside a sub number below.
        QTest::newRow("main with blanks") << "Add main component"
                                          << ""
                                          << " 12 "
                                          << "x"
                                          << "";
        // 3000000000 is larger than 2147483647, the largest signed 32-bit value, so it is refused
        // even though it is all digits.
        QTest::newRow("too big for 32 bits") << "Add main component"
                                             << ""
                                             << "3000000000"
                                             << "x"
                                             << "Component number is not a valid number.";
        // "101." alone has no part after the parent's number, so there is nothing new to add.
        QTest::newRow("parent only") << "Add sub component"
                                     << "101."
                                     << "101."
                                     << "x"
                                     << "The subcomponent must contain a new numer part next to "
                                        "the parent part for example 101.01";
        QTest::newRow("other parent")
            << "Add sub component"
            << "101."
            << "102.01"
            << "x"
            << "The subcomponent must contain the parent component number part: \"101.\"";
        // "9101.01" contains "101." but does not start with it, so the parent part must be a
        // prefix and not just appear somewhere in the number.
        QTest::newRow("parent number inside another number")
            << "Add sub component"
            << "101."
            << "9101.01"
            << "x"
            << "The subcomponent must contain the parent component number part: \"101.\"";
        // A blank inside a sub number is refused here, although blanks around a main number are
        // trimmed and accepted.
        QTest::newRow("blank inside") << "Add sub component"
                                      << "101."
                                      << "101.01 B"
                                      << "x"
                                      << "A component number cannot contain blanks.";
        QTest::newRow("new part") << "Add sub component"
                                  << "101."
                                  << "101.01"
                                  << "x"
                                  << "";
        // Sub parts may hold letters, while a letter in a main number ("1a") is refused.
        QTest::newRow("letters allowed") << "Add sub component"
                                         << "101."
                                         << "101.A"
                                         << "x"
                                         << "";
        // In edit mode an unchanged number with a new name is accepted.
        QTest::newRow("edit") << "Edit component"
                              << "101"
                              << "101"
                              << "New name"
                              << "";
    }

    // The dialog is driven directly, with no main window. For the two add modes only the window
    // title is set, and the rows expect main and sub rules to differ accordingly. Edit mode goes
    // through `SetEditMode`.
    void addComponentValidation() {
        QFETCH(QString, mode);
        QFETCH(QString, initial);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        test::RecordingPrompter prompter;
        TfrmAddComponent d(prompter);
        if (mode == QLatin1String("Edit component"))
            d.SetEditMode();
        else
            d.setWindowTitle(mode);
        d.setNumber(initial);
        // The result starts at -1, so it is neither `Accepted` (1) nor `Rejected` (0); seeing
        // `Accepted` afterwards proves that the add button set it.
        d.setResult(-1);
        d.show();
        edit(d, "edtCompNr")->setText(number);
        edit(d, "edtCompName")->setText(name);
        click(d, "btnAdd");
        if (message.isEmpty()) {
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QVERIFY(prompter.asked.empty());
        } else {
            QCOMPARE(prompter.texts(), QStringList{message});
            QCOMPARE(prompter.asked[0].caption, QStringLiteral("Information"));
            QVERIFY(d.isVisible());
        }
        // A number that is not valid is also cleared from the field, so the user types it again.
        if (message == QLatin1String("Component number is not a valid number."))
            QCOMPARE(edit(d, "edtCompNr")->text(), QString());
    }

    // Runs four add attempts in order on main 101, which has 101.01 and a deleted 101.02. Adding
    // 101.01.01 while 101 is selected is refused, because its parent level 101.01 is not the
    // selected one. Re-adding 101.01 is reported as existing and selects it. That selection then
    // lets 101.01.05 go in below it. Finally, re-adding the deleted 101.02 revives its row.
    void subComponentsDepthRuleReviveAndExisting() {
        MainWindowFixture f;
        f.build()
            .main(101, QStringLiteral("Main engine"))
            .sub(QStringLiteral("101.01"), QStringLiteral("Turbo"))
            .sub(QStringLiteral("101.02"), QStringLiteral("Old pump"))
            .deleted();
        f.open();
        QVERIFY(f.select(QStringLiteral("101")));

        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Add sub component"));
            QLineEdit* number = edit(d, "edtCompNr");
            QCOMPARE(number->text(), QStringLiteral("101."));
            // The caret waits after the parent's number: what is typed adds to it.
            QVERIFY(!number->hasSelectedText());
            QTest::keyClicks(number, QStringLiteral("01.01"));
            QCOMPARE(number->text(), QStringLiteral("101.01.01"));
            // A null number keeps the "101.01.01" just typed by key clicks; the helper only fills
            // the name and presses add.
            fillComponent(QString(), QStringLiteral("Too deep"))(d);
        });
        f.window->runCommand(CommandId::AddSubComponent);
        // This refusal is captioned "Error" with no icon, unlike the field checks inside the
        // dialog, which use "Information".
        QCOMPARE(f.prompter.asked.back().caption, QStringLiteral("Error"));
        QCOMPARE(f.prompter.asked.back().icon, Prompter::Icon::None);
        QCOMPARE(f.prompter.asked.back().text,
                 QStringLiteral("You have to be located on a parent level name 101.01 before you "
                                "can add the subcomponent 101.01.01"));

        f.dialogs.steps.push_back(fillComponent(QStringLiteral("101.01"), QStringLiteral("Again")));
        f.window->runCommand(CommandId::AddSubComponent);
        QVERIFY(f.prompter.asked.back().text.startsWith(
            QStringLiteral("The sub component you are trying to add, allready exists.")));
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("101.01"));

        // 101.01 is selected now: a new 101.01.05 below it.
        f.dialogs.steps.push_back(
            fillComponent(QStringLiteral("101.01.05"), QStringLiteral(" Valve ")));
        f.window->runCommand(CommandId::AddSubComponent);
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("101.01.05"));
        // The new row takes its main number 101 from the parent chain and stores its parent's full
        // number, 101.01. Its name " Valve " is stored trimmed.
        QSqlQuery q = f.db->query(QStringLiteral(
            "SELECT CompNr, Teksten, ParentNodeNr FROM UnderComp WHERE UnderKompNr = '101.01.05'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 101);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Valve"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("101.01"));

        QVERIFY(f.select(QStringLiteral("101")));
        f.dialogs.steps.push_back(
            fillComponent(QStringLiteral("101.02"), QStringLiteral("New pump")));
        f.window->runCommand(CommandId::AddSubComponent);
        // Reviving a deleted sub number must reuse its row, so the count stays 1, and clear
        // `IsDeleted`. The tree shows the revived row as the second child of 101.
        QCOMPARE(f.prompter.asked.back().text, test::expected::revived);
        QCOMPARE(f.db->scalar(QStringLiteral(
                                  "SELECT count(*) FROM UnderComp WHERE UnderKompNr = '101.02'"))
                     .toInt(),
                 1);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT Teksten || '/' || IsDeleted FROM UnderComp "
                                             "WHERE UnderKompNr = '101.02'"))
                     .toString(),
                 QStringLiteral("New pump/0"));
        QCOMPARE(f.tree()->topLevelItem(0)->child(1)->text(0), QStringLiteral("101.02  New pump"));
    }

    // Main 101 is marked deleted by SQL after building, so only the add path revives it. The
    // result must be one row, with the new name and `IsDeleted` 0. Then adding the existing 7 is
    // refused, 7 becomes selected, and the table still holds only the two mains.
    void deletedMainComponentIsRevivedAndExistingHighlighted() {
        MainWindowFixture f;
        f.build().main(7, QStringLiteral("Seven")).main(101, QStringLiteral("Gone"));
        f.db->exec(QStringLiteral("UPDATE HovedComp SET IsDeleted = 1 WHERE CompNr = 101"));
        f.open();
        f.dialogs.steps.push_back(
            fillComponent(QStringLiteral("101"), QStringLiteral("Main engine")));
        f.window->runCommand(CommandId::AddMainComponent);
        QCOMPARE(f.prompter.texts(), QStringList{test::expected::revived});
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) || '/' || max(Navnet) || '/' || "
                                             "max(IsDeleted) FROM HovedComp WHERE CompNr = 101"))
                     .toString(),
                 QStringLiteral("1/Main engine/0"));
        QCOMPARE(topCaptions(f.tree()), (QStringList{"7  Seven", "101  Main engine"}));

        f.dialogs.steps.push_back(fillComponent(QStringLiteral("7"), QStringLiteral("Dup")));
        f.window->runCommand(CommandId::AddMainComponent);
        QVERIFY(f.prompter.asked.back().text.startsWith(
            QStringLiteral("The component you are trying to add, allready exists.")));
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("7"));
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM HovedComp")).toInt(), 2);
    }

    // The edit dialog shows a disabled number field. `setText` can still change that field from
    // code, and the test expects the typed "999" to be ignored. The new name is stored exactly as
    // typed, with its trailing blank and apostrophe, while the tree caption shows it without the
    // trailing blank.
    void renamingKeepsTheNumber() {
        MainWindowFixture f;
        f.build()
            .main(101, QStringLiteral("Main engine"))
            .sub(QStringLiteral("101.01"), QStringLiteral("Cylinders"))
            .sub(QStringLiteral("101.01.01"), QStringLiteral("Unit 1"))
            .sub(QStringLiteral("101.01.01.01"), QStringLiteral("Exhaust valve"));
        f.open();
        QVERIFY(f.select(QStringLiteral("101.01.01.01")));
        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit component"));
            QVERIFY(!edit(d, "edtCompNr")->isEnabled());
            QCOMPARE(edit(d, "edtCompName")->text(), QStringLiteral("Exhaust valve"));
            edit(d, "edtCompNr")->setText(QStringLiteral("999")); // cannot be typed, and is ignored
            edit(d, "edtCompName")->setText(QStringLiteral("O'Brien valve "));
            click(d, "btnAdd");
        });
        f.window->runCommand(CommandId::EditComponent);
        QCOMPARE(
            f.db->scalar(QStringLiteral(
                             "SELECT Teksten FROM UnderComp WHERE UnderKompNr = '101.01.01.01'"))
                .toString(),
            QStringLiteral("O'Brien valve "));
        QCOMPARE(
            f.db->scalar(QStringLiteral("SELECT count(*) FROM UnderComp WHERE UnderKompNr = '999'"))
                .toInt(),
            0);
        QCOMPARE(f.tree()->currentItem()->text(0), QStringLiteral("101.01.01.01  O'Brien valve"));

        // Editing a main component goes through the same dialog and renames `Navnet` in HovedComp,
        // keeping the number 101.
        QVERIFY(f.select(QStringLiteral("101")));
        f.dialogs.steps.push_back(fillComponent(QString(), QStringLiteral("Hovedmotor")));
        f.window->runCommand(CommandId::EditComponent);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT Navnet FROM HovedComp WHERE CompNr = 101"))
                     .toString(),
                 QStringLiteral("Hovedmotor"));
    }

    // Without a selection, the command only prompts and opens no dialog. In the dialog, pressing
    // OK with no serial number is refused while the dialog stays open for the rest of the step.
    // The labels then show the saved serial and "Yes" for the checked box. The second edit starts
    // from the saved values and, after changing the serial, must still leave only one row in
    // Spesifikasjoner, with the memo's line break kept.
    void specificationIsOneRowPerComponent() {
        MainWindowFixture f;
        f.build().main(101, QStringLiteral("Main engine"));
        f.open();
        f.window->runCommand(CommandId::EditSpecification);
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral(
                                         "Please select the component on the left side of the user "
                                         "interface to add specification to.")});
        QVERIFY(f.select(QStringLiteral("101")));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("New spesfication for component"));
            QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("Button2"))->text(),
                     QStringLiteral("Canel"));
            edit(d, "Edit2")->setText(QStringLiteral("MAN"));
            click(d, "Button1");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("Please enter serial nr. before pressing the OK button."));
            edit(d, "Edit1")->setText(QStringLiteral("SN-1"));
            d.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
                ->setPlainText(QStringLiteral("line 1\nline 2"));
            d.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
            click(d, "Button1");
        });
        f.window->runCommand(CommandId::EditSpecification);
        QCOMPARE(f.window->findChild<QLabel*>(QStringLiteral("TidewellSerialLbl"))->text(),
                 QStringLiteral("SN-1"));
        QCOMPARE(
            f.window->findChild<QLabel*>(QStringLiteral("TidewellCriticalForSafetyLbl"))->text(),
            QStringLiteral("Yes"));

        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(edit(d, "Edit1")->text(), QStringLiteral("SN-1"));
            QVERIFY(d.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
            edit(d, "Edit1")->setText(QStringLiteral("SN-2"));
            click(d, "Button1");
        });
        f.window->runCommand(CommandId::EditSpecification);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) || '/' || max(SerieNr) || '/' || "
                                             "max(DivInfo) FROM Spesifikasjoner"))
                     .toString(),
                 QStringLiteral("1/SN-2/line 1\nline 2"));
    }
};

// Expands to the test program's `main` for this test class.
TIDEWELL_UI_TEST_MAIN(ComponentsTest)
#include "ComponentsTest.moc"

/*
 * Drives the spare-part screens of the main window with scripted dialogs, then checks both the
 * widgets and the database rows they leave behind. Each test builds a register through
 * MainWindowFixture and queues lambdas on f.dialogs.steps, which receive dialogs as they are
 * shown. It then runs a command or clicks a button. A step that pushes another step before
 * clicking scripts the dialog opened from inside it. Prompts are recorded in f.prompter, whose
 * asked list is read back and whose answers queue presets replies. initTestCase sets a Norwegian
 * Bokmål locale first, so the expected texts use decimal commas, "kr" and dd.MM.yyyy dates.
 */
#include "DialogControls.h"
#include "ExpectedTexts.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"
#include "core/common/TMiscUtils.h"
#include "core/db/MetaStore.h"
#include "ui/spares/TEdtSparePartFrm.h"
#include "ui/spares/TEnNyAdresse.h"
#include "ui/spares/TfrmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace tidewell;
using test::click;
using test::combo;
using test::edit;
using test::MainWindowFixture;

namespace {

// Returns every item text in combo order, including a leading blank entry, so comparisons check
// both the blank choice and the sort order.
QStringList comboTexts(QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Returns an empty list when the grid reports no rows; otherwise it returns the text of the given
// column for each row, top to bottom, read through item().
QStringList gridColumn(DetailGrid* g, int column) {
    QStringList out;
    if (!g->hasRows())
        return out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->item(r, column)->text();
    return out;
}

// Same as the DetailGrid overload, but RowGrid gives cell text directly through text(row, column).
QStringList gridColumn(RowGrid* g, int column) {
    QStringList out;
    if (!g->hasRows())
        return out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->text(r, column);
    return out;
}

} // namespace

class SparesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests; every expected "kr", "12,50" and "01.12.2026" below depends on
    // this locale.
    void initTestCase() { AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    // Adds a spare part under component 101 and then edits it twice. It checks which fields are
    // stored as NULL or 0, how a department choice becomes an id, and how blank and unparsable
    // numbers are treated.
    void addAndEditSparePartWithNullRules() {
        MainWindowFixture f;
        f.build()
            .main(101, QStringLiteral("Main engine"))
            .spareCategory(QStringLiteral("Filters"))
            .supplier(QStringLiteral("Nordic Marine"));
        f.open();
        // With no component selected, the command only prompts; no step has been queued yet.
        f.window->runCommand(CommandId::AddSparePart);
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral(
                                         "Please select the component on the left side of the user "
                                         "interface to add spare parts to.")});
        QVERIFY(f.select(QStringLiteral("101")));

        f.dialogs.steps.push_back([&f](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Add spare part"));
            QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("btnOK"))->text(),
                     QStringLiteral("Add.."));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblCurrencyStr"))->text(),
                     QStringLiteral("kr"));
            // Only "Filters" was built, so the category list is the blank entry plus that one
            // name.
            QCOMPARE(comboTexts(combo(d, "cbxCategory")), (QStringList{"", "Filters"}));
            QCOMPARE(comboTexts(combo(d, "cbxDepartment")), (QStringList{"", "D", "E", "M"}));
            QCOMPARE(comboTexts(combo(d, "cbxSupplier")), (QStringList{"", "Nordic Marine"}));
            // The first OK with an empty name is refused with an Information prompt and the dialog
            // stays open, so the same step goes on filling it in.
            click(d, "btnOK");
            QCOMPARE(f.prompter.asked.back().text, QStringLiteral("Please enter spare part name."));
            QCOMPARE(f.prompter.asked.back().icon, Prompter::Icon::Information);
            // The double quote and apostrophe check that the name is stored and shown exactly as
            // typed.
            edit(d, "edtPartName")->setText(QStringLiteral("Filter \"Gold\" O'Neil"));
            combo(d, "cbxSupplier")->setCurrentIndex(1);
            // Index 3 is "M" after the blank entry, D and E; the stored DepartmentId checked below
            // is 2.
            combo(d, "cbxDepartment")->setCurrentIndex(3);
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::AddSparePart);
        QSqlQuery q = f.db->query(QStringLiteral(
            "SELECT UnderCompN, Navn, UnitPrice, MinStock, CurrentStock, SparesCategoryId, "
            "DepartmentId, SupplierId, KFSikkerhet, IsDeleted FROM ResDeler"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("101"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Filter \"Gold\" O'Neil"));
        // Price, minimum stock and current stock were left blank and are stored as NULL, not 0.
        QVERIFY(q.value(2).isNull() && q.value(3).isNull() && q.value(4).isNull());
        // The category stayed on the blank entry, which stores 0; supplier index 1 stores id 1.
        QCOMPARE(q.value(5).toInt(), 0);
        QCOMPARE(q.value(6).toInt(), 2); // M
        QCOMPARE(q.value(7).toInt(), 1);
        QCOMPARE(q.value(8).toInt(), 0);
        // After adding, the spares grid and the supplier label both show the new part without
        // reopening anything.
        QCOMPARE(gridColumn(f.grid("SparesAdvStringGrid"), 0),
                 QStringList{QStringLiteral("Filter \"Gold\" O'Neil")});
        QCOMPARE(
            f.window->findChild<QLabel*>(QStringLiteral("SparePartSupplierDetailsLbl"))->text(),
            QStringLiteral("Nordic Marine"));

        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit spare part"));
            QCOMPARE(combo(d, "cbxDepartment")->currentText(), QStringLiteral("M"));
            QCOMPARE(combo(d, "cbxCategory")->currentText(),
                     QString()); // the blank entry or none: both show blank
            // "12,50" is parsed with the Norwegian decimal comma and stored as the number 12.5.
            edit(d, "edtUnitPrice")->setText(QStringLiteral("12,50"));
            edit(d, "edtMinStock")->setText(QStringLiteral("2"));
            edit(d, "edtCurrentStock")->setText(QStringLiteral("5"));
            // Index 1 is "Filters", whose id 1 ends the expected "12.5/2/5/1".
            combo(d, "cbxCategory")->setCurrentIndex(1);
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::EditSparePart);
        // Concatenating the four columns checks them with one scalar; the stored price comes back
        // as 12.5, not as the typed "12,50".
        QCOMPARE(
            f.db->scalar(QStringLiteral("SELECT UnitPrice || '/' || MinStock || '/' || "
                                        "CurrentStock || '/' || SparesCategoryId FROM ResDeler"))
                .toString(),
            QStringLiteral("12.5/2/5/1"));

        // A blank price keeps the stored one; blank stocks become null; a bad number is refused.
        f.dialogs.steps.push_back([&f](QDialog& d) {
            // The edit dialog shows the stored price again in locale form.
            QCOMPARE(edit(d, "edtUnitPrice")->text(), QStringLiteral("12,50"));
            edit(d, "edtUnitPrice")->clear();
            edit(d, "edtMinStock")->setText(QStringLiteral("two"));
            // "two" is refused with the minimum-stock message and an "Information" caption, and
            // focus goes back to that field so it can be corrected.
            click(d, "btnOK");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("Invalid value entered for minimum stock."));
            QCOMPARE(f.prompter.asked.back().caption, QStringLiteral("Information"));
            QCOMPARE(d.focusWidget(), edit(d, "edtMinStock"));
            edit(d, "edtMinStock")->clear();
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::EditSparePart);
        QSqlQuery r =
            f.db->query(QStringLiteral("SELECT UnitPrice, MinStock, CurrentStock FROM ResDeler"));
        QVERIFY(r.next());
        // The cleared price kept 12.5. The cleared minimum stock became NULL. Current stock, which
        // was not touched, stays 5.
        QCOMPARE(r.value(0).toDouble(), 12.5);
        QVERIFY(r.value(1).isNull());
        QCOMPARE(r.value(2).toInt(), 5);
    }

    // Each row names a line edit, the text typed into it and the expected prompt; an empty warning
    // means no prompt at all. For the price, "0" passes but "0,00" warns. For minimum stock, "1.5"
    // warns. For current stock, a single space passes.
    void fieldWarningsDoNotBlock_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("price 0") << "edtUnitPrice"
                                 << "0"
                                 << "";
        QTest::newRow("price 0,00") << "edtUnitPrice"
                                    << "0,00"
                                    << "Invalid value entered for unit price.";
        QTest::newRow("price text") << "edtUnitPrice"
                                    << "abc"
                                    << "Invalid value entered for unit price.";
        QTest::newRow("price ok") << "edtUnitPrice"
                                  << "9,95"
                                  << "";
        QTest::newRow("min 0") << "edtMinStock"
                               << "0"
                               << "";
        QTest::newRow("min 1.5") << "edtMinStock"
                                 << "1.5"
                                 << "Invalid value entered for minimum stock.";
        QTest::newRow("current blank") << "edtCurrentStock"
                                       << " "
                                       << "";
        QTest::newRow("current x") << "edtCurrentStock"
                                   << "x"
                                   << "Invalid value entered for current stock.";
    }

    // Builds TEdtSparePartFrm directly rather than through a command, then fires one field's check
    // and looks only at the prompt and focus, never at OK or the database.
    void fieldWarningsDoNotBlock() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        MainWindowFixture f;
        test::ScriptedDialogRunner dialogs;
        // The context shares the fixture's database, prompter and clock, so warnings land in
        // f.prompter. Dialogs go to a local runner that has no steps.
        AppContext ctx(*f.db, f.prompter, dialogs, f.clock);
        TEdtSparePartFrm d(ctx, QStringLiteral("101"), 0);
        d.show();
        auto* e = d.findChild<QLineEdit*>(field);
        e->setText(text);
        // Emitting editingFinished by hand runs the field check without moving focus, so
        // focusWidget afterwards shows where the form put it.
        emit e->editingFinished();
        if (warning.isEmpty()) {
            QVERIFY(f.prompter.asked.empty());
        } else {
            QCOMPARE(f.prompter.texts(), QStringList{warning});
            // When a warning is given, the offending field keeps focus.
            QCOMPARE(d.focusWidget(), e);
        }
    }

    // Checks that the category and supplier buttons open their list editors, refill the combo
    // afterwards, and keep the choice made before.
    void codeListButtonsRefillAndKeepTheChoice() {
        MainWindowFixture f;
        f.build().spareCategory(QStringLiteral("Filters"));
        // Auto update is switched on first so the test can show that unticking it in Options
        // opened from here leaves it stored as on.
        MetaStore(*f.db).setAutoUpdateEnabled(true);
        test::ScriptedDialogRunner& dialogs = f.dialogs;
        TEdtSparePartFrm d(f.ctx(), QStringLiteral("101"), 0);
        d.show();
        combo(d, "cbxCategory")->setCurrentIndex(1);
        // Opened from the category button, Options starts on tab 3. The category step is pushed
        // before btnNewSparesCategory so that the dialog it opens is scripted.
        dialogs.steps.push_back([&dialogs](QDialog& options) {
            QCOMPARE(options.findChild<QTabWidget*>(QStringLiteral("pcJobList"))->currentIndex(),
                     3);
            dialogs.steps.push_back([](QDialog& cat) {
                QCOMPARE(cat.windowTitle(), QStringLiteral("New spare category"));
                edit(cat, "Edit1")->setText(QStringLiteral("Bearings"));
                click(cat, "btnOK");
            });
            click(options, "btnNewSparesCategory");
            options.findChild<QCheckBox*>(QStringLiteral("rbEnableAutoUpdate"))->setChecked(false);
            // Button2 closes Options after the checkbox was cleared; the check after the click
            // shows that the option was not saved.
            click(options, "Button2");
        });
        click(d, "btnCategory");
        // The refilled list is sorted, so "Bearings" comes before "Filters". "Filters" stays
        // current even though its index moved from 1 to 2.
        QCOMPARE(comboTexts(combo(d, "cbxCategory")), (QStringList{"", "Bearings", "Filters"}));
        QCOMPARE(combo(d, "cbxCategory")->currentText(), QStringLiteral("Filters"));
        QVERIFY(
            MetaStore(*f.db).isAutoUpdateEnabled()); // the spare part path never touches the option

        dialogs.steps.push_back([](QDialog& suppliers) {
            QCOMPARE(suppliers.windowTitle(), QStringLiteral("Add supplier"));
            suppliers.findChild<QLineEdit*>(QStringLiteral("edtSupplierName"))
                ->setText(QStringLiteral("Acme"));
            click(suppliers, "btnAdd");
            click(suppliers, "Button2");
        });
        // Grants the supplier right on the form before its supplier button is clicked.
        d.SetSupplierRight(true);
        click(d, "btnSupplier");
        QCOMPARE(comboTexts(combo(d, "cbxSupplier")), (QStringList{"", "Acme"}));
        // The supplier combo was blank and stays blank; "Acme" is listed but not selected.
        QCOMPARE(combo(d, "cbxSupplier")->currentText(), QString());
    }

    // Runs Options from the main window. It adds and renames job types, deletes a department that
    // a job uses, and checks that auto update and currency are stored even though the dialog is
    // rejected.
    void optionsDialogEditsCodeListsAndAlwaysStoresTheOption() {
        MainWindowFixture f;
        f.build().job(QStringLiteral("101"), QStringLiteral("j")).department(1);
        f.open();
        f.dialogs.steps.push_back([&f](QDialog& o) {
            QCOMPARE(o.windowTitle(), QStringLiteral("Options"));
            QCOMPARE(o.findChild<QTabWidget*>(QStringLiteral("pcJobList"))->currentIndex(), 0);
            QVERIFY(o.findChild<QCheckBox*>(QStringLiteral("rbEnableAutoUpdate"))->isChecked());
            auto* jobTypes = o.findChild<DetailGrid*>(QStringLiteral("JobTypesGrid"));
            // The job types shown before any edit come out in sorted order.
            QCOMPARE(gridColumn(jobTypes, 0), (QStringList{"Bes", "Kla", "Kon", "Ser"}));

            // Edit with no row selected only prompts.
            click(o, "btnEditJobType");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("Please select job type to edit."));
            f.dialogs.steps.push_back([](QDialog& nd) {
                QCOMPARE(nd.windowTitle(), QStringLiteral("New job type"));
                edit(nd, "edtName")->setText(QStringLiteral("Owner's"));
                edit(nd, "edtDescription")->setText(QStringLiteral("Owner's requirement"));
                click(nd, "btnSave");
            });
            click(o, "btnNewJobType");
            // The new type appears at its sorted place, and no row is selected afterwards.
            QCOMPARE(gridColumn(jobTypes, 0), (QStringList{"Bes", "Kla", "Kon", "Owner's", "Ser"}));
            QVERIFY(jobTypes->selectedItems().isEmpty());

            // Row 1 is "Kla". Renamed to "Zclass", it moves to the end, and the grid makes it
            // current at row 4.
            jobTypes->selectRow(1);
            f.dialogs.steps.push_back([](QDialog& nd) {
                QCOMPARE(nd.windowTitle(), QStringLiteral("Edit job type"));
                QCOMPARE(edit(nd, "edtName")->text(), QStringLiteral("Kla"));
                edit(nd, "edtName")->setText(QStringLiteral("Zclass"));
                click(nd, "btnSave");
            });
            click(o, "btnEditJobType");
            QCOMPARE(gridColumn(jobTypes, 0),
                     (QStringList{"Bes", "Kon", "Owner's", "Ser", "Zclass"}));
            QCOMPARE(jobTypes->currentRow(), 4);

            auto* departments = o.findChild<DetailGrid*>(QStringLiteral("DepartmentsGrid"));
            departments->selectRow(0); // D, used by a job
            // The preset Yes answers the delete confirmation asked next.
            f.prompter.answers = {Prompter::Answer::Yes};
            click(o, "btnDeleteDepartment");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("Are you sure you want to delete this department"));
            // D disappears from the grid; the queries after the run show its row deleted while the
            // job keeps DepartmentId 1.
            QCOMPARE(gridColumn(departments, 0), (QStringList{"E", "M"}));

            // No spare category was built or selected, so delete only prompts.
            click(o, "btnDeleteSparesCategory");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("Please select a spare category to delete."));
            o.findChild<QCheckBox*>(QStringLiteral("rbEnableAutoUpdate"))->setChecked(false);
            auto* currency = o.findChild<QComboBox*>(QStringLiteral("cbCurrency"));
            // The stored currency starts as NOK and is switched to EUR before the dialog closes.
            QCOMPARE(currency->currentText(), QStringLiteral("NOK"));
            currency->setCurrentText(QStringLiteral("EUR"));
            o.reject(); // closed with Escape: the options are still stored
        });
        f.window->runCommand(CommandId::Options);
        QVERIFY(!MetaStore(*f.db).isAutoUpdateEnabled());
        // The register's own currency, shown from now on wherever money is.
        QCOMPARE(MetaStore(*f.db).currency(), QStringLiteral("EUR"));
        // FormatCurrency now uses the register currency EUR with two decimals in the Norwegian
        // locale.
        QCOMPARE(TMiscUtils::FormatCurrency(2.5),
                 AppLocale::locale().toCurrencyString(2.5, "EUR", 2));
        // Clears the app-wide currency so later tests do not format money in EUR.
        AppLocale::setCurrency({});
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT Description FROM JobTypes WHERE Name = ?"),
                              {QStringLiteral("Owner's")})
                     .toString(),
                 QStringLiteral("Owner's requirement"));
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM Departments WHERE Name = 'D'"))
                     .toInt(),
                 0);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT DepartmentId FROM Jobber")).toInt(), 1);
    }

    // Opens the supplier list first as a user who gets the refusal on Add, then as user 1, who
    // adds, renames and deletes suppliers.
    void supplierListRightsAddEditDelete() {
        MainWindowFixture f;
        test::RegisterBuilder build = f.build();
        const qint64 zeta = build.supplier(QStringLiteral("Zeta")).id();
        build.spare(QStringLiteral("101"), QStringLiteral("p"))
            .set(QStringLiteral("SupplierId"), zeta);
        // Per is created with the single entry 7 and opened as the current user; btnAdd then
        // produces the shared refusal text.
        const qint64 noRight = f.addUser(QStringLiteral("Per"), {7});
        f.open(noRight);
        f.dialogs.steps.push_back([&f](QDialog& d) {
            click(d, "btnAdd");
            QCOMPARE(f.prompter.texts(), QStringList{test::expected::refusal});
            auto* list = d.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
            list->setCurrentItem(list->topLevelItem(0));
            f.dialogs.steps.push_back([](QDialog& card) {
                QCOMPARE(card.windowTitle(), QStringLiteral("Supplier"));
                QCOMPARE(card.findChild<QLabel*>(QStringLiteral("lblName"))->text(),
                         QStringLiteral("Zeta"));
                click(card, "Button1");
            });
            click(d, "btnMoreInfo"); // needs no right
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::Suppliers);
        // shown lists dialog class names in the order they opened: the supplier list, then the
        // supplier card from btnMoreInfo.
        QCOMPARE(f.dialogs.shown, (QStringList{"TEnNyAdresse", "TLeverandoerFrm"}));

        // Reloads user 1 into settings through a UserStore that lives only for this statement.
        // Clearing asked makes asked.back() refer to this second run.
        f.settings->LoadUser(QStringLiteral("1"), *std::make_unique<UserStore>(*f.db));
        f.prompter.asked.clear();
        f.dialogs.steps.push_back([&f](QDialog& d) {
            auto* list = d.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
            // Add with an empty name only prompts.
            click(d, "btnAdd");
            QCOMPARE(
                f.prompter.asked.back().text,
                QStringLiteral("Please specify supplier name before pressing the add button."));
            // The spaces are kept: the list and the database show "  Alpha " as typed. The name
            // field is emptied after a successful add.
            edit(d, "edtSupplierName")->setText(QStringLiteral("  Alpha "));
            // The Edit7 text appears in list column 3 of the new item.
            edit(d, "Edit7")->setText(QStringLiteral("a@b.example"));
            click(d, "btnAdd");
            QCOMPARE(list->topLevelItemCount(), 2);
            QCOMPARE(list->currentItem()->text(0), QStringLiteral("  Alpha "));
            QCOMPARE(list->currentItem()->text(3), QStringLiteral("a@b.example"));
            QCOMPARE(edit(d, "edtSupplierName")->text(), QString());

            list->setCurrentItem(list->topLevelItem(1)); // Zeta
            f.dialogs.steps.push_back([](QDialog& e) {
                QCOMPARE(e.windowTitle(), QStringLiteral("Edit supplier"));
                edit(e, "edtName")->setText(QStringLiteral("Zeta Marine"));
                click(e, "Button1");
            });
            click(d, "btnEdit");
            QCOMPARE(list->currentItem()->text(0), QStringLiteral("Zeta Marine"));

            // The first delete is answered No and leaves two items; the second is answered Yes and
            // removes Zeta Marine.
            f.prompter.answers = {Prompter::Answer::No, Prompter::Answer::Yes};
            click(d, "btnDelete");
            QCOMPARE(list->topLevelItemCount(), 2);
            click(d, "btnDelete");
            QCOMPARE(f.prompter.asked.back().text, test::expected::deleteSupplier);
            QCOMPARE(list->topLevelItemCount(), 1);
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::Suppliers);
        QCOMPARE(
            f.db->scalar(QStringLiteral("SELECT group_concat(Navn) FROM Leverandoer")).toString(),
            QStringLiteral("  Alpha "));
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT SupplierId FROM ResDeler")).toInt(),
                 1); // the part keeps its reference
    }

    // Opens spare-part info for a part whose supplier 99 and category 42 are missing from their
    // lists, and checks the labels and the consumption log.
    void moreInfoShowsTheConsumptionLog() {
        MainWindowFixture f;
        f.build().main(101, QStringLiteral("Main engine"));
        test::RegisterBuilder build = f.build();
        // Supplier 99 and category 42 are not in their lists.
        const qint64 filter = build.spare(QStringLiteral("101"), QStringLiteral("Filter"))
                                  .set(QStringLiteral("UnitPrice"), 12.5)
                                  .set(QStringLiteral("SupplierId"), 99)
                                  .department(1)
                                  .set(QStringLiteral("SparesCategoryId"), 42)
                                  .id();
        const qint64 job = build.job(QStringLiteral("101"), QStringLiteral("Change filter")).id();
        // Two consumptions: 2 units at 12.5 on 1 November and 1 unit at 10 on 1 December.
        build.spareConsumed(filter, job, QDate(2026, 11, 1), 2, 12.5)
            .spareConsumed(filter, job, QDate(2026, 12, 1), 1, 10);
        f.open();
        // With nothing selected, the command only prompts and opens no dialog.
        f.window->runCommand(CommandId::SparePartInfo);
        QCOMPARE(
            f.prompter.texts(),
            QStringList{QStringLiteral("Please select a spare part to display more info about!")});
        QVERIFY(f.select(QStringLiteral("101")));
        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Spare part more information"));
            // department(1) shows as "D".
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblDepartment"))->text(),
                     QStringLiteral("D"));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblCategory"))->text(),
                     QString()); // gone
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblSupplier"))->text(), QString());
            // Supplier 99 cannot be found, so its label is blank and its info button is disabled.
            QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("btnSupplierInfo"))->isEnabled());
            auto* log = d.findChild<DetailGrid*>(QStringLiteral("ConsumptionLoggGrid"));
            // The log is newest first, with dates in Norwegian dd.MM.yyyy form.
            QCOMPARE(gridColumn(log, 0), (QStringList{"01.12.2026", "01.11.2026"}));
            QCOMPARE(gridColumn(log, 1), (QStringList{"Change filter", "Change filter"}));
            // Row 1 is the November entry: 2 × 12.5 = 25, shown as "25,00" in column 3.
            QVERIFY(log->item(1, 3)->text().contains(QStringLiteral("25,00")));
            click(d, "CloseBtn");
        });
        f.window->runCommand(CommandId::SparePartInfo);
        // Only the info dialog was shown; the first, unselected run opened none.
        QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("TResDelMerInfo")});
    }
};

TIDEWELL_UI_TEST_MAIN(SparesTest)
#include "SparesTest.moc"

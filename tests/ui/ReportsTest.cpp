// The report catalogue, the filter dialogs with their checks and messages, and the preview.
#include "DialogControls.h"
#include "PdfInfo.h"
#include "ReportRegister.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"
#include "ui/reports/PreviewPageView.h"
#include "ui/reports/ReportPreview.h"
#include "ui/reports/ReportRunner.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

using namespace tidewell;
using test::click;
using test::combo;
using test::comboTexts;
using test::edit;
using test::MainWindowFixture;
using test::pdfInfo;

namespace {

// Expected caption of every message box these tests check, and the Subject written into the
// exported PDF's metadata.
const QString kTidewell = QStringLiteral("Tidewell");

/// Every text the preview's page shows.
QStringList pageTexts(QDialog& d, int page) {
    // The dialog must really be a ReportPreview, since the cast is unchecked. The page index is
    // zero-based, and each element is one whole text run, so contains() checks a full run rather
    // than a substring of one.
    QStringList out;
    for (const TextRun& r : static_cast<ReportPreview&>(d).document().compose(page).runs)
        out << r.text;
    return out;
}

// Runs pdftotext with -layout and "-" so the text comes back on standard output, waiting up to 60
// seconds. If the tool cannot start, the output is empty and later contains() checks fail.
// pdftotext ends each page with a form feed, which the print check counts.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The action must exist under that object name in the dialog, because the pointer from findChild
// is dereferenced without a check.
void trigger(QDialog& d, const char* action) {
    d.findChild<QAction*>(QLatin1String(action))->trigger();
}

/// A preview step that checks the preview and closes it.
test::ScriptedDialogRunner::Step preview(std::function<void(QDialog&)> check) {
    // QCOMPARE returns from this lambda when it fails, so a wrong dialog skips both the check and
    // the close. On success, actClose ends the preview so the scripted runner can hand the next
    // queued step to the next dialog.
    return [check](QDialog& d) {
        QCOMPARE(d.objectName(), QStringLiteral("ReportPreview"));
        check(d);
        trigger(d, "actClose");
    };
}

} // namespace

class ReportsUiTest : public QObject {
    Q_OBJECT

private:
    /// A window on the report register, logged in as Admin.
    void open(MainWindowFixture& f) {
        // The register is filled before f.open(), so the window reads the report data when it
        // opens.
        test::fillReportRegister(*f.db);
        f.open();
    }
    // Skips the catalogue and runs one report kind directly, parented to the window. With user
    // Kari, the catalogue test expects the footer to insert ", User: Kari" before this caption's
    // parenthesised part.
    void run(MainWindowFixture& f, ReportKind kind) {
        ReportRunner(f.window->context(), QStringLiteral("Tidewell - v5.7 (MV Test)"),
                     f.window.get())
            .Run(kind);
    }

private slots:
    // The Norwegian Bokmål locale is why every expected date string in these tests reads
    // dd.MM.yyyy, e.g. 13.12.2026.
    void initTestCase() { AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    // A user added with an empty list still gets the Reports button and command enabled once
    // FormActivate has run. The four queued steps cover: an empty Show that returns to the
    // catalogue, a chosen report, its preview, and a final close.
    void catalogueRunsAReportAndComesBack() {
        MainWindowFixture f;
        test::fillReportRegister(*f.db);
        f.open(f.addUser(QStringLiteral("Kari"), {}));
        f.window->FormActivate();
        QVERIFY(f.window->findChild<QPushButton*>(QStringLiteral("ReportsBtn"))->isEnabled());
        QVERIFY(f.window->command(CommandId::Reports)->isEnabled());

        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Show reports"));
            QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
            auto* list = d.findChild<QListWidget*>(QStringLiteral("ListBox1"));
            QStringList entries;
            for (int i = 0; i < list->count(); ++i)
                entries << list->item(i)->text();
            QCOMPARE(entries,
                     (QStringList{"Certificates", "Completed jobs (history)", "Component List",
                                  "Joborders (expire search)", "Running hour mainlist",
                                  "Spare parts cost", "Spare parts overview", "Supplier list"}));
            // With no selection, Show must reopen the catalogue rather than run a report, which is
            // why shown holds TRapporterFrm twice before the preview.
            list->clearSelection();
            click(d, "btnShow"); // nothing chosen: the catalogue comes straight back
        });
        f.dialogs.steps.push_back([](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("ListBox1"));
            // Row 7 is the last of the eight entries listed above, "Supplier list", matching the
            // preview title checked next.
            list->setCurrentRow(7);
            click(d, "btnShow");
        });
        f.dialogs.steps.push_back(preview([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Preview - Supplier list"));
            // The footer names the program as the window's caption does, with the user.
            QVERIFY(
                pageTexts(d, 0).contains(QStringLiteral("Tidewell - v5.7, User: Kari (MV Test)")));
            // The filled register's suppliers fit on one page, so the footer reads page 1 of 1.
            QVERIFY(pageTexts(d, 0).contains(QStringLiteral("Page 1 of 1, Printed: 13.12.2026")));
            QVERIFY(pageTexts(d, 0).contains(QStringLiteral("ABB Turbo")));
        }));
        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.objectName(), QStringLiteral("TRapporterFrm"));
            click(d, "btnClose");
        });
        // The command returns only after every scripted dialog has run. The empty step queue
        // proves each step was consumed, and the empty prompter proves no message was raised on
        // the way.
        f.window->runCommand(CommandId::Reports);
        QCOMPARE(f.dialogs.shown,
                 (QStringList{"TRapporterFrm", "TRapporterFrm", "ReportPreview", "TRapporterFrm"}));
        QVERIFY(f.dialogs.steps.empty());
        QVERIFY(f.prompter.asked.empty());
    }

    // The rows below follow the dialog's validation order: date/hours missing, hours not numeric,
    // from not numeric, only one of from/to given, to not numeric, and finally a valid filter
    // whose 1990 date matches nothing.
    void jobOrderDialogChecksAndCancel() {
        MainWindowFixture f;
        open(f);
        f.dialogs.steps.push_back([&f](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Joborder report"));
            QCOMPARE(comboTexts(combo(d, "cbJobType")),
                     (QStringList{"", "Bes", "Kla", "Kon", "Ser"}));
            QCOMPARE(comboTexts(combo(d, "cbDepartment")), (QStringList{"", "D", "E", "M"}));
            QLineEdit* date = edit(d, "edtDateExpiresFilter");
            QLineEdit* hours = edit(d, "edtRunningHoursFilter");
            // Both expiry fields stay disabled until the "specified expired jobs" radio is chosen.
            QVERIFY(!date->isEnabled() && !hours->isEnabled());
            d.findChild<QRadioButton*>(QStringLiteral("rbSpecifiedExpiredJobs"))->click();
            QVERIFY(date->isEnabled() && hours->isEnabled());
            QCOMPARE(date->text(), QStringLiteral("13.12.2026"));

            // A null focus means the row does not check which field received focus. Only the
            // no-records row uses that.
            struct Step {
                const char *date, *hours, *from, *to, *message;
                const char* focus;
            } steps[] = {
                {"", "", "", "", "You have to enter either running hours or date expire info.",
                 "edtDateExpiresFilter"},
                {"", "12x", "", "", "The entered expire running hours value is not a valid number.",
                 "edtRunningHoursFilter"},
                {"13.12.2026", "", "1o1", "", "The main component from is not a valid number.",
                 "edtMainCompFrom"},
                {"13.12.2026", "", "100", "",
                 "When filling out main components, you have to fill out both to and from "
                 "component.",
                 "edtMainCompFrom"},
                {"13.12.2026", "", "100", "abc", "The main component to is not a valid number.",
                 "edtMainCompTo"},
                {"01.01.1990", "", "100", "200",
                 "There are no records that match your search criteria", nullptr},
            };
            for (const Step& s : steps) {
                date->setText(QLatin1String(s.date));
                hours->setText(QLatin1String(s.hours));
                edit(d, "edtMainCompFrom")->setText(QLatin1String(s.from));
                edit(d, "edtMainCompTo")->setText(QLatin1String(s.to));
                click(d, "btnOK");
                // back() is the message raised by this click. The final count of six shows each
                // row adds exactly one message.
                QCOMPARE(f.prompter.asked.back().text, QLatin1String(s.message));
                QCOMPARE(f.prompter.asked.back().caption, kTidewell);
                QCOMPARE(f.prompter.asked.back().icon, Prompter::Icon::None);
                if (s.focus)
                    QCOMPARE(d.focusWidget(), edit(d, s.focus));
                // Every failure, including the no-records one, leaves the filter dialog open for
                // another try.
                QVERIFY(d.isVisible()); // still open
            }
            click(d, "btnCancel");
        });
        run(f, ReportKind::JobOrders);
        QCOMPARE(f.dialogs.shown, QStringList{"JobOrderFilterDialog"}); // no preview
        // Six messages, one per table row. Cancel adds none and opens no preview.
        QCOMPARE(f.prompter.asked.size(), size_t(6));
    }

    // Uses the dialog's default expiry date with job type "Kon". The empty running-hours field
    // keeps hour-based jobs off the page.
    void jobOrderDialogBuildsTheChosenReport() {
        MainWindowFixture f;
        open(f);
        f.dialogs.steps.push_back([](QDialog& d) {
            d.findChild<QRadioButton*>(QStringLiteral("rbSpecifiedExpiredJobs"))->click();
            combo(d, "cbJobType")->setCurrentText(QStringLiteral("Kon"));
            click(d, "btnOK");
        });
        f.dialogs.steps.push_back(preview([](QDialog& d) {
            const QStringList texts = pageTexts(d, 0);
            QVERIFY(texts.contains(QStringLiteral("Clean filter")));
            QVERIFY(texts.contains(QStringLiteral("Does not use running hours")));
            QVERIFY(!texts.contains(QStringLiteral("Overhaul")));     // no running hours asked for
            QVERIFY(!texts.contains(QStringLiteral("Check alarms"))); // type Kla, due later today
        }));
        run(f, ReportKind::JobOrders);
        // A filter that passes validation and finds rows raises no message at all.
        QVERIFY(f.prompter.asked.empty());
    }

    void sparesAndSpareCostDialogs() {
        MainWindowFixture f;
        open(f);
        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Spares report"));
            QCOMPARE(comboTexts(combo(d, "cbSparesCategory")),
                     (QStringList{"", "Filters", "Seals"}));
            QCOMPARE(comboTexts(combo(d, "cbCritical")),
                     (QStringList{"", "Critical only", "Non critical only"}));
            // Index 1 is "Critical only". Index 0, the empty entry, leaves criticality unfiltered.
            combo(d, "cbCritical")->setCurrentIndex(1);
            click(d, "btnOK");
        });
        f.dialogs.steps.push_back(preview([](QDialog& d) {
            const QStringList texts = pageTexts(d, 0);
            QVERIFY(texts.contains(QStringLiteral("Oil filter")));
            QVERIFY(texts.contains(QStringLiteral("Fuel valve")));
            QVERIFY(!texts.contains(QStringLiteral("Gasket")));
        }));
        // This run consumes the two steps queued above. The cost steps are queued only afterwards,
        // so they belong to the next run.
        run(f, ReportKind::SpareParts);

        f.dialogs.steps.push_back([&f](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Spare part cost"));
            // The default range runs from one year before the end date, 13.12.2025, up to
            // 13.12.2026.
            QCOMPARE(d.findChild<QDateEdit*>(QStringLiteral("deFromDate"))->date(),
                     QDate(2025, 12, 13));
            QCOMPARE(d.findChild<QDateEdit*>(QStringLiteral("deToDate"))->date(),
                     QDate(2026, 12, 13));
            QCOMPARE(comboTexts(combo(d, "cbSuppliers")),
                     (QStringList{"", "ABB Turbo", "Wartsila"}));
            combo(d, "cbDepartments")->setCurrentText(QStringLiteral("D"));
            click(d, "btnOK");
            // Department D matches no cost rows. The dialog stays open after the message, so the
            // same step can retry.
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("There are no records that match your search criteria"));
            // Index 0 is the empty entry, which drops the department filter before filtering by
            // supplier instead.
            combo(d, "cbDepartments")->setCurrentIndex(0);
            combo(d, "cbSuppliers")->setCurrentText(QStringLiteral("ABB Turbo"));
            click(d, "btnOK");
        });
        f.dialogs.steps.push_back(preview([](QDialog& d) {
            const QStringList texts = pageTexts(d, 0);
            QVERIFY(texts.contains(QStringLiteral("Total price:")));
            QVERIFY(texts.contains(QStringLiteral("Oil filter")));
            QVERIFY(!texts.contains(QStringLiteral("Gasket")));
        }));
        run(f, ReportKind::SparePartsCost);
        // Exactly one message across both runs: the spares run raised none, and the cost run only
        // the department miss.
        QCOMPARE(f.prompter.asked.size(), size_t(1));
    }

    void completedJobsDialog() {
        MainWindowFixture f;
        open(f);
        f.dialogs.steps.push_back([&f](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Completed jobs filter"));
            QCOMPARE(d.findChild<QDateEdit*>(QStringLiteral("dtExpireFromFilter"))->date(),
                     QDate(2026, 4, 17));
            QCOMPARE(d.findChild<QDateEdit*>(QStringLiteral("dtExpireToFilter"))->date(),
                     QDate(2026, 12, 13));
            // With only "from" filled, the dialog asks for both. It then reports the non-numeric
            // "to", and with 101 to 101 it previews main component 101 only.
            edit(d, "edtMainComponentFrom")->setText(QStringLiteral("101"));
            click(d, "btnOK");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("You have to fill in both main component from and to"));
            edit(d, "edtMainComponentTo")->setText(QStringLiteral("x"));
            click(d, "btnOK");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("The main component to is not a valid number."));
            edit(d, "edtMainComponentTo")->setText(QStringLiteral("101"));
            click(d, "btnOK");
        });
        f.dialogs.steps.push_back(preview([](QDialog& d) {
            const QStringList texts = pageTexts(d, 0);
            QVERIFY(texts.contains(QStringLiteral("Turbocharger")));
            QVERIFY(texts.contains(QStringLiteral("Main engine (is deleted)"))); // 101.02
            QVERIFY(!texts.contains(QStringLiteral("Auxiliary engine")));
        }));
        run(f, ReportKind::CompletedJobs);
        // The two messages are the missing-"to" and the invalid-"to" ones. The accepted filter
        // adds none.
        QCOMPARE(f.prompter.asked.size(), size_t(2));
    }

    // The register is left empty here, so the supplier list reports that it found nothing. It
    // still opens a one-page preview carrying the report title.
    void reportWithoutFilterTellsItFoundNothingAndStillPreviews() {
        MainWindowFixture f;
        f.open();
        f.dialogs.steps.push_back(preview([](QDialog& d) {
            QCOMPARE(static_cast<ReportPreview&>(d).document().pageCount(), 1);
            QVERIFY(pageTexts(d, 0).contains(QStringLiteral("Supplier list")));
        }));
        run(f, ReportKind::SupplierList);
        // texts() lists every message text, so this checks the "nothing found" note is the only
        // message raised.
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("No suppliers found.")});
        QCOMPARE(f.prompter.asked.front().caption, kTidewell);
    }

    // The 150 extra rows are enough to spread the component list over at least three pages, so
    // every navigation action has somewhere to go.
    void previewNavigationZoomFindAndOutline() {
        MainWindowFixture f;
        test::fillReportRegister(*f.db);
        test::RegisterBuilder build = f.build();
        // The number is zero-padded to width 3, e.g. i = 7 gives "102.007" and i = 140 gives
        // "102.140", so the codes sort in numeric order.
        for (int i = 1; i <= 150; ++i)
            build.sub(QStringLiteral("102.%1").arg(i, 3, 10, QLatin1Char('0')),
                      QStringLiteral("Pipe section %1").arg(i));
        f.open();
        f.dialogs.steps.push_back(preview([&f](QDialog& d) {
            auto& p = static_cast<ReportPreview&>(d);
            PreviewPageView* view = p.view();
            const int pages = p.document().pageCount();
            QVERIFY(pages >= 3);
            auto* pageNo = d.findChild<QSpinBox*>(QStringLiteral("edtPageNo"));
            // The spin box counts from 1 while the view's currentPage() counts from 0. After
            // "next", the view shows 1 and the spin box 2.
            QCOMPARE(pageNo->value(), 1);
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblPageCount"))->text().trimmed(),
                     QStringLiteral("of %1").arg(pages));
            trigger(d, "actNextPage");
            QCOMPARE(view->currentPage(), 1);
            QCOMPARE(pageNo->value(), 2);
            trigger(d, "actLastPage");
            QCOMPARE(view->currentPage(), pages - 1);
            QCOMPARE(pageNo->value(), pages);
            trigger(d, "actFirstPage");
            QCOMPARE(view->currentPage(), 0);
            // Setting the spin box drives the view: the value 3 selects page index 2.
            pageNo->setValue(3);
            QCOMPARE(view->currentPage(), 2);
            trigger(d, "actPriorPage");
            QCOMPARE(view->currentPage(), 1);

            QComboBox* zoom = combo(d, "cbZoom");
            QCOMPARE(view->zoomMode(), PreviewPageView::ZoomMode::FitWidth);
            zoom->setCurrentText(QStringLiteral("200%"));
            // setCurrentText does not emit editingFinished, so the signal is emitted by hand to
            // make the zoom box apply the typed value.
            zoom->lineEdit()->editingFinished();
            QCOMPARE(view->zoomMode(), PreviewPageView::ZoomMode::Percent);
            QCOMPARE(view->zoom(), 2.0);
            QCOMPARE(view->currentPage(), 1); // the same page stays in view
            // Text that is not a zoom value is rejected, and the box falls back to the last valid
            // text, "200%".
            zoom->setCurrentText(QStringLiteral("much"));
            zoom->lineEdit()->editingFinished();
            QCOMPARE(zoom->currentText(), QStringLiteral("200%"));
            zoom->textActivated(QStringLiteral("Fit page"));
            QCOMPARE(view->zoomMode(), PreviewPageView::ZoomMode::FitPage);
            const QSizeF page = p.document().pageSize();
            // Fit-page zoom is the smaller of the width and height ratios after a 24-pixel margin,
            // scaled by 720 over the screen DPI. For example, a 824×624 viewport, an 8000×12000
            // page and 96 DPI give min(800/8000, 600/12000) = 0.05, times 7.5, which is 0.375.
            const double fit = std::min((view->viewport()->width() - 24.0) / page.width(),
                                        (view->viewport()->height() - 24.0) / page.height()) *
                               720.0 / view->logicalDpiX();
            QVERIFY(qAbs(view->zoom() - fit) < 1e-9);

            // Find goes to the page of the text and marks it.
            edit(d, "edtFind")->setText(QStringLiteral("pipe section 140"));
            trigger(d, "actFindNext");
            const int found = view->currentPage();
            QVERIFY(pageTexts(d, found).contains(QStringLiteral("Pipe section 140")));
            const QImage image = view->pageImage(found);
            // Scans the page image until one pixel has the orange mark colour (255, 150, 30),
            // proving the match is highlighted.
            bool marked = false;
            for (int y = 0; y < image.height() && !marked; ++y)
                for (int x = 0; x < image.width() && !marked; ++x)
                    marked = image.pixelColor(x, y) == QColor(255, 150, 30);
            QVERIFY(marked);
            edit(d, "edtFind")->setText(QStringLiteral("Impeller"));
            trigger(d, "actFindNext");
            // A failed search stays on the current page and raises a message quoting the search
            // text.
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("The text \"Impeller\" was not found in the report."));

            // The outline holds the groups; a click goes to the group's page.
            auto* outline = d.findChild<QTreeWidget*>(QStringLiteral("OutlineTree"));
            // The outline is shown by default, with one top-level item per component group.
            QVERIFY(outline->isVisible());
            QStringList groups;
            for (int i = 0; i < outline->topLevelItemCount(); ++i)
                groups << outline->topLevelItem(i)->text(0);
            QCOMPARE(groups,
                     (QStringList{"101 Main engine", "102 Auxiliary engine", "112 Certificates"}));
            // Returning to the first page first means the jump to the last page can only come from
            // the outline click.
            trigger(d, "actFirstPage");
            QTreeWidgetItem* certificates = outline->topLevelItem(2);
            QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                              outline->visualItemRect(certificates).center());
            QCOMPARE(view->currentPage(), pages - 1);
            QVERIFY(pageTexts(d, pages - 1).contains(QStringLiteral("Certificates")));
            trigger(d, "actOutline");
            QVERIFY(!outline->isVisible());
        }));
        // push_front puts this catalogue step ahead of the preview step queued above, so the runs
        // go: choose row 2 ("Component List"), preview, then close the catalogue.
        f.dialogs.steps.push_front([](QDialog& d) {
            d.findChild<QListWidget*>(QStringLiteral("ListBox1"))->setCurrentRow(2);
            click(d, "btnShow");
        });
        f.dialogs.steps.push_back([](QDialog& d) { click(d, "btnClose"); });
        f.window->runCommand(CommandId::Reports);
        QVERIFY(f.dialogs.steps.empty());
    }

    // QTemporaryDir removes both PDFs when the test ends. The nested dialog steps are pushed to
    // the front from inside the preview step, so each one serves the dialog the next action opens.
    void previewExportsPrintsAndSetsUpThePage() {
        MainWindowFixture f;
        test::fillReportRegister(*f.db);
        f.open(f.addUser(QStringLiteral("Kari"), {}));
        QTemporaryDir out;
        const QString exported = QDir(out.path()).filePath(QStringLiteral("components.pdf"));
        const QString printed = QDir(out.path()).filePath(QStringLiteral("printed.pdf"));
        f.dialogs.steps.push_back(preview([&](QDialog& d) {
            auto& p = static_cast<ReportPreview&>(d);
            p.setExportFolder(out.path());
            f.dialogs.steps.push_front([&](QDialog& save) {
                auto& dialog = static_cast<QFileDialog&>(save);
                // The save dialog proposes the report title as the file name, with a .pdf suffix.
                QCOMPARE(QFileInfo(dialog.selectedFiles().value(0)).fileName(),
                         QStringLiteral("Component list.pdf"));
                // Typed into the name field, as a user does in the open dialog.
                dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(exported);
                static_cast<QDialog&>(dialog).accept();
            });
            trigger(d, "actExportPdf");
            QVERIFY(pdfText(exported).contains(QStringLiteral("Turbocharger")));
            // The user's own file, by the user logged in.
            QCOMPARE(QFile::permissions(exported),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
            QCOMPARE(pdfInfo(exported, QStringLiteral("Author")), QStringLiteral("Kari"));
            QCOMPARE(pdfInfo(exported, QStringLiteral("Subject")), kTidewell);
            QCOMPARE(pdfInfo(exported, QStringLiteral("Title")), QStringLiteral("Component list"));

            // Replacing a file is asked first; No leaves it alone.
            const QDateTime written = QFileInfo(exported).lastModified();
            // The queued No answers the overwrite question, so the export must stop without
            // touching the file. The unchanged modification time proves this.
            f.prompter.answers.push_back(Prompter::Answer::No);
            f.dialogs.steps.push_front([&](QDialog& save) {
                save.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(exported);
                save.accept();
            });
            trigger(d, "actExportPdf");
            // The path in the question uses native separators, so on Windows it shows backslashes.
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("The file %1 already exists. Do you want to replace it?")
                         .arg(QDir::toNativeSeparators(exported)));
            QCOMPARE(QFileInfo(exported).lastModified(), written);

            // Page setup: landscape paper lays the report out again.
            const int portraitPages = p.document().pageCount();
            const QSizeF portrait = p.document().pageSize();
            f.dialogs.steps.push_front([](QDialog& setup) {
                // Both the radio button and the printer's orientation are set, so landscape holds
                // whichever of them the dialog reads on accept.
                setup.findChild<QRadioButton*>(QStringLiteral("landscape"))->click();
                static_cast<QPageSetupDialog&>(setup).printer()->setPageOrientation(
                    QPageLayout::Landscape);
                setup.done(QDialog::Accepted);
            });
            trigger(d, "actPageSetup");
            // Landscape swaps the page's width and height. The report is laid out again, and the
            // wider but shorter pages can only keep or raise the page count.
            QCOMPARE(p.document().pageSize(), portrait.transposed());
            QVERIFY(p.document().pageCount() >= portraitPages);
            QVERIFY(pageTexts(d, 0).contains(QStringLiteral("Component list")));

            // Print page 1 of the new layout to a PDF printer.
            f.dialogs.steps.push_front([&](QDialog& dialog) {
                QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(printed);
                // Printing pages 1 to 1 of the new layout must produce a PDF with exactly one form
                // feed, i.e. one page.
                printer->setPrintRange(QPrinter::PageRange);
                printer->setFromTo(1, 1);
                dialog.done(QDialog::Accepted);
            });
            trigger(d, "actPrint");
            const QString text = pdfText(printed);
            QVERIFY(text.contains(QStringLiteral("Component list")));
            QCOMPARE(text.count(QLatin1Char('\f')), 1); // one page
        }));
        run(f, ReportKind::ComponentList);
        // The preview is recorded first because it opened before the dialogs launched from inside
        // it. Both export attempts then count as ExportPdfDialog.
        QCOMPARE(f.dialogs.shown,
                 (QStringList{"ReportPreview", "ExportPdfDialog", "ExportPdfDialog",
                              "PageSetupDialog", "PrintDialog"}));
    }
};

TIDEWELL_UI_TEST_MAIN(ReportsUiTest)
#include "ReportsTest.moc"

/*
 * Checks shared widget helpers without a main window: the program icon lookup, the integer and
 * date field checks, the date picker that each date field opens on a double click, and combo
 * filling. Field checks report through a RecordingPrompter. Dialogs the code opens are answered by
 * a ScriptedDialogRunner, whose queued steps act on each one as it is shown. A FixedClock pins
 * today's date so the text a failed date check writes back is known.
 */
#include "DialogControls.h"
#include "RecordingPrompter.h"
#include "ScriptedDialogRunner.h"
#include "TempDir.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/AppContext.h"
#include "ui/common/ComboFill.h"
#include "ui/common/Icons.h"
#include "ui/common/TFieldValidation.h"
#include "ui/jobs/TEditJobFrm.h"
#include "ui/jobs/TPostphoneFrm.h"
#include "ui/jobs/TSertMerInfoFrm.h"
#include "ui/search/TForfalltFrm.h"
#include "ui/signout/TNyHistorikkFKomp.h"
#include "ui/signout/TServiceReportFrm.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace tidewell;
using test::RecordingPrompter;

// The locale set in initTestCase gives the dd.mm.yyyy format the date texts here use; the date
// test switches locale and then sets it back so later tests still see it.
class CommonWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    // For each layout, two sizes of a single-colour icon are written and programIcon is given the
    // bin folder. Both sizes must be found, and the 48-pixel image must read back in the fill
    // colour.
    void programIconComesFromTheBuildTreeOrTheInstallation() {
        // A build tree keeps the rendered sizes in icons/hicolor beside the program; an
        // installation in <prefix>/share/icons/hicolor beside its bin folder.
        for (const char* place : {"bin/icons/hicolor", "share/icons/hicolor"}) {
            QTemporaryDir prefix;
            const QDir root(prefix.path());
            for (int size : {16, 48}) {
                const QString dir = root.filePath(
                    QStringLiteral("%1/%2x%2/apps").arg(QLatin1String(place)).arg(size));
                QVERIFY(QDir().mkpath(dir));
                QImage image(size, size, QImage::Format_ARGB32);
                image.fill(Qt::darkBlue);
                QVERIFY(image.save(QDir(dir).filePath(QStringLiteral("tidewell.png"))));
            }
            // For the build-tree layout this folder already exists; for the installation it is
            // made empty, so the icons must be found beside it.
            QVERIFY(root.mkpath(QStringLiteral("bin")));
            const QIcon icon = programIcon(root.filePath(QStringLiteral("bin")));
            QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
            QCOMPARE(icon.pixmap(48).toImage().pixelColor(24, 24), QColor(Qt::darkBlue));
        }
    }

    // A disabled field passes even with bad text, as do blank and whole-number text, with no
    // prompt. Only enabled text that is not a number fails; it shows the given message under the
    // caption Information and moves focus to the field.
    void integerCheckSkipsDisabledAndBlankFields() {
        RecordingPrompter prompter;
        QWidget form;
        auto* e = new QLineEdit(&form);
        // The form is shown so the field can take focus, which the last check needs.
        form.show();
        e->setText(QStringLiteral("12a"));
        e->setEnabled(false);
        QVERIFY(TFieldValidation::ValidateInteger(e, QStringLiteral("bad"), prompter));
        e->setEnabled(true);
        e->setText(QStringLiteral("  "));
        QVERIFY(TFieldValidation::ValidateInteger(e, QStringLiteral("bad"), prompter));
        e->setText(QStringLiteral("42"));
        QVERIFY(TFieldValidation::ValidateInteger(e, QStringLiteral("bad"), prompter));
        QVERIFY(prompter.asked.empty());
        e->setText(QStringLiteral("12a"));
        QVERIFY(!TFieldValidation::ValidateInteger(
            e, QStringLiteral("Running hours must be a number"), prompter));
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Running hours must be a number")});
        QCOMPARE(prompter.asked[0].caption, QStringLiteral("Information"));
        QCOMPARE(form.focusWidget(), e);
    }

    // Unlike the integer check, a disabled field holding an impossible day, the 31st of February,
    // still fails, and its text is replaced with the clock's today. Only a hidden field passes
    // unchecked.
    void dateCheckComplainsEvenOnADisabledFieldAndPutsTodayIn() {
        RecordingPrompter prompter;
        FixedClock clock(QDate(2026, 12, 13));
        QWidget form;
        auto* e = new QLineEdit(&form);
        form.show();
        e->setText(QStringLiteral("1.3.2026"));
        QVERIFY(TFieldValidation::ValidateDateDefault(e, prompter, clock));
        e->setText(QStringLiteral("31.02.2026"));
        e->setEnabled(false);
        QVERIFY(!TFieldValidation::ValidateDateDefault(e, prompter, clock));
        const QString message = QStringLiteral(
            "The date that you have entered is reported to be the wrong format! Please type a "
            "valid date (dd.mm.yyyy) in this field! You can also double click field to select "
            "date.");
        QCOMPARE(prompter.texts(), QStringList{message});
        QCOMPARE(e->text(), QStringLiteral("13.12.2026"));
        e->hide();
        e->setText(QStringLiteral("nonsense"));
        QVERIFY(TFieldValidation::ValidateDateDefault(e, prompter, clock)); // hidden fields pass

        // The message names the format of the user's locale.
        AppLocale::set(QLocale(QLocale::English, QLocale::UnitedStates));
        // Under the US locale the message names m/d/yyyy; the Norwegian locale is restored for the
        // tests after this one.
        QVERIFY(TFieldValidation::defaultDateMessage().contains(QStringLiteral("(m/d/yyyy)")));
        AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    }

    // Six dialogs, one date field each: a double click must open exactly one picker, starting on
    // the field's date. The date chosen in the picker is written back in the locale's format, with
    // leading zeros.
    void everyDateFieldOpensThePickerOnADoubleClick() {
        test::TempRegister reg;
        RecordingPrompter prompter;
        test::ScriptedDialogRunner dialogs;
        FixedClock clock(QDate(2026, 12, 13));
        TMSysUserSettings settings;
        AppContext ctx(*reg.db, prompter, dialogs, clock);
        ctx.user = &settings;
        const JobActions actions(ctx, {});

        TEditJobFrm job(ctx);
        job.InitDialog(TEditJobFrm::Mode::Add, 0, QStringLiteral("0"));
        TSertMerInfoFrm certificate(ctx);
        TPostphoneFrm postpone(ctx);
        JobRecord dateJob;
        dateJob.dueDate = QDate(2026, 12, 13);
        postpone.SetupPostpone(dateJob);
        TNyHistorikkFKomp signOut(ctx);
        TServiceReportFrm event(ctx);
        TForfalltFrm search(actions, {.signOut = true, .postpone = true});
        // The specified-expired option is clicked first so the search dialog's date field is in
        // use.
        search.findChild<QRadioButton*>(QStringLiteral("rbSpecifiedExpiredJobs"))->click();
        const std::pair<QDialog*, const char*> fields[] = {
            {&job, "ExpireDateEdt"}, {&certificate, "Edit1"},       {&postpone, "NewExpireDateTxt"},
            {&signOut, "Edit4"},     {&event, "DatePerformedEdit"}, {&search, "edtExpireDate"}};
        for (const auto& [dialog, name] : fields) {
            dialog->show();
            auto* field = dialog->findChild<QLineEdit*>(QLatin1String(name));
            field->setText(QStringLiteral("20.12.2026"));
            dialogs.steps.push_back([](QDialog& picker) {
                auto* calendar =
                    picker.findChild<QCalendarWidget*>(QStringLiteral("MonthCalendar1"));
                QCOMPARE(calendar->selectedDate(),
                         QDate(2026, 12, 20)); // opens on the field's date
                calendar->setSelectedDate(QDate(2027, 3, 4));
                test::click(picker, "Button1");
            });
            QTest::mouseDClick(field, Qt::LeftButton);
            QCOMPARE(dialogs.shown.size(), qsizetype(1));
            QCOMPARE(field->text(), QStringLiteral("04.03.2027"));
            // Cleared so that each dialog is checked for exactly one picker of its own.
            dialogs.shown.clear();
            dialog->hide();
        }
        QVERIFY(prompter.asked.empty());
    }

    // With EmptyEntry::First the blank item takes index 0, so id 2 lands at index 2, and the blank
    // item gives an empty id. An id not in the rows, such as 99, leaves nothing selected. No rows
    // give no items, even when the empty entry is asked for.
    void fillComboWithEmptyEntryAndSelection() {
        QComboBox combo;
        const std::vector<ComboEntry> rows = {{1, QStringLiteral("D"), QStringLiteral("Deck")},
                                              {2, QStringLiteral("M"), QStringLiteral("Machine")}};
        FillCombo(&combo, rows, EmptyEntry::First, 2);
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.currentIndex(), 2);
        QCOMPARE(GetComboId(&combo), QStringLiteral("2"));
        combo.setCurrentIndex(0);
        QCOMPARE(GetComboId(&combo), QString()); // the empty entry means none

        FillCombo(&combo, rows, EmptyEntry::None, 99);
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(GetComboId(&combo), QString());
        FillCombo(&combo, {}, EmptyEntry::First, 1);
        QCOMPARE(combo.count(), 0);
    }
};

TIDEWELL_UI_TEST_MAIN(CommonWidgetsTest)
#include "CommonWidgetsTest.moc"

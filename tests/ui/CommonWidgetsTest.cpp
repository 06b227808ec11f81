#include "RecordingPrompter.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "ui/common/ComboFill.h"
#include "ui/common/TFieldValidation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace tidewell;
using test::RecordingPrompter;

class CommonWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    void integerCheckSkipsDisabledAndBlankFields() {
        RecordingPrompter prompter;
        QWidget form;
        auto* e = new QLineEdit(&form);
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
        QCOMPARE(prompter.texts(), QStringList{TFieldValidation::kDefaultDateMessage});
        QCOMPARE(e->text(), QStringLiteral("13.12.2026"));
        e->hide();
        e->setText(QStringLiteral("nonsense"));
        QVERIFY(TFieldValidation::ValidateDateDefault(e, prompter, clock)); // hidden fields pass
    }

    void fillComboWithEmptyEntryAndSelection() {
        QComboBox combo;
        const std::vector<ComboEntry> rows = {{1, QStringLiteral("D"), QStringLiteral("Deck")},
                                              {2, QStringLiteral("M"), QStringLiteral("Machine")}};
        FillCombo(&combo, rows, true, 2);
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.currentIndex(), 2);
        QCOMPARE(GetComboId(&combo), QStringLiteral("2"));
        combo.setCurrentIndex(0);
        QCOMPARE(GetComboId(&combo), QString()); // the empty entry means none

        FillCombo(&combo, rows, false, 99);
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(GetComboId(&combo), QString());
        FillCombo(&combo, {}, true, 1);
        QCOMPARE(combo.count(), 0);
    }
};

TIDEWELL_UI_TEST_MAIN(CommonWidgetsTest)
#include "CommonWidgetsTest.moc"

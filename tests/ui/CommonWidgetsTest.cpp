#include "RecordingPrompter.h"
#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "ui/common/ComboFill.h"
#include "ui/common/Icons.h"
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
            QVERIFY(root.mkpath(QStringLiteral("bin")));
            const QIcon icon = programIcon(root.filePath(QStringLiteral("bin")));
            QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
            QCOMPARE(icon.pixmap(48).toImage().pixelColor(24, 24), QColor(Qt::darkBlue));
        }
    }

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

QTEST_MAIN(CommonWidgetsTest)
#include "CommonWidgetsTest.moc"

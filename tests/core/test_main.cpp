#include "RecordingPrompter.h"
#include "core/common/AppLocale.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Dates in the tests are written dd.MM.yyyy, the short format of this locale.
    tidewell::AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    tidewell::test::RecordingPrompter::failTest() = [](const QString& why) {
        ADD_FAILURE() << why.toStdString();
    };
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

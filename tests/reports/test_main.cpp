#include "core/common/AppLocale.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Reports measure text, which needs the fonts of a GUI application (offscreen in tests).
    QGuiApplication app(argc, argv);
    // Dates in the tests are written dd.MM.yyyy, the short format of this locale.
    tidewell::AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

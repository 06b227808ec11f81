#pragma once

#include "ui/app/TidewellApplication.h"

#include <QStandardPaths>
#include <QtTest>

/// The main function of a widget test: the program's own application object, so that an error
/// escaping an event handler is handled as in the program, and settings kept apart from the
/// user's own.
#define TIDEWELL_UI_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char* argv[]) {                                                             \
        tidewell::TidewellApplication app(argc, argv);                                             \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

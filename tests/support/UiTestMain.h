#pragma once

#include "RecordingPrompter.h"
#include "ui/app/TidewellApplication.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

/// The main function of a widget test: the program's own application object, so that an error
/// escaping an event handler is handled as in the program, and the window settings in a folder
/// of the test run's own, never in the user's. A question no test scripted fails the test.
#define TIDEWELL_UI_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char* argv[]) {                                                             \
        tidewell::TidewellApplication app(argc, argv);                                             \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        QTemporaryDir settings;                                                                    \
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());        \
        tidewell::test::RecordingPrompter::failTest() = [](const QString& why) {                   \
            QTest::qFail(qUtf8Printable(why), __FILE__, __LINE__);                                 \
        };                                                                                         \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#pragma once

#include "RecordingPrompter.h"
#include "RegisterBuilder.h"
#include "ScriptedDialogRunner.h"
#include "core/common/Clock.h"
#include "core/db/Database.h"
#include "core/users/TMSysUserSettings.h"
#include "core/users/UserStore.h"
#include "ui/app/TMainForm.h"
#include "ui/app/TidewellApplication.h"
#include "ui/common/AppContext.h"
#include "ui/common/DetailGrid.h"
#include "ui/common/RowGrid.h"
#include "ui/components/TfrmAddComponent.h"
#include "ui/model/TMaintenanceSystem.h"
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

namespace tidewell::test {

/// A main window on a fresh register, with a pinned clock, a recording prompter and scripted
/// dialogs, logged in as the user of the given id (the seeded Admin by default).
struct MainWindowFixture {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    RecordingPrompter prompter;
    ScriptedDialogRunner dialogs;
    FixedClock clock{QDate(2026, 12, 13)};
    std::unique_ptr<TMSysUserSettings> settings;
    std::unique_ptr<TMainForm> window;
    std::unique_ptr<AppContext> context;

    MainWindowFixture() {
        db = Database::createNew(QDir(dir.path()).filePath(QStringLiteral("Tidewell.mdb")));
        // Errors that escape an event handler show up among the messages asked, as in the
        // program.
        if (TidewellApplication* app = TidewellApplication::instance())
            app->setErrorPrompter(&prompter);
    }
    ~MainWindowFixture() {
        if (TidewellApplication* app = TidewellApplication::instance())
            app->setErrorPrompter(nullptr);
    }
    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;

    /// Builds the window after the test has filled the register.
    void open(qint64 userId = 1) {
        window = std::make_unique<TMainForm>(prompter, dialogs, clock);
        window->InitMaintenanceSystem(*db);
        settings = std::make_unique<TMSysUserSettings>();
        UserStore users(*db);
        settings->LoadUser(QString::number(userId), users);
        window->SetUserSettings(settings.get());
        window->ShowVesselIdentity(QStringLiteral("MV Test"), QStringLiteral("1234567"));
    }
    TMaintenanceSystem& model() { return *window->model(); }
    /// The window's services once it is open; before that, the same services without a window.
    AppContext& ctx() {
        if (window)
            return window->context();
        if (!context)
            context = std::make_unique<AppContext>(*db, prompter, dialogs, clock);
        return *context;
    }
    QTreeWidget* tree() {
        return window->findChild<QTreeWidget*>(QStringLiteral("MaintenanceSysTreeView"));
    }
    RowGrid* grid(const char* name) { return window->findChild<RowGrid*>(QLatin1String(name)); }
    bool select(const QString& number) { return model().SelectComponentNode(number); }

    qint64 addUser(const QString& name, std::initializer_list<int> rights) {
        return build().user(name, name.left(2).toUpper(), rights).id();
    }
    /// Writes rows into the register: `f.build().main(101, "Main engine").sub(…)`.
    RegisterBuilder build() { return RegisterBuilder(*db); }
};

} // namespace tidewell::test

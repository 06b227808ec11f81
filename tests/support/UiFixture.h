#pragma once

#include "RecordingPrompter.h"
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
        settings = std::make_unique<TMSysUserSettings>(prompter);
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
        db->exec(
            QStringLiteral(
                "INSERT INTO UserAdm (RealName, Initials, UserName, PassWrd) VALUES (?, ?, ?, '')"),
            {name, name.left(2).toUpper(), name});
        const qint64 id = db->lastInsertId();
        for (int r : rights)
            db->exec(QStringLiteral("INSERT INTO UserRights (UserID, RightsID) VALUES (?, ?)"),
                     {id, r});
        return id;
    }
    void main(int number, const QString& name) {
        db->exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)"),
                 {number, name});
    }
    void sub(const QString& number, const QString& name, bool deleted = false) {
        const qsizetype point = number.lastIndexOf(QLatin1Char('.'));
        db->exec(QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, "
                                "ParentNodeNr, IsDeleted) VALUES (?, ?, ?, ?, ?)"),
                 {number.section(QLatin1Char('.'), 0, 0).toInt(), number, name, number.left(point),
                  deleted ? 1 : 0});
    }
};

} // namespace tidewell::test

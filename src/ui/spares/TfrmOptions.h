#pragma once

#include "core/spares/CodeListStore.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QTabWidget;

namespace tidewell {

class AppContext;
class Database;
class DetailGrid;
class DialogRunner;
class Prompter;

/// "Options": the auto-update option, the register's currency and the three code lists.
class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    enum Page { GeneralPage = 0, JobTypesPage = 1, DepartmentsPage = 2, SpareCategoriesPage = 3 };

    explicit TfrmOptions(AppContext& ctx, QWidget* parent = nullptr);
    void showPage(int page);
    void SetAutoUpdate(bool on);
    bool autoUpdate() const;
    /// The register's currency, as an ISO 4217 code.
    void setCurrency(const QString& isoCode);
    QString currency() const;

    /// From the menu: all pages, the option read from and written back to the register however
    /// the dialog is closed. A page of -1 shows the first page.
    static void ShowOptions(AppContext& ctx, QWidget* owner, int page);
    /// From the spare part dialog: the given code-list page only; the option is not touched.
    static void ShowCodeList(AppContext& ctx, QWidget* owner, int page);

private:
    struct ListPage {
        CodeList list;
        DetailGrid* grid;
    };
    QWidget* buildListPage(ListPage& page, const char* gridName, const QStringList& headers,
                           const char* newName, const char* editName, const char* deleteName);
    void fill(ListPage& page, const QString& selectName);
    void newEntry(ListPage& page);
    void editEntry(ListPage& page);
    void deleteEntry(ListPage& page);
    void reportError(const QString& text);

    Database& db_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    QTabWidget* pcJobList_;
    QCheckBox* rbEnableAutoUpdate_;
    QComboBox* cbCurrency_;
    ListPage jobTypes_{CodeList::JobTypes, nullptr};
    ListPage departments_{CodeList::Departments, nullptr};
    ListPage categories_{CodeList::SparesCategory, nullptr};
};

} // namespace tidewell

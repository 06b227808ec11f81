/*
 * Options dialog with a General settings tab for auto update and currency, plus three code-list
 * tabs for job types, departments and spare categories. buildListPage builds each code-list tab
 * for a page (jobTypes_, departments_ or categories_). Its buttons call newEntry, editEntry or
 * deleteEntry with that page; these write through CodeListStore for the page's list at once and
 * then refresh the grid. ShowOptions loads the general settings before running the dialog and
 * saves them afterwards, while ShowCodeList only runs it.
 */
#include "TfrmOptions.h"
#include "ui/common/AppContext.h"

#include "TFrmNameAndDescription.h"
#include "TFrmSpareCategory.h"
#include "core/common/AppLocale.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/db/MetaStore.h"
#include "ui/common/DetailGrid.h"
#include "ui/common/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tidewell {

namespace {
// The user-visible texts for one code list, kept as Latin-1 C strings and converted where they are
// shown.
struct Texts {
    const char* newCaption;
    const char* editCaption;
    const char* selectToEdit;
    const char* selectToDelete;
    const char* deleteQuestion;
};
Texts textsFor(CodeList list) {
    // SparesCategory breaks out to the return after the switch, so it, and any value not matched,
    // gets the spare category texts.
    switch (list) {
    case CodeList::JobTypes:
        return {"New job type", "Edit job type", "Please select job type to edit.",
                "Please select a job type to delete.",
                "Are you sure you want to delete this job type?"};
    case CodeList::Departments:
        return {"New department", "Edit department", "Please select a department to edit.",
                "Please select a department to delete.",
                "Are you sure you want to delete this department"};
    case CodeList::SparesCategory:
        break;
    }
    return {"New spare category", "Edit spare category", "Please select a spare category to edit.",
            "Please select a spare category to delete.",
            "Are you sure you want to delete this spare category?"};
}
} // namespace

TfrmOptions::TfrmOptions(AppContext& ctx, QWidget* parent)
    : QDialog(parent), db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs) {
    setObjectName(QStringLiteral("TfrmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    // The tabs are added as 0 General settings, 1 Job types, 2 Departments and 3 Spare categories;
    // the page index given to showPage follows this order.
    pcJobList_ = new QTabWidget(this);
    pcJobList_->setObjectName(QStringLiteral("pcJobList"));

    auto* general = new QWidget;
    rbEnableAutoUpdate_ = new QCheckBox(QStringLiteral("Enable auto update"), general);
    rbEnableAutoUpdate_->setObjectName(QStringLiteral("rbEnableAutoUpdate"));
    cbCurrency_ = new QComboBox(general);
    cbCurrency_->setObjectName(QStringLiteral("cbCurrency"));
    // The list starts with AppLocale's codes; setCurrency appends any code not among them.
    cbCurrency_->addItems(AppLocale::currencyCodes());
    auto* currencyLabel = new QLabel(QStringLiteral("Currency:"), general);
    currencyLabel->setBuddy(cbCurrency_);
    auto* currencyRow = new QHBoxLayout;
    currencyRow->addWidget(currencyLabel);
    currencyRow->addWidget(cbCurrency_);
    currencyRow->addStretch();
    auto* gl = new QVBoxLayout(general);
    gl->addWidget(rbEnableAutoUpdate_);
    gl->addLayout(currencyRow);
    gl->addStretch();
    pcJobList_->addTab(general, QStringLiteral("General settings"));
    pcJobList_->addTab(buildListPage(jobTypes_, "JobTypesGrid",
                                     {QStringLiteral("Name"), QStringLiteral("Description")},
                                     "btnNewJobType", "btnEditJobType", "btnDeleteJobType"),
                       QStringLiteral("Job types"));
    pcJobList_->addTab(buildListPage(departments_, "DepartmentsGrid",
                                     {QStringLiteral("Name"), QStringLiteral("Description")},
                                     "btnNewDepartment", "btnEditDepartment",
                                     "btnDeleteDepartment"),
                       QStringLiteral("Departments"));
    pcJobList_->addTab(buildListPage(categories_, "SparesCategoriesGrid",
                                     {QStringLiteral("Category name")}, "btnNewSparesCategory",
                                     "btnEditSparesCategory", "btnDeleteSparesCategory"),
                       QStringLiteral("Spare categories"));

    QPushButton* close = namedButton(this, "Button2", QStringLiteral("Close window"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcJobList_);
    layout->addLayout(buttonRow({close}));
    resize(520, 400);
    // Each list is filled on opening with a null name, so no row starts selected.
    for (ListPage* p : {&jobTypes_, &departments_, &categories_})
        fill(*p, QString());
}

// Creates the page's grid into page.grid and wires its buttons and double-click to that page.
QWidget* TfrmOptions::buildListPage(ListPage& page, const char* gridName,
                                    const QStringList& headers, const char* newName,
                                    const char* editName, const char* deleteName) {
    auto* w = new QWidget;
    page.grid = new DetailGrid(headers, w);
    page.grid->setObjectName(QLatin1String(gridName));
    QPushButton* add = namedButton(w, newName, QStringLiteral("New.."));
    QPushButton* edit = namedButton(w, editName, QStringLiteral("Edit.."));
    QPushButton* del = namedButton(w, deleteName, QStringLiteral("Delete.."));
    // The lambdas capture the page by reference, so each ListPage must live as long as the
    // dialog's buttons.
    connect(add, &QPushButton::clicked, this, [this, &page] { newEntry(page); });
    connect(edit, &QPushButton::clicked, this, [this, &page] { editEntry(page); });
    connect(del, &QPushButton::clicked, this, [this, &page] { deleteEntry(page); });
    // A double-click on any cell runs the same path as the Edit button.
    connect(page.grid, &QTableWidget::cellDoubleClicked, this, [this, &page] { editEntry(page); });
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(page.grid);
    layout->addLayout(buttonRow({add, edit, del}, {}));
    return w;
}

void TfrmOptions::showPage(int page) {
    // An out-of-range index is ignored; for example, showPage(4) with four tabs leaves the current
    // tab as it is.
    if (page >= 0 && page < pcJobList_->count())
        pcJobList_->setCurrentIndex(page);
}

void TfrmOptions::SetAutoUpdate(bool on) {
    rbEnableAutoUpdate_->setChecked(on);
}
bool TfrmOptions::autoUpdate() const {
    return rbEnableAutoUpdate_->isChecked();
}

void TfrmOptions::setCurrency(const QString& isoCode) {
    // An unknown code is appended first so setCurrentText can select it; a known code is only
    // selected.
    if (cbCurrency_->findText(isoCode) < 0)
        cbCurrency_->addItem(isoCode);
    cbCurrency_->setCurrentText(isoCode);
}
QString TfrmOptions::currency() const {
    return cbCurrency_->currentText();
}

void TfrmOptions::reportError(const QString& text) {
    showQueryError(prompter_, text);
}

void TfrmOptions::fill(ListPage& page, const QString& selectName) {
    std::vector<CodeEntry> entries;
    try {
        entries = CodeListStore(db_, page.list).list();
    } catch (const DbError& e) {
        reportError(e.driverText());
    }
    DetailGrid* g = page.grid;
    if (!g->PrepareRows(static_cast<int>(entries.size())))
        return;
    int selected = -1;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const CodeEntry& e = entries[static_cast<size_t>(i)];
        g->setRow(i, e.id, {e.name, e.description});
        // A null name disables matching, while an empty but non-null name would match an entry
        // whose trimmed name is empty. With duplicate names the last match wins.
        if (!selectName.isNull() && e.name.trimmed() == selectName.trimmed())
            selected = i;
    }
    g->fitColumns();
    // The selection and the current cell are both cleared, so only the matched row, or none, ends
    // up selected.
    g->clearSelection();
    g->setCurrentCell(-1, -1);
    if (selected >= 0)
        g->selectRow(selected);
}

void TfrmOptions::newEntry(ListPage& page) {
    const Texts t = textsFor(page.list);
    QString name, description;
    // Spare categories have no description, so description stays empty for them.
    if (page.list == CodeList::SparesCategory) {
        TFrmSpareCategory d(TFrmSpareCategory::Mode::Add, QString(), this);
        if (dialogs_.run(d) != QDialog::Accepted)
            return;
        name = d.name();
    } else {
        TFrmNameAndDescription d(QString::fromLatin1(t.newCaption), QString(), QString(), this);
        if (dialogs_.run(d) != QDialog::Accepted)
            return;
        name = d.name();
        description = d.description();
    }
    try {
        CodeListStore(db_, page.list).insert(name, description);
    } catch (const DbError& e) {
        // The error is reported and the grid is still refilled, so it shows what the store holds.
        reportError(e.driverText());
    }
    fill(page, QString());
}

void TfrmOptions::editEntry(ListPage& page) {
    const Texts t = textsFor(page.list);
    DetailGrid* g = page.grid;
    // Needs a selected row; a grid with rows but no selection gets the same message.
    if (!g->hasRows() || g->selectedItems().isEmpty()) {
        prompter_.information(QString::fromLatin1(t.selectToEdit));
        return;
    }
    const int row = g->currentDataRow();
    const qint64 id = g->currentId();
    // The old values come from the grid cells rather than the store. The description is read only
    // when there is a second column, and the category grid has just one.
    const QString oldName = g->item(row, 0) ? g->item(row, 0)->text() : QString();
    const QString oldDescription =
        g->columnCount() > 1 && g->item(row, 1) ? g->item(row, 1)->text() : QString();
    QString name, description;
    if (page.list == CodeList::SparesCategory) {
        TFrmSpareCategory d(TFrmSpareCategory::Mode::Rename, oldName, this);
        if (dialogs_.run(d) != QDialog::Accepted)
            return;
        name = d.name();
    } else {
        TFrmNameAndDescription d(QString::fromLatin1(t.editCaption), oldName, oldDescription, this);
        if (dialogs_.run(d) != QDialog::Accepted)
            return;
        name = d.name();
        description = d.description();
    }
    try {
        CodeListStore(db_, page.list).update(id, name, description);
    } catch (const DbError& e) {
        reportError(e.driverText());
    }
    // The refill selects the entry by its new name.
    fill(page, name);
}

void TfrmOptions::deleteEntry(ListPage& page) {
    const Texts t = textsFor(page.list);
    DetailGrid* g = page.grid;
    if (!g->hasRows() || g->selectedItems().isEmpty()) {
        prompter_.information(QString::fromLatin1(t.selectToDelete));
        return;
    }
    // Declining leaves both the store and the grid unchanged.
    if (!prompter_.question(QString::fromLatin1(t.deleteQuestion)))
        return;
    try {
        CodeListStore(db_, page.list).remove(g->currentId());
    } catch (const DbError& e) {
        reportError(e.driverText());
    }
    // The grid row is dropped directly instead of refilling the list from the store.
    g->DeleteCurrentRow();
    g->clearSelection();
}

void TfrmOptions::ShowOptions(AppContext& ctx, QWidget* owner, int page) {
    TfrmOptions d(ctx, owner);
    d.showPage(page);
    MetaStore meta(ctx.db);
    // The currency shown is AppLocale's current code, added to the list if it is not there.
    d.setCurrency(AppLocale::currencyCode());
    try {
        d.SetAutoUpdate(meta.isAutoUpdateEnabled());
    } catch (const DbError&) {
        // Deliberately quiet: the option shows unticked, and saving it below reports the
        // database's failure.
    }
    ctx.dialogs.run(d);
    // The options are kept however the dialog was closed.
    try {
        meta.setAutoUpdateEnabled(d.autoUpdate());
        // An empty currency is not saved. AppLocale switches only after saveCurrency returns,
        // since a throw skips the next line.
        if (!d.currency().isEmpty()) {
            meta.saveCurrency(d.currency());
            AppLocale::setCurrency(d.currency());
        }
    } catch (const DbError& e) {
        ctx.prompter.error(
            vendorFailureMessage(QStringLiteral("Saving the options"), e.driverText()));
    }
}

// Opens the same dialog on a given tab without loading or saving the general settings; for
// example, page 2 opens Departments. Code-list changes are already stored as each one is made.
void TfrmOptions::ShowCodeList(AppContext& ctx, QWidget* owner, int page) {
    TfrmOptions d(ctx, owner);
    d.showPage(page);
    ctx.dialogs.run(d);
}

} // namespace tidewell

/*
 * Shows a spare part's details in two tabs. The General tab lists the stored fields and resolves
 * the department, category and supplier names from their ids. The second tab lists the part's
 * consumption log. Everything is read once in the constructor, and nothing is written or refreshed
 * while the dialog is open. A button opens the read-only supplier card when the part has a
 * supplier.
 */
#include "TResDelMerInfo.h"

#include "TLeverandoerFrm.h"
#include "core/common/AppLocale.h"
#include "core/common/DialogRunner.h"
#include "core/common/TMiscUtils.h"
#include "core/spares/SpareStore.h"
#include "core/spares/SupplierStore.h"
#include "ui/common/DetailGrid.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tidewell {

TResDelMerInfo::TResDelMerInfo(Database& db, DialogRunner& dialogs, qint64 spareId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TResDelMerInfo"));
    setWindowTitle(QStringLiteral("Spare part more information"));
    SpareStore store(db);
    // An unknown id gives a default SparePart, so the dialog still opens, showing empty or default
    // values.
    const SparePart part = store.load(spareId).value_or(SparePart{});
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };

    auto* tabs = new QTabWidget(this);
    auto* general = new QWidget;
    auto* form = new QFormLayout(general);
    form->addRow(QStringLiteral("Part name:"), label("lblSparePartName", part.name));
    form->addRow(QStringLiteral("Serial nr:"), label("lblSerialNr", part.serialNumber));
    form->addRow(QStringLiteral("Make:"), label("lblMake", part.make));
    form->addRow(QStringLiteral("Critical for safety:"),
                 label("Label9", part.critical ? QStringLiteral("Yes") : QStringLiteral("No")));
    // An id of 0 means none: the name lookup is skipped and the label is left empty.
    form->addRow(QStringLiteral("Department:"),
                 label("lblDepartment",
                       part.departmentId ? store.departmentName(part.departmentId) : QString()));
    form->addRow(
        QStringLiteral("Category:"),
        label("lblCategory", part.categoryId ? store.categoryName(part.categoryId) : QString()));
    // Empty when the part has no supplier id or the store finds none.
    const std::optional<Supplier> supplier =
        part.supplierId ? SupplierStore(db).load(part.supplierId) : std::nullopt;
    auto* supplierRow = new QHBoxLayout;
    supplierRow->addWidget(label("lblSupplier", supplier ? supplier->name : QString()), 1);
    QPushButton* supplierInfo =
        namedButton(this, "btnSupplierInfo", QStringLiteral("Supplier info..."));
    // The button is enabled only when a supplier was loaded, because the lambda dereferences the
    // optional. The optional is captured by value, so the card shows the data as loaded here.
    supplierInfo->setEnabled(supplier.has_value());
    connect(supplierInfo, &QPushButton::clicked, this, [this, supplier, &dialogs] {
        TLeverandoerFrm card(*supplier, this);
        dialogs.run(card);
    });
    supplierRow->addWidget(supplierInfo);
    form->addRow(QStringLiteral("Supplier:"), supplierRow);
    // A missing unit price is shown as a formatted 0, whereas a missing minimum or current stock
    // is shown as empty text.
    form->addRow(QStringLiteral("Unit price:"),
                 label("lblUnitPrice", TMiscUtils::FormatCurrency(part.unitPrice.value_or(0))));
    form->addRow(QStringLiteral("Minimum stock:"),
                 label("lblMinStock", part.minStock ? QString::number(*part.minStock) : QString()));
    form->addRow(QStringLiteral("Current stock:"),
                 label("lblCurrentStock",
                       part.currentStock ? QString::number(*part.currentStock) : QString()));
    auto* memo = new QPlainTextEdit(part.miscInfo, this);
    memo->setObjectName(QStringLiteral("memoMiscInfo"));
    memo->setReadOnly(true);
    memo->setMaximumHeight(80);
    form->addRow(QStringLiteral("Misc. info:"), memo);
    tabs->addTab(general, QStringLiteral("General"));

    auto* grid = new DetailGrid({QStringLiteral("Date"), QStringLiteral("Jobname"),
                                 QStringLiteral("Consumed"), QStringLiteral("Price")});
    grid->setObjectName(QStringLiteral("ConsumptionLoggGrid"));
    grid->setMainColumn(1); // the job name
    const std::vector<ConsumptionEntry> log = store.consumptionLog(spareId);
    // Rows are filled and columns fitted only when PrepareRows returns true.
    if (grid->PrepareRows(static_cast<int>(log.size()))) {
        for (int i = 0; i < static_cast<int>(log.size()); ++i) {
            const ConsumptionEntry& e = log[static_cast<size_t>(i)];
            // Each row's id is its index in the log, not a database id. The price column is the
            // consumed amount times the unit price: for example, 3 consumed at 12.50 gives
            // FormatCurrency(37.5).
            grid->setRow(i, i,
                         {AppLocale::dateToText(e.date), e.jobName, QString::number(e.amount),
                          TMiscUtils::FormatCurrency(e.amount * e.unitPrice)});
        }
        grid->fitColumns();
    }
    tabs->addTab(grid, QStringLiteral("Spares consumption logg"));

    QPushButton* close = namedButton(this, "CloseBtn", QStringLiteral("Close window"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttonRow({close}));
    resize(560, 460);
}

} // namespace tidewell

/*
 * Shows the report catalogue as a modal list, runs the chosen report, then offers the catalogue
 * again. Each list item stores its ReportKind as an int under Qt::UserRole. The Show button only
 * sets showPressed_ and accepts, and Run() reads that flag after the modal run ends to decide
 * whether to start a report or stop.
 */
#include "TRapporterFrm.h"
#include "ui/common/AppContext.h"

#include "ReportRunner.h"
#include "core/common/DialogRunner.h"
#include "reports/ReportCatalogue.h"
#include "ui/common/FormHelpers.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace tidewell {

TRapporterFrm::TRapporterFrm(AppContext& ctx, QString vesselAndVersion, QWidget* owner)
    : QDialog(owner), ctx_(ctx), vesselAndVersion_(std::move(vesselAndVersion)), owner_(owner) {
    setObjectName(QStringLiteral("TRapporterFrm"));
    setWindowTitle(QStringLiteral("Show reports"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    reportList_ = new QListWidget(this);
    reportList_->setObjectName(QStringLiteral("ListBox1"));
    for (const CatalogueEntry& e : ReportCatalogue::entries()) {
        auto* item = new QListWidgetItem(e.caption, reportList_);
        item->setData(Qt::UserRole, static_cast<int>(e.kind));
    }
    QPushButton* show = namedButton(this, "btnShow", QStringLiteral("Show.."));
    show->setDefault(true);
    QPushButton* close = namedButton(this, "btnClose", QStringLiteral("Close window"));
    // The catalogue goes away while the report runs: its modal run ends, and Run() shows it
    // again afterwards.
    connect(show, &QPushButton::clicked, this, [this] {
        showPressed_ = true;
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click goes through the Show button, so it takes exactly the same path as pressing
    // it.
    connect(reportList_, &QListWidget::itemDoubleClicked, show, &QPushButton::click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reportList_, 1);
    layout->addLayout(buttonRow({show, close}));
    resize(300, 280);
}

void TRapporterFrm::Run() {
    for (;;) {
        // This is cleared before every run, so leaving through Close, Escape or the title bar
        // leaves it false and ends the loop.
        showPressed_ = false;
        ctx_.dialogs.run(*this);
        if (!showPressed_)
            return;
        const QList<QListWidgetItem*> selected = reportList_->selectedItems();
        // Pressing Show with nothing selected just brings the catalogue back.
        if (selected.isEmpty())
            continue;
        const auto kind = static_cast<ReportKind>(selected.first()->data(Qt::UserRole).toInt());
        ReportRunner(ctx_, vesselAndVersion_, owner_).Run(kind);
    }
}

} // namespace tidewell

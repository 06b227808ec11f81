/*
 * A modal preview over a ReportDocument. The toolbar drives a PreviewPageView for zoom, paging and
 * search. The view reports its page and zoom back through signals, and showPage and showZoom write
 * them into the spin box and zoom box under signal blockers so the echo does not navigate again.
 * Print and PDF export draw through printReport and savePdf inside a ReportProgress. Page setup
 * changes the document's format and re-paginates it, after which the outline, page range and
 * search position are rebuilt. Search remembers the last hit so that the next search continues
 * from it.
 */
#include "ReportPreview.h"

#include "PreviewPageView.h"
#include "ReportPrinting.h"
#include "ReportProgress.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tidewell {

namespace {

// Outline items carry their target page and vertical position in these roles; a click reads them
// back for goToPage.
constexpr int kPageRole = Qt::UserRole;
constexpr int kYRole = Qt::UserRole + 1;

// These texts are both list entries and the words applyZoom matches, ignoring case.
const QString kFitWidth = QStringLiteral("Fit width");
const QString kFitPage = QStringLiteral("Fit page");

/// A wait cursor while something slow runs.
class BusyCursor {
public:
    // The override cursor is pushed here and popped in the destructor, so it is restored even when
    // the guarded call throws. Copying is deleted so each push gets exactly one pop.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A theme without the named icon, or an empty name, gives an empty icon. An empty shortcut leaves
// the action without one.
QAction* namedAction(QToolBar* bar, const char* name, const QString& text, const char* icon,
                     const QKeySequence& shortcut = {}) {
    QAction* a = bar->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
    a->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

} // namespace

// The export folder starts in the user's documents location until setExportFolder or an export
// changes it.
ReportPreview::ReportPreview(ReportDocument& document, Prompter& prompter, DialogRunner& dialogs,
                             QWidget* parent)
    : QDialog(parent), document_(document), prompter_(prompter), dialogs_(dialogs),
      exportFolder_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Preview - %1").arg(document.layout().title));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The view and the outline must exist before buildToolBar, whose actions and lambdas connect
    // to them.
    view_ = new PreviewPageView(document, this);
    outline_ = new QTreeWidget(this);
    outline_->setObjectName(QStringLiteral("OutlineTree"));
    outline_->setHeaderHidden(true);
    outline_->setColumnCount(1);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    buildToolBar(bar);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(outline_);
    splitter->addWidget(view_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 800});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    connect(view_, &PreviewPageView::currentPageChanged, this, &ReportPreview::showPage);
    connect(view_, &PreviewPageView::zoomChanged, this, &ReportPreview::showZoom);
    connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        view_->goToPage(item->data(0, kPageRole).toInt(), item->data(0, kYRole).toDouble());
    });
    // fillOutline uses the outline action, page box and page label created by buildToolBar, so it
    // must follow it. showPage(0) and showZoom then bring the controls in line with the view.
    fillOutline();
    showPage(0);
    showZoom();
    resize(1024, 768);
    // The window opens maximised; the resize gives the size it takes when restored.
    setWindowState(windowState() | Qt::WindowMaximized);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildToolBar(QToolBar* bar) {
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(namedAction(bar, "actPrint", QStringLiteral("Print.."), "document-print",
                        QKeySequence::Print),
            &QAction::triggered, this, &ReportPreview::Print);
    connect(namedAction(bar, "actPageSetup", QStringLiteral("Page setup.."), "document-properties"),
            &QAction::triggered, this, &ReportPreview::PageSetup);
    connect(namedAction(bar, "actExportPdf", QStringLiteral("Export to PDF.."), "document-save-as",
                        QKeySequence::SaveAs),
            &QAction::triggered, this, &ReportPreview::ExportPdf);
    bar->addSeparator();

    zoom_ = new QComboBox(bar);
    zoom_->setObjectName(QStringLiteral("cbZoom"));
    // The box is editable but inserts nothing, so typed values never become list entries.
    // applyZoom parses them when an entry is activated or the edit finishes.
    zoom_->setEditable(true);
    zoom_->setInsertPolicy(QComboBox::NoInsert);
    zoom_->addItems({kFitWidth, kFitPage, QStringLiteral("25%"), QStringLiteral("50%"),
                     QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                     QStringLiteral("200%"), QStringLiteral("400%")});
    zoom_->setMinimumContentsLength(9);
    bar->addWidget(zoom_);
    connect(zoom_, &QComboBox::textActivated, this, &ReportPreview::applyZoom);
    connect(zoom_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { applyZoom(zoom_->currentText()); });
    bar->addSeparator();

    connect(namedAction(bar, "actFirstPage", QStringLiteral("First"), "go-first"),
            &QAction::triggered, this, [this] { view_->goToPage(0); });
    connect(namedAction(bar, "actPriorPage", QStringLiteral("Prior"), "go-previous"),
            &QAction::triggered, this, [this] { view_->goToPage(view_->currentPage() - 1); });
    pageNo_ = new QSpinBox(bar);
    pageNo_->setObjectName(QStringLiteral("edtPageNo"));
    // Without keyboard tracking, typing "12" does not jump to page 1 first. valueChanged fires on
    // Enter, on focus loss or from the arrows.
    pageNo_->setKeyboardTracking(false);
    bar->addWidget(pageNo_);
    pageCount_ = new QLabel(bar);
    pageCount_->setObjectName(QStringLiteral("lblPageCount"));
    bar->addWidget(pageCount_);
    // The box is 1-based and the view is 0-based: 3 in the box is page index 2. The guard skips a
    // jump to the page already shown.
    connect(pageNo_, &QSpinBox::valueChanged, this, [this](int page) {
        if (page - 1 != view_->currentPage())
            view_->goToPage(page - 1);
    });
    connect(namedAction(bar, "actNextPage", QStringLiteral("Next"), "go-next"), &QAction::triggered,
            this, [this] { view_->goToPage(view_->currentPage() + 1); });
    connect(namedAction(bar, "actLastPage", QStringLiteral("Last"), "go-last"), &QAction::triggered,
            this, [this] { view_->goToPage(document_.pageCount() - 1); });
    bar->addSeparator();

    find_ = new QLineEdit(bar);
    find_->setObjectName(QStringLiteral("edtFind"));
    find_->setPlaceholderText(QStringLiteral("Find text"));
    find_->setClearButtonEnabled(true);
    find_->setMaximumWidth(220);
    bar->addWidget(find_);
    connect(find_, &QLineEdit::returnPressed, this, [this] { FindNext(FindDirection::Forward); });
    connect(namedAction(bar, "actFindNext", QStringLiteral("Find next"), "go-down",
                        QKeySequence::FindNext),
            &QAction::triggered, this, [this] { FindNext(FindDirection::Forward); });
    connect(namedAction(bar, "actFindPrevious", QStringLiteral("Find previous"), "go-up",
                        QKeySequence::FindPrevious),
            &QAction::triggered, this, [this] { FindNext(FindDirection::Backward); });
    matchCase_ = namedAction(bar, "actMatchCase", QStringLiteral("Match case"), "");
    matchCase_->setCheckable(true);
    // The find key is a dialog-wide action, not a toolbar button. It focuses the search box and
    // selects its text so that typing replaces it.
    auto* findShortcut = new QAction(this);
    findShortcut->setShortcut(QKeySequence::Find);
    addAction(findShortcut);
    connect(findShortcut, &QAction::triggered, this, [this] {
        find_->setFocus();
        find_->selectAll();
    });
    bar->addSeparator();

    outlineAction_ = namedAction(bar, "actOutline", QStringLiteral("Outline"), "view-list-tree");
    outlineAction_->setCheckable(true);
    // The outline action shows or hides the tree directly.
    connect(outlineAction_, &QAction::toggled, outline_, &QWidget::setVisible);
    connect(namedAction(bar, "actClose", QStringLiteral("Close"), "window-close"),
            &QAction::triggered, this, &QDialog::accept);
}

// Turns the document's flat outline into a two-level tree. An entry with level above 0 goes under
// the most recent top-level item. A level-0 entry, or a deeper one before any top item, becomes
// top-level. Levels 0,1,1,0,2 give two top items with two children and one child.
void ReportPreview::fillOutline() {
    outline_->clear();
    QTreeWidgetItem* group = nullptr;
    QList<QTreeWidgetItem*> top;
    for (const OutlineEntry& e : document_.outline()) {
        auto* item = new QTreeWidgetItem(QStringList{e.text});
        item->setData(0, kPageRole, e.page);
        item->setData(0, kYRole, e.y);
        if (e.level > 0 && group) {
            group->addChild(item);
        } else {
            group = item;
            top << item;
        }
    }
    outline_->addTopLevelItems(top);
    // With no entries, the tree is hidden and its toggle disabled.
    const bool any = !top.isEmpty();
    outlineAction_->setEnabled(any);
    outlineAction_->setChecked(any);
    outline_->setVisible(any);
    // The max keeps the spin box range valid for a document with no pages, while the label still
    // says " of 0 ".
    pageNo_->setRange(1, std::max(1, document_.pageCount()));
    pageCount_->setText(QStringLiteral(" of %1 ").arg(document_.pageCount()));
}

void ReportPreview::showPage(int page) {
    // Blocking keeps this echo from reaching the valueChanged handler.
    const QSignalBlocker block(pageNo_);
    pageNo_->setValue(page + 1);
}

void ReportPreview::showZoom() {
    const QSignalBlocker block(zoom_);
    switch (view_->zoomMode()) {
    case PreviewPageView::ZoomMode::FitWidth:
        zoom_->setCurrentText(kFitWidth);
        break;
    case PreviewPageView::ZoomMode::FitPage:
        zoom_->setCurrentText(kFitPage);
        break;
    case PreviewPageView::ZoomMode::Percent:
        // The zoom factor is shown as a rounded percentage: 1.234 shows "123%".
        zoom_->setCurrentText(QStringLiteral("%1%").arg(qRound(view_->zoom() * 100)));
        break;
    }
}

// Accepts the two fit words or a positive number with or without a percent sign. " 150 % " trims
// to "150 %", loses the "%" and reads as 150. An entry like "abc" or "0" changes nothing; showZoom
// then rewrites the box from the view.
void ReportPreview::applyZoom(const QString& entry) {
    const QString text = entry.trimmed();
    if (text.compare(kFitWidth, Qt::CaseInsensitive) == 0) {
        view_->setZoom(PreviewPageView::ZoomMode::FitWidth);
        return;
    }
    if (text.compare(kFitPage, Qt::CaseInsensitive) == 0) {
        view_->setZoom(PreviewPageView::ZoomMode::FitPage);
        return;
    }
    QString number = text;
    number.remove(QLatin1Char('%'));
    bool ok = false;
    const double percent = number.trimmed().toDouble(&ok);
    if (ok && percent > 0)
        view_->setZoom(PreviewPageView::ZoomMode::Percent, percent);
    showZoom(); // an unreadable entry shows the zoom in use again
}

// The printer is created once and kept, so choices made in the print and page setup dialogs carry
// over. The report's page layout is put on it again on every call.
QPrinter& ReportPreview::printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setDocName(document_.layout().title);
    }
    printer_->setPageLayout(document_.pageFormat().pageLayout());
    return *printer_;
}

void ReportPreview::Print() {
    QPrinter& p = printer();
    QPrintDialog dialog(&p, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // The page range the user can pick is limited to the document's pages.
    dialog.setMinMax(1, document_.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dialogs_.run(dialog) != QDialog::Accepted)
        return;
    // 0 for both first and last means all pages to printReport. The current page turns the view's
    // 0-based index into a 1-based number.
    int first = 0;
    int last = 0;
    if (p.printRange() == QPrinter::PageRange) {
        first = p.fromPage();
        last = p.toPage();
    } else if (p.printRange() == QPrinter::CurrentPage) {
        first = last = view_->currentPage() + 1;
    }
    OutputResult result;
    {
        ReportProgress progress(QStringLiteral("Print"), ReportProgress::Cancel::Offered, this);
        result =
            printReport(document_, p, first, last, progress.drawing(QStringLiteral("Printing")));
    }
    if (result.status == OutputResult::Status::Failed)
        prompter_.error(
            QStringLiteral("The report could not be printed. Error message: %1").arg(result.error));
}

void ReportPreview::PageSetup() {
    QPrinter& p = printer();
    QPageSetupDialog dialog(&p, this);
    dialog.setObjectName(QStringLiteral("PageSetupDialog"));
    if (dialogs_.run(dialog) != QDialog::Accepted)
        return;
    // The page index is kept so the view can return near it after re-pagination. Going from page
    // index 9 of 10 to 6 pages lands on index 5.
    const int page = view_->currentPage();
    document_.setPageFormat(PageFormat::from(p.pageLayout()));
    {
        ReportProgress progress(QStringLiteral("Page setup"), ReportProgress::Cancel::NotOffered,
                                this);
        // No Cancel is offered here, and paginate's result is not checked.
        document_.paginate(progress.counting());
    }
    // Old hits point into the old pagination, so the next search starts afresh.
    lastHit_.reset();
    view_->documentChanged();
    fillOutline();
    view_->goToPage(std::min(page, document_.pageCount() - 1));
}

void ReportPreview::ExportPdf() {
    QFileDialog dialog(
        this, QStringLiteral("Export to PDF"),
        QDir(exportFolder_).filePath(document_.layout().title + QStringLiteral(".pdf")),
        QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("ExportPdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The question about replacing a file is asked here, like every other message.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialogs_.run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().first();
    // A name without a suffix gets ".pdf": "costs" becomes "costs.pdf". A name with another
    // suffix, like "costs.txt", is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    if (QFileInfo::exists(path) &&
        !prompter_.question(QStringLiteral("The file %1 already exists. Do you want to replace it?")
                                .arg(QDir::toNativeSeparators(path))))
        return;
    // The folder is remembered for the next export once the file is confirmed, whatever the save's
    // outcome.
    exportFolder_ = QFileInfo(path).absolutePath();
    OutputResult result;
    {
        ReportProgress progress(QStringLiteral("Export to PDF"), ReportProgress::Cancel::Offered,
                                this);
        result = savePdf(document_, path, progress.drawing(QStringLiteral("Writing")));
    }
    if (result.status == OutputResult::Status::Failed)
        prompter_.error(QStringLiteral("The report could not be saved as %1. Error message: %2")
                            .arg(QDir::toNativeSeparators(path), result.error));
}

// An empty search text does nothing. New text clears lastHit_, so the search starts from the
// current page. The same text continues from the previous hit. Toggling match case alone does not
// clear it.
void ReportPreview::FindNext(FindDirection direction) {
    const QString text = find_->text();
    if (text.isEmpty())
        return;
    const Qt::CaseSensitivity cs =
        matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (text != lastSearch_)
        lastHit_.reset();
    lastSearch_ = text;
    std::optional<TextHit> hit;
    {
        const BusyCursor busy;
        hit = document_.find(text, cs, direction, view_->currentPage(), lastHit_);
    }
    // When nothing is found, the highlight is cleared but lastHit_ is kept.
    if (!hit) {
        view_->setHighlight(QString(), cs, std::nullopt);
        prompter_.information(
            QStringLiteral("The text \"%1\" was not found in the report.").arg(text));
        return;
    }
    lastHit_ = hit;
    view_->setHighlight(text, cs, hit);
}

} // namespace tidewell

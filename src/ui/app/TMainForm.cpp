/*
 * Builds and runs the main window: a command bar, a splitter between the component tree and a tab
 * pager (specifications plus job, spare part and history grids), one button bar per tab under the
 * pager, and a bottom panel with backup, send and exit buttons and the vessel identity. Buttons
 * and menus take their captions from the command table, so defineCommands runs before any of them
 * is built. After construction InitMaintenanceSystem creates the AppContext shared by the model
 * and every command group and loads the tree; ShowVesselIdentity and SetUserSettings may be called
 * before or after it, since each copies into the context only when one exists. KeptLayout stores
 * splitter divisions and grid columns between runs.
 */
#include "TMainForm.h"
#include "ui/backup/BackupCommands.h"
#include "ui/common/AppContext.h"
#include "ui/components/ComponentCommands.h"
#include "ui/jobs/JobCommands.h"
#include "ui/reports/ReportCommands.h"
#include "ui/runninghours/RunningHourCommands.h"
#include "ui/search/SearchCommands.h"
#include "ui/signout/SignOutCommands.h"
#include "ui/spares/SpareCommands.h"
#include "ui/users/UserCommands.h"

#include "UpdateChecker.h"
#include "core/common/AppSettings.h"
#include "core/common/Prompter.h"
#include "core/common/Version.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/ColumnFit.h"
#include "ui/common/Icons.h"
#include "ui/common/KeptLayout.h"
#include "ui/common/RowGrid.h"
#include "ui/model/TMaintenanceSystem.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tidewell {

// The window caption is the program name with the version string appended, for example "Tidewell -
// v" followed by kProgramVersion.
const QString TMainForm::kCaption = QStringLiteral("Tidewell - v") + QLatin1String(kProgramVersion);

namespace {

// Shared by the shader frames and the vessel name label so both show the same blue gradient.
const char* const kShaderStyle =
    "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a7fb5, stop:1 #2b5179);";

QFrame* shader(const char* name, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    // The selector names the frame by its object name, so the gradient and rounded corners apply
    // to this frame alone and not to frames inside it; buttons inside only get padding.
    f->setStyleSheet(
        QStringLiteral("QFrame#%1 { %2 border-radius: 3px; } QPushButton { padding: 4px 12px; }")
            .arg(QLatin1String(name), QLatin1String(kShaderStyle)));
    return f;
}

// Value labels wrap long text and can be selected with the mouse for copying.
QLabel* valueLabel(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    return l;
}

} // namespace

TMainForm::TMainForm(Prompter& prompter, DialogRunner& dialogs, const Clock& clock, QWidget* parent)
    : QMainWindow(parent), prompter_(prompter), dialogs_(dialogs), clock_(clock),
      w_(std::make_unique<MaintenanceWidgets>()),
      layout_(new KeptLayout(QStringLiteral("MainWindow"), this)) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(kCaption);
    resize(1024, 586);
    // The update checker's lambda calls urlOpener each time it opens an address, so a later
    // assignment to urlOpener reaches it too.
    urlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    programDir = QCoreApplication::applicationDirPath();

    // The buttons and menus take their captions from the command table.
    defineCommands();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(buildCommandBar());
    mainSplitter_ = new QSplitter(Qt::Horizontal, central);
    mainSplitter_->setObjectName(QStringLiteral("AdvSplitter1"));
    mainSplitter_->addWidget(buildTreeColumn());
    mainSplitter_->addWidget(buildDetailColumn());
    mainSplitter_->setStretchFactor(0, 0);
    mainSplitter_->setStretchFactor(1, 1);
    // At construction width() is the 1024 set above, so the detail column starts with 1024 minus
    // kTreeWidth pixels.
    mainSplitter_->setSizes({kTreeWidth, width() - kTreeWidth});
    // Until the user moves it, the divider leaves the tree room for its captions.
    treeWidthKept_ = layout_->keepSplitter(mainSplitter_);
    layout->addWidget(mainSplitter_, 1);
    layout->addWidget(buildBottomPanel());
    setCentralWidget(central);

    buildMenus();
    buildPopupMenus();
    updater_ = new UpdateChecker(
        prompter_, [this](const QUrl& u) { return urlOpener(u); }, this);
    updater_->setDescriptionUrl(QUrl(AppSettings::current().updateDescriptionUrl));
    // Called with 0 so that only the specifications tab's button bar shows before the user changes
    // tabs.
    TabChanging(0);
}

TMainForm::~TMainForm() = default;

QWidget* TMainForm::buildCommandBar() {
    QFrame* bar = shader("Shader1", this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    auto* title = new QLabel(QStringLiteral("<b>Tidewell planned maintenance</b>"), bar);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    layout->addWidget(title);
    layout->addStretch();
    for (const ButtonSpec& spec :
         {ButtonSpec{"ReportsBtn", CommandId::Reports, "Reports"},
          ButtonSpec{"RunningHrsBtn", CommandId::RunningHourMainList, "Running hour mainlist"},
          ButtonSpec{"ExpiredJobsBtn", CommandId::FindMenu},
          ButtonSpec{"AdvGlassButton1", CommandId::Count, "Task list"}})
        layout->addWidget(addButton(spec, bar));
    // The "Task list" button is built with the others and then hidden at once.
    buttons_.value(QStringLiteral("AdvGlassButton1"))->hide();
    return bar;
}

QWidget* TMainForm::buildTreeColumn() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("AdvPanel1c"));
    panel->setMinimumWidth(220);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Components"), panel);
    title->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
    layout->addWidget(title);

    auto* tree = new QTreeWidget(panel);
    tree->setObjectName(QStringLiteral("MaintenanceSysTreeView"));
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A custom policy makes the tree emit customContextMenuRequested instead of showing Qt's own
    // menu.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->setUniformRowHeights(true);
    // The selected node keeps its colour when the tree loses the focus.
    tree->setStyleSheet(
        QStringLiteral("QTreeWidget::item:selected, QTreeWidget::item:selected:!active { "
                       "background: #316AC5; color: white; }"));
    // w_ collects the widgets the model is built on; TMaintenanceSystem receives it in
    // InitMaintenanceSystem.
    w_->tree = tree;
    layout->addWidget(tree, 1);

    auto* buttons = new QHBoxLayout;
    for (const ButtonSpec& spec :
         {ButtonSpec{"AddComponentBtn", CommandId::AddComponentMenu},
          ButtonSpec{"EditComponentBtn", CommandId::EditComponent, "Edit"},
          ButtonSpec{"DeleteComponentBtn", CommandId::DeleteComponent, "Delete"}})
        buttons->addWidget(addButton(spec, panel));
    layout->addLayout(buttons);
    return panel;
}

QWidget* TMainForm::buildSpecificationsTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabSpesifications"));
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    // Each caption is paired with the address of the w_ pointer that the loop fills with its value
    // label.
    const std::pair<const char*, QLabel**> rows[] = {{"Serial number:", &w_->serialLabel},
                                                     {"Make:", &w_->makeLabel},
                                                     {"Critical for safety:", &w_->criticalLabel},
                                                     {"Misc. info:", &w_->miscLabel}};
    const char* names[] = {"TidewellSerialLbl", "TidewellMakeLbl", "TidewellCriticalForSafetyLbl",
                           "TidewellMiscInfo"};
    // The bound 4 matches the length of both rows and names.
    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(rows[i].first), page);
        caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
        grid->addWidget(caption, i, 0, Qt::AlignTop);
        *rows[i].second = valueLabel(names[i], page);
        grid->addWidget(*rows[i].second, i, 1, Qt::AlignTop);
    }
    // Stretching the empty fifth row keeps the four rows packed at the top of the page.
    grid->setRowStretch(4, 1);
    return page;
}

// Fills panel, label and memo through their pointers so the caller can store them in w_.
QWidget* TMainForm::buildGridTab(RowGrid* grid, const char* panelName, const char* title,
                                 const char* labelName, const char* memoName, QWidget** panel,
                                 QLabel** label, QPlainTextEdit** memo) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid and its details share the page as the user divides it; the division is kept
    // for the next run.
    auto* split = new QSplitter(Qt::Vertical, page);
    // Each splitter gets a distinct name derived from its panel, for example
    // JobDetailsPanelSplitter.
    split->setObjectName(QLatin1String(panelName) + QStringLiteral("Splitter"));
    // Neither the grid nor the details can be dragged down to nothing.
    split->setChildrenCollapsible(false);
    split->addWidget(grid);
    auto* details = new QFrame(page);
    details->setObjectName(QLatin1String(panelName));
    details->setFrameShape(QFrame::StyledPanel);
    auto* dl = new QVBoxLayout(details);
    dl->setContentsMargins(6, 4, 6, 6);
    auto* caption = new QLabel(QString::fromLatin1(title), details);
    caption->setStyleSheet(QStringLiteral("font-weight: bold; color: #2b5179;"));
    dl->addWidget(caption);
    *label = valueLabel(labelName, details);
    dl->addWidget(*label);
    *memo = new QPlainTextEdit(details);
    (*memo)->setObjectName(QLatin1String(memoName));
    (*memo)->setReadOnly(true);
    dl->addWidget(*memo, 1);
    // The details start hidden, so the grid fills the page until the panel is shown.
    details->hide();
    *panel = details;
    split->addWidget(details);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setSizes({320, 140});
    layout_->keepSplitter(split);
    layout_->keepColumns(grid);
    layout->addWidget(split);
    return page;
}

// Bars are appended to buttonBars_ in the order they are built, and TabChanging matches that order
// against tab indices.
QWidget* TMainForm::buildButtonBar(const char* name, const std::vector<ButtonSpec>& list) {
    QFrame* bar = shader(name, this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 4, 6, 4);
    for (const ButtonSpec& spec : list)
        layout->addWidget(addButton(spec, bar));
    layout->addStretch();
    buttonBars_.push_back(bar);
    return bar;
}

QWidget* TMainForm::buildDetailColumn() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("AdvPanel2b"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* pager = new QTabWidget(panel);
    pager->setObjectName(QStringLiteral("pcMaintenanceTabs"));
    w_->pager = pager;
    w_->jobsGrid =
        new RowGrid({QStringLiteral("Job type"), QStringLiteral("Job name"),
                     QStringLiteral("Status"), QStringLiteral("Expire date"),
                     QStringLiteral("Expire running hours"), QStringLiteral("Interval")});
    w_->jobsGrid->setObjectName(QStringLiteral("JobsAdvStringGrid"));
    // The status column is drawn as an image by the delegate instead of as text.
    w_->jobsGrid->setItemDelegateForColumn(2, new StatusImageDelegate(w_->jobsGrid));
    w_->jobsGrid->rows()->setImageColumn(2);
    w_->jobsGrid->setMainColumn(1); // the job name
    w_->sparesGrid =
        new RowGrid({QStringLiteral("Spare part name"), QStringLiteral("Serial number"),
                     QStringLiteral("Category"), QStringLiteral("Make"),
                     QStringLiteral("Critical for safety on board")});
    w_->sparesGrid->setObjectName(QStringLiteral("SparesAdvStringGrid"));
    w_->sparesGrid->setMainColumn(0);
    w_->historyGrid =
        new RowGrid({QStringLiteral("What was done"), QStringLiteral("Completed by"),
                     QStringLiteral("Date completed"), QStringLiteral("R.hours completed"),
                     QStringLiteral("Job type"), QStringLiteral("Job name")});
    w_->historyGrid->setObjectName(QStringLiteral("HistoryAdvStringGrid"));
    w_->historyGrid->setMainColumn(0); // what was done

    pager->addTab(buildSpecificationsTab(), QStringLiteral("Specifications"));
    QWidget* jobs = buildGridTab(w_->jobsGrid, "JobDetailsPanel", "Job details", "JobNameDetailLbl",
                                 "JobDescriptionMemo", &w_->jobDetailsPanel, &w_->jobNameLabel,
                                 &w_->jobDescriptionMemo);
    jobs->setObjectName(QStringLiteral("tabJobs"));
    pager->addTab(jobs, QStringLiteral("Jobs"));
    QWidget* spares =
        buildGridTab(w_->sparesGrid, "SparePartsDetailsPnl", "Spare part detail",
                     "SparePartSupplierDetailsLbl", "SparePartsMiscInfoDetailsMemo",
                     &w_->spareDetailsPanel, &w_->spareSupplierLabel, &w_->spareMiscMemo);
    spares->setObjectName(QStringLiteral("tabSpareparts"));
    pager->addTab(spares, QStringLiteral("Spare parts"));
    QWidget* history =
        buildGridTab(w_->historyGrid, "HistoryItemDetailsPnl", "History item details",
                     "JobNameDetailsLbl", "WhatWasDoneHistoryDetailsMemo", &w_->historyDetailsPanel,
                     &w_->historyJobNameLabel, &w_->historyWhatWasDoneMemo);
    history->setObjectName(QStringLiteral("tabHistory"));
    pager->addTab(history, QStringLiteral("History"));
    layout->addWidget(pager, 1);

    // The bars are built in the order the tabs were added (specifications, jobs, spare parts,
    // history), so bar i belongs to tab i.
    layout->addWidget(buildButtonBar("SpecificationsButtonsShader",
                                     {{"EditSpecificationsBtn", CommandId::EditSpecification}}));
    layout->addWidget(
        buildButtonBar("JobsButtonsShader", {{"MSysEdtJobBrn", CommandId::EditJob},
                                             {"MSysAddJobBtn", CommandId::AddJob},
                                             {"MSysDeleteJobBtn", CommandId::DeleteJob},
                                             {"MSysSignOutJobBtn", CommandId::SignOutJob},
                                             {"MSysPostphoneJob", CommandId::PostponeJob},
                                             {"MSysJobHistory", CommandId::JobAnalysis}}));
    layout->addWidget(buildButtonBar("SparePartsButtonsShader",
                                     {{"MSysAddSparePartBtn", CommandId::AddSparePart},
                                      {"MSysEditSparePartBtn", CommandId::EditSparePart},
                                      {"MSysDeleteSparePartBtn", CommandId::DeleteSparePart},
                                      {"MSysMoreInfoBtn", CommandId::SparePartInfo}}));
    layout->addWidget(buildButtonBar("HistoryButtonsShader",
                                     {{"MSysMoreInfoHistoryBtn", CommandId::HistoryItem}}));
    // Each tab change shows the matching bar and hides the others.
    connect(pager, &QTabWidget::currentChanged, this, &TMainForm::TabChanging);
    return panel;
}

QWidget* TMainForm::buildBottomPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("BottomContainerPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(panel);
    for (const ButtonSpec& spec :
         {ButtonSpec{"BackupBtn", CommandId::BackupMenu},
          ButtonSpec{"SendDataBtn", CommandId::SendData}, ButtonSpec{"ExitBtn", CommandId::Exit}}) {
        QPushButton* b = addButton(spec, panel);
        // A minimum width gives the three bottom buttons a common size despite their different
        // captions.
        b->setMinimumWidth(90);
        layout->addWidget(b);
    }
    layout->addStretch();

    auto* vesselBox = new QFrame(panel);
    vesselBox->setFrameShape(QFrame::StyledPanel);
    vesselBox->setMinimumWidth(240);
    // The text is replaced by the vessel name when ShowVesselIdentity runs.
    VslNameShape_ = new QLabel(QStringLiteral("MV Demo"), vesselBox);
    VslNameShape_->setObjectName(QStringLiteral("VslNameShape"));
    VslNameShape_->setStyleSheet(
        QStringLiteral("QLabel { %1 color: white; font-weight: bold; padding: 3px 8px; }")
            .arg(QLatin1String(kShaderStyle)));
    // ImoNoLbl_ receives the IMO number from ShowVesselIdentity.
    ImoNoLbl_ = new QLabel(QStringLiteral("Misc. ship data"), vesselBox);
    ImoNoLbl_->setObjectName(QStringLiteral("ImoNoLbl"));
    ImoNoLbl_->setContentsMargins(8, 2, 8, 4);
    auto* vesselLayout = new QVBoxLayout(vesselBox);
    vesselLayout->setContentsMargins(0, 0, 0, 0);
    vesselLayout->setSpacing(0);
    vesselLayout->addWidget(VslNameShape_);
    vesselLayout->addWidget(ImoNoLbl_);
    layout->addWidget(vesselBox);

    auto* maker = new QLabel(
        QStringLiteral("Tidewell Marine Software\n") + AppSettings::current().homepageUrl, panel);
    maker->setObjectName(QStringLiteral("MakerLbl"));
    maker->setStyleSheet(QStringLiteral("color: #555;"));
    layout->addWidget(maker);
    return panel;
}

void TMainForm::InitMaintenanceSystem(Database& db) {
    model_.reset();
    context_ = std::make_unique<AppContext>(db, prompter_, dialogs_, clock_, this);
    // The user and vessel are copied in because SetUserSettings and ShowVesselIdentity may have
    // run before this context existed.
    context_->user = settings_;
    context_->vessel = vessel_;
    // The model is built before the command groups, which take it by reference; the backup group
    // reloads the window through ReloadAfterRestore after a restore.
    model_ = std::make_unique<TMaintenanceSystem>(*context_, *w_);
    components_ = std::make_unique<ComponentCommands>(*context_, *model_);
    jobs_ = std::make_unique<JobCommands>(*context_, *model_);
    signOut_ = std::make_unique<SignOutCommands>(*context_, *model_);
    runningHours_ = std::make_unique<RunningHourCommands>(*context_, *model_);
    spares_ = std::make_unique<SpareCommands>(*context_, *model_);
    search_ = std::make_unique<SearchCommands>(*context_, *model_);
    reports_ = std::make_unique<ReportCommands>(*context_);
    users_ = std::make_unique<UserCommands>(*context_);
    backup_ = std::make_unique<BackupCommands>(*context_, [this] { ReloadAfterRestore(); });
    wireReactions();
    model_->LoadComponentTree();
    // Only when the splitter was not kept is the tree widened, after loading, so the captions
    // exist to be measured.
    if (!treeWidthKept_)
        showTreeCaptionsInFull();
}

void TMainForm::showTreeCaptionsInFull() {
    // Never less than the design's width, never more than half the window.
    const int room = std::max(width(), 1024) / 2;
    // std::clamp needs kTreeWidth no larger than room, which is at least 512. With a 1400-pixel
    // window room is 700: captions needing 900 pixels get 700, and captions needing less than
    // kTreeWidth get kTreeWidth.
    const int tree = std::clamp(widthShowingEveryCaption(w_->tree), kTreeWidth, room);
    const QList<int> sizes = mainSplitter_->sizes();
    // The detail column gets the splitter's current total minus the tree, never less than 1; a
    // total of 1200 with a 400-pixel tree leaves 800.
    mainSplitter_->setSizes({tree, std::max(sizes.value(0) + sizes.value(1) - tree, 1)});
}

void TMainForm::ShowVesselIdentity(const QString& name, const QString& imoNumber) {
    // Kept in vessel_ so that an InitMaintenanceSystem that runs later can hand it to the new
    // context.
    vessel_ = {name, imoNumber};
    VslNameShape_->setText(name);
    ImoNoLbl_->setText(imoNumber);
    if (context_)
        context_->vessel = vessel_;
}

void TMainForm::SetUserSettings(TMSysUserSettings* settings) {
    settings_ = settings;
    if (context_)
        context_->user = settings;
}

bool TMainForm::event(QEvent* event) {
    // FormActivate runs every time the window becomes active, before the base class handles the
    // event.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void TMainForm::ShowSelectedComponent() {
    // Nothing happens until InitMaintenanceSystem has made the model, or while treeReaction_ is
    // false.
    if (treeReaction_ && model_)
        model_->ShowSelectedComponent();
}

void TMainForm::TabChanging(int index) {
    // Exactly the bar whose position equals index is shown; an index of -1, meaning no current
    // tab, hides all of them.
    for (size_t i = 0; i < buttonBars_.size(); ++i)
        buttonBars_[i]->setVisible(static_cast<int>(i) == index);
}

} // namespace tidewell

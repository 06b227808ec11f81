/*
 * Runs a general text search over one of six kinds of record and shows the hits in one grid per
 * kind. The grids are stacked, so only the chosen kind's grid is visible. The buttons, grids and
 * their settings all come from one table and are kept in maps keyed by kind. Once a search has
 * run, choosing another kind repeats it for that kind. Go to passes the selected hit's key, and
 * for some kinds its id, to a handler set from outside.
 */
#include "TFrmGeneralSearch.h"
#include "ui/common/AppContext.h"

#include "core/db/DbError.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/RowGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tidewell {

namespace {
// One row of the table: the radio button's object name and caption, the grid's object name, and
// which column stretches.
struct KindInfo {
    SearchKind kind;
    const char* button;
    const char* text;
    const char* grid;
    int mainColumn; ///< the text that takes the room left; -1 the last column
};
// The order here is the order of the buttons and of the grid pages.
const KindInfo kKinds[] = {
    {SearchKind::Components, "rbComponents", "Components", "ComponentsAdvStringGrid", -1},
    {SearchKind::Specifications, "rbSpesifications", "Spesifications",
     "SpesificationsAdvStringGrid", -1},
    {SearchKind::Jobs, "rbJobs", "Jobs", "JobsAdvStringGrid", -1},
    {SearchKind::SpareParts, "rbSpareParts", "Spare parts", "SparePartsAdvStringGrid", 2},
    {SearchKind::Suppliers, "rbSuppliers", "Suppliers", "SuppliersAdvStringGrid", -1},
    {SearchKind::History, "rbHistory", "History", "HistoryAdvStringGrid", 2},
};
// Only these kinds pass the row's id to the Go to handler; the others pass an empty id.
bool keepsIds(SearchKind k) {
    return k == SearchKind::Jobs || k == SearchKind::SpareParts || k == SearchKind::History;
}
} // namespace

TFrmGeneralSearch::TFrmGeneralSearch(AppContext& ctx, QWidget* parent)
    : QDialog(parent), db_(ctx.db), prompter_(ctx.prompter) {
    setObjectName(QStringLiteral("TFrmGeneralSearch"));
    setWindowTitle(QStringLiteral("General search"));
    auto* kinds = new QGroupBox(QStringLiteral("Search for:"), this);
    auto* kl = new QHBoxLayout(kinds);
    pcMatches_ = new QStackedWidget(this);
    pcMatches_->setObjectName(QStringLiteral("pcMatches"));
    for (const KindInfo& k : kKinds) {
        auto* b = new QRadioButton(QString::fromLatin1(k.text), kinds);
        b->setObjectName(QLatin1String(k.button));
        kl->addWidget(b);
        buttons_[k.kind] = b;
        // Each button captures its own kind by value and passes it to choose.
        connect(b, &QRadioButton::clicked, this, [this, kind = k.kind] { choose(kind); });
        auto* g = new RowGrid(searchHeaders(k.kind), pcMatches_);
        g->setObjectName(QLatin1String(k.grid));
        g->setMainColumn(k.mainColumn);
        grids_[k.kind] = g;
        pcMatches_->addWidget(g);
        // Double-clicking a grid does the same as the Go to button.
        connect(g, &RowGrid::doubleClicked, this, &TFrmGeneralSearch::btnGotoClick);
    }
    auto* criteria = new QGroupBox(QStringLiteral("Criteria:"), this);
    edtSearchFor_ = namedEdit(criteria, "edtSearchFor");
    cbxCriteria_ = new QComboBox(criteria);
    cbxCriteria_->setObjectName(QStringLiteral("cbxCriteria"));
    // search casts the chosen index to SearchCriterion, so these entries must stay in the order of
    // that enum's values.
    cbxCriteria_->addItems({QStringLiteral("Contains"), QStringLiteral("Equals"),
                            QStringLiteral("Begins with"), QStringLiteral("Ends with")});
    QPushButton* searchBtn = namedButton(criteria, "btnSearch", QStringLiteral("Search"));
    auto* cl = new QHBoxLayout(criteria);
    cl->addWidget(new QLabel(QStringLiteral("Search for:"), criteria));
    cl->addWidget(edtSearchFor_, 1);
    cl->addWidget(cbxCriteria_);
    cl->addWidget(searchBtn);
    connect(searchBtn, &QPushButton::clicked, this, &TFrmGeneralSearch::search);
    connect(edtSearchFor_, &QLineEdit::returnPressed, this, &TFrmGeneralSearch::search);

    auto* matches = new QGroupBox(QStringLiteral("Matches:"), this);
    (new QVBoxLayout(matches))->addWidget(pcMatches_);
    pnlGotoBtn_ = new QWidget(this);
    pnlGotoBtn_->setObjectName(QStringLiteral("pnlGotoBtn"));
    QPushButton* gotoBtn = namedButton(pnlGotoBtn_, "btnGoto", QStringLiteral("Go to"));
    auto* gl = new QHBoxLayout(pnlGotoBtn_);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(gotoBtn);
    connect(gotoBtn, &QPushButton::clicked, this, &TFrmGeneralSearch::btnGotoClick);
    QPushButton* close = namedButton(this, "Button3", QStringLiteral("Close window"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kinds);
    layout->addWidget(criteria);
    layout->addWidget(matches, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(pnlGotoBtn_);
    foot->addStretch();
    foot->addWidget(close);
    layout->addLayout(foot);
    resize(780, 520);
    // No search has run yet, so choose only shows the components grid here.
    buttons_[SearchKind::Components]->setChecked(true);
    choose(SearchKind::Components);
}

void TFrmGeneralSearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    edtSearchFor_->setFocus();
}

void TFrmGeneralSearch::choose(SearchKind kind) {
    kind_ = kind;
    for (auto& [k, b] : buttons_) {
        // The chosen kind's button is shown in bold and the others in normal type.
        QFont f = b->font();
        f.setBold(k == kind);
        b->setFont(f);
    }
    pcMatches_->setCurrentWidget(grids_[kind]);
    // Suppliers have no Go to, matching the early return in btnGotoClick.
    pnlGotoBtn_->setVisible(kind != SearchKind::Suppliers);
    if (searched_)
        search();
}

void TFrmGeneralSearch::search() {
    searched_ = true;
    RowGrid* g = grids_[kind_];
    // The matches are read a page at a time as the grid shows them; a failing page ends them
    // where they are, and the user learns why.
    const auto failed = [this](const DbError& e) { showQueryError(prompter_, e.driverText()); };
    std::shared_ptr<SearchHitPages> pages;
    try {
        // Building the pages sits inside the try, so a database error there reports the failure
        // and empties the grid.
        pages = std::make_shared<SearchHitPages>(
            db_, kind_, static_cast<SearchCriterion>(cbxCriteria_->currentIndex()),
            edtSearchFor_->text());
    } catch (const DbError& e) {
        failed(e);
        g->showRows(std::vector<GridRow>{});
        return;
    }
    // Each hit's cells are moved into a grid row together with its id.
    g->showRows(endingAtFailure(pagesOf(pages,
                                        [](SearchHit& hit) {
                                            return GridRow{hit.id, std::move(hit.cells)};
                                        }),
                                failed));
}

void TFrmGeneralSearch::btnGotoClick() {
    // Without a handler, or for suppliers, Go to does nothing.
    if (kind_ == SearchKind::Suppliers || !goto_)
        return;
    RowGrid* g = grids_[kind_];
    QString key;
    QString id;
    // With no rows or no selection, the handler still runs, with an empty key and id.
    if (g->hasRows() && g->selectionModel()->hasSelection()) {
        // The key is the text in the first column of the current row.
        key = g->text(g->currentDataRow(), 0);
        if (keepsIds(kind_))
            id = QString::number(g->currentId());
    }
    goto_(key, id, kind_);
}

} // namespace tidewell

/*
 * Searches for expired jobs and lists them so they can be signed out, postponed or looked into.
 * TForfalltFrm collects either "expired now" or a date and running hours, plus an optional job
 * type, department and main component range. It checks these in validate and runs findExpiredJobs
 * once. A non-empty result opens TSoekResFrm, which keeps the same search closure and reruns it
 * after each successful sign-out or postponement. The database, prompter, clock, dialog runner and
 * job operations all come from the JobActions passed in.
 */
#include "ExpiredSearch.h"

#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/common/TMiscUtils.h"
#include "core/db/DbError.h"
#include "core/spares/CodeListStore.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/ColumnFit.h"
#include "ui/common/ComboFill.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/RowTableModel.h"
#include "ui/common/TDatoForm1.h"

#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tidewell {

namespace {

/// Rows sort by the text of their first column, compared as the locale compares text.
bool collatedFirstColumn(const GridRow& a, const GridRow& b) {
    // The collator is made once, on the first comparison, from the locale at that moment; later
    // sorts use it unchanged.
    static const QCollator collator(AppLocale::locale());
    return collator.compare(a.cells.value(0), b.cells.value(0)) < 0;
}

// Accepts text that parses as a 64-bit integer once trimmed: " 42 " passes, while "4.2" and "12a"
// do not.
bool isWhole(const QString& text) {
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// Fills the combo with job types when jobTypes is true and with departments otherwise. A database
// error is swallowed, so the combo gets whatever was read before the failure, possibly nothing,
// and the dialog still opens.
void fillCodeCombo(Database& db, QComboBox* combo, bool jobTypes) {
    std::vector<ComboEntry> rows;
    try {
        for (const CodeEntry& e :
             CodeListStore(db, jobTypes ? CodeList::JobTypes : CodeList::Departments).list())
            rows.push_back({e.id, e.name, e.description});
    } catch (const DbError&) {
    }
    FillCombo(combo, rows, true, -1);
}

JobFilter filterFrom(const QComboBox* type, const QComboBox* department, const QLineEdit* from,
                     const QLineEdit* to) {
    // A field left unset means no filter on it, so an empty combo id leaves the type or department
    // open.
    JobFilter f;
    if (!GetComboId(type).isEmpty())
        f.jobTypeId = GetComboId(type).toLongLong();
    if (!GetComboId(department).isEmpty())
        f.departmentId = GetComboId(department).toLongLong();
    // The main component range is set only when both ends are filled. validate refuses one end
    // without the other and has already checked that both are whole numbers.
    if (!from->text().trimmed().isEmpty() && !to->text().trimmed().isEmpty()) {
        f.mainFrom = from->text().trimmed().toLongLong();
        f.mainTo = to->text().trimmed().toLongLong();
    }
    return f;
}

TSoekResFrm::TSoekResFrm(JobActions actions, std::vector<FoundJob> found,
                         std::function<std::vector<FoundJob>()> search, bool signOutRight,
                         bool postponeRight, QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)), search_(std::move(search)),
      signOutRight_(signOutRight), postponeRight_(postponeRight) {
    setObjectName(QStringLiteral("TSoekResFrm"));
    setWindowTitle(QStringLiteral("Searchresults"));
    auto* group = new QGroupBox(QStringLiteral("Expired jobs:"), this);
    JobsListView_ = new QTreeView(group);
    JobsListView_->setObjectName(QStringLiteral("JobsListView"));
    JobsListView_->setRootIsDecorated(false);
    JobsListView_->setUniformRowHeights(true);
    rows_ = new RowTableModel({QStringLiteral("Comp. nr."), QStringLiteral("Type"),
                               QStringLiteral("Job name"), QStringLiteral("Dep."),
                               QStringLiteral("Date expired"), QStringLiteral("R.H. Expired")},
                              JobsListView_);
    rows_->setBlankRowWhenEmpty(false);
    // Rows are ordered by collatedFirstColumn, which compares the component number text the way
    // the locale compares text.
    rows_->setOrder(collatedFirstColumn);
    JobsListView_->setModel(rows_);
    JobsListView_->header()->setResizeContentsPrecision(RowTableModel::kMeasuredRows);
    JobsListView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    JobsListView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    JobsListView_->setSortingEnabled(true);
    JobsListView_->sortByColumn(0, Qt::AscendingOrder);
    (new QVBoxLayout(group))->addWidget(JobsListView_);
    QPushButton* sign = namedButton(this, "btnSignOut", QStringLiteral("Sign out job.."));
    QPushButton* postpone = namedButton(this, "btnPostpone", QStringLiteral("Postpone job.."));
    QPushButton* info = namedButton(this, "btnMoreInfo", QStringLiteral("More job info.."));
    QPushButton* analysis = namedButton(this, "btnJobAnalysis", QStringLiteral("Job analysis.."));
    QPushButton* close = namedButton(this, "btnClose", QStringLiteral("Close window"));
    // These four buttons act on one job and are enabled only while a row is selected; Close is
    // always enabled.
    jobButtons_ = {sign, postpone, info, analysis};
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(JobsListView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TSoekResFrm::updateButtons);
    connect(sign, &QPushButton::clicked, this, [this] {
        // Sign-out and postponement are refused with a message when the user lacks the right given
        // at construction; info and analysis have no such check.
        if (!signOutRight_) {
            actions_.prompter.information(TMSysUserSettings::kRefusalMessage);
            return;
        }
        // The list is searched again only when the action reports success, since only then can the
        // job have stopped being expired.
        if (actions_.signOut(selectedJob()))
            refresh();
        JobsListView_->setFocus();
    });
    connect(postpone, &QPushButton::clicked, this, [this] {
        if (!postponeRight_) {
            actions_.prompter.information(TMSysUserSettings::kRefusalMessage);
            return;
        }
        if (actions_.postpone(selectedJob()))
            refresh();
        JobsListView_->setFocus();
    });
    connect(info, &QPushButton::clicked, this, [this] { actions_.showInfo(selectedJob()); });
    connect(analysis, &QPushButton::clicked, this, [this] {
        // The analysis gets the job name from column 2 of the current row as it is shown.
        actions_.showAnalysis(selectedJob(),
                              JobsListView_->currentIndex().siblingAtColumn(2).data().toString());
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttonRow({sign, postpone, info, analysis, close}));
    resize(680, 440);
    fill(std::move(found));
}

void TSoekResFrm::fill(std::vector<FoundJob> jobs) {
    std::vector<GridRow> rows;
    rows.reserve(jobs.size());
    for (const FoundJob& j : jobs) {
        // The date column stays blank for jobs that are not date jobs; the due hours are always
        // shown.
        GridRow r{j.id,
                  {j.component, j.type, j.name, j.department,
                   j.dateJob ? AppLocale::dateToText(j.dueDate) : QString(),
                   QString::number(j.dueHours)}};
        // The running hour entry is carried along as the row's key.
        r.key = j.runningHourEntry;
        rows.push_back(std::move(r));
    }
    rows_->reset(std::move(rows));
    // Each fill refits the columns to the new contents and updates the buttons, because the
    // previous selection is gone.
    fitColumns(JobsListView_, 2); // the job name takes the room left; dates show in full
    updateButtons();
}

void TSoekResFrm::refresh() {
    // The current row's position is kept rather than its job, since the job just acted on may have
    // left the list.
    const QModelIndex current = JobsListView_->currentIndex();
    const int position = current.isValid() ? current.row() : 0;
    std::vector<FoundJob> jobs;
    try {
        jobs = search_();
    } catch (const DbError&) {
        // The list empties, as a search that finds nothing leaves it; the user was told
        // of the failing sign-out or postponement by the operation itself.
    }
    fill(std::move(jobs));
    const int count = rows_->dataRows();
    if (count > 0)
        JobsListView_->setCurrentIndex(rows_->index(std::min(position, count - 1), 0));
    updateButtons();
}

void TSoekResFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // When the dialog shows with rows but no current one, the first row is selected and focused so
    // the job buttons work at once.
    if (rows_->dataRows() > 0 && !JobsListView_->currentIndex().isValid()) {
        JobsListView_->setCurrentIndex(rows_->index(0, 0));
        JobsListView_->setFocus();
    }
}

void TSoekResFrm::updateButtons() {
    const bool selected = JobsListView_->selectionModel()->hasSelection();
    for (QPushButton* b : jobButtons_)
        b->setEnabled(selected);
}

qint64 TSoekResFrm::selectedJob() const {
    const QModelIndexList s = JobsListView_->selectionModel()->selectedRows();
    // Returns 0 when nothing is selected; the buttons that call this are disabled in that case.
    return s.isEmpty() ? 0 : rows_->row(s.first().row()).id;
}

TForfalltFrm::TForfalltFrm(JobActions actions, bool signOutRight, bool postponeRight,
                           QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)), signOutRight_(signOutRight),
      postponeRight_(postponeRight) {
    setObjectName(QStringLiteral("TForfalltFrm"));
    setWindowTitle(QStringLiteral("Search for expired jobs"));
    auto* expire = new QGroupBox(QStringLiteral("Expire job info:"), this);
    rbTodaysExpiredJobs_ = new QRadioButton(QStringLiteral("Jobs expired now"), expire);
    rbTodaysExpiredJobs_->setObjectName(QStringLiteral("rbTodaysExpiredJobs"));
    rbTodaysExpiredJobs_->setChecked(true);
    rbSpecifiedExpiredJobs_ = new QRadioButton(QStringLiteral("Specified expired jobs"), expire);
    rbSpecifiedExpiredJobs_->setObjectName(QStringLiteral("rbSpecifiedExpiredJobs"));
    edtExpireDate_ = namedEdit(expire, "edtExpireDate");
    btnFindDate_ = namedButton(expire, "btnFindDate", QStringLiteral(".."));
    btnFindDate_->setMaximumWidth(32);
    edtRunningHours_ = namedEdit(expire, "edtRunningHours");
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(edtExpireDate_);
    dateRow->addWidget(btnFindDate_);
    auto* ef = new QFormLayout(expire);
    ef->addRow(rbTodaysExpiredJobs_);
    ef->addRow(rbSpecifiedExpiredJobs_);
    ef->addRow(QStringLiteral("Expire date:"), dateRow);
    ef->addRow(QStringLiteral("Expire running hours:"), edtRunningHours_);

    auto* filter = new QGroupBox(QStringLiteral("Filter (optional):"), this);
    cbxType_ = new QComboBox(filter);
    cbxType_->setObjectName(QStringLiteral("cbxType"));
    cbxDepartment_ = new QComboBox(filter);
    cbxDepartment_->setObjectName(QStringLiteral("cbxDepartment"));
    edtMainCompFrom_ = namedEdit(filter, "edtMainCompFrom");
    edtMainCompTo_ = namedEdit(filter, "edtMainCompTo");
    auto* ff = new QFormLayout(filter);
    ff->addRow(QStringLiteral("Job type:"), cbxType_);
    ff->addRow(QStringLiteral("Department:"), cbxDepartment_);
    ff->addRow(QStringLiteral("Main component from:"), edtMainCompFrom_);
    ff->addRow(QStringLiteral("Main component to:"), edtMainCompTo_);
    fillCodeCombo(actions_.db, cbxType_, true);
    fillCodeCombo(actions_.db, cbxDepartment_, false);

    QPushButton* search = namedButton(this, "btnSearch", QStringLiteral("Search"));
    search->setDefault(true);
    QPushButton* close = namedButton(this, "btnClose", QStringLiteral("Close"));
    connect(search, &QPushButton::clicked, this, &TForfalltFrm::btnSearchClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(rbTodaysExpiredJobs_, &QRadioButton::toggled, this,
            [this](bool now) { setSpecified(!now); });
    // The date picker starts from today and writes the chosen date into the expire date field.
    // Both the button and a double-click on the field open it.
    const auto pickDate = [this] {
        TDatoForm1::pickInto(edtExpireDate_, actions_.clock.today(), actions_.dialogs, this);
    };
    connect(btnFindDate_, &QPushButton::clicked, this, pickDate);
    TDatoForm1::pickOnDoubleClick(edtExpireDate_, pickDate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(expire);
    layout->addWidget(filter);
    layout->addLayout(buttonRow({search, close}));
    // The dialog starts with the date and hours fields disabled, to match the checked "now"
    // button. The toggled connection only reacts to later changes.
    setSpecified(false);
    setMinimumWidth(380);
}

void TForfalltFrm::setSpecified(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtExpireDate_, btnFindDate_, edtRunningHours_})
        w->setEnabled(on);
}

// The checks run in order and stop at the first failure, showing its message and focusing the
// field at fault. Date and hours are checked only for a specified search, while the main component
// range is checked in both modes.
bool TForfalltFrm::validate() {
    auto refuse = [this](const QString& message, QLineEdit* focus) {
        actions_.prompter.information(message);
        focus->setFocus();
        return false;
    };
    if (rbSpecifiedExpiredJobs_->isChecked()) {
        // A specified search needs at least one of date or running hours, and either one may be
        // left empty.
        if (edtExpireDate_->text().trimmed().isEmpty() &&
            edtRunningHours_->text().trimmed().isEmpty())
            return refuse(
                QStringLiteral("You have to enter either running hours or date expire info."),
                edtExpireDate_);
        // Running hours are 32-bit numbers: a larger one is no more a valid number than "12a".
        if (!edtRunningHours_->text().trimmed().isEmpty() &&
            !TMiscUtils::ParseInt(edtRunningHours_->text()))
            return refuse(
                QStringLiteral("The entered expire running hours value is not a valid number."),
                edtRunningHours_);
        if (!edtExpireDate_->text().trimmed().isEmpty() &&
            !AppLocale::textToDate(edtExpireDate_->text()).isValid()) {
            // A malformed date is replaced with today's date, so the field holds a correctly
            // formatted date when focus returns to it.
            edtExpireDate_->setText(AppLocale::dateToText(actions_.clock.today()));
            return refuse(QStringLiteral("The expire date that you have entered is reported to be "
                                         "the wrong format! Please type a "
                                         "valid date (e.g dd.mm.yyyy or whatever is set as "
                                         "dateformat in your computer) in this field!"),
                          edtExpireDate_);
        }
    }
    if (!edtMainCompFrom_->text().trimmed().isEmpty() && !isWhole(edtMainCompFrom_->text()))
        return refuse(
            QStringLiteral("The entered main component from value is not a valid number."),
            edtMainCompFrom_);
    if (!edtMainCompTo_->text().trimmed().isEmpty() && !isWhole(edtMainCompTo_->text()))
        return refuse(QStringLiteral("The entered main component to value is not a valid number."),
                      edtMainCompTo_);
    // One end of the range without the other is refused: a from value of "100" with an empty to
    // value fails here, and focus goes to from.
    if (edtMainCompFrom_->text().trimmed().isEmpty() != edtMainCompTo_->text().trimmed().isEmpty())
        return refuse(QStringLiteral("When filling out main components, you have to fill out both "
                                     "to and from component."),
                      edtMainCompFrom_);
    return true;
}

void TForfalltFrm::btnSearchClick() {
    if (!validate())
        return;
    ExpiryCriteria criteria;
    // For "now" only the flag is set, and the date and hours keep their defaults; otherwise an
    // empty hours field leaves hours unset.
    criteria.now = rbTodaysExpiredJobs_->isChecked();
    if (!criteria.now) {
        criteria.date = AppLocale::textToDate(edtExpireDate_->text());
        if (!edtRunningHours_->text().trimmed().isEmpty())
            criteria.hours = TMiscUtils::ParseInt(edtRunningHours_->text());
    }
    const JobFilter filter = filterFrom(cbxType_, cbxDepartment_, edtMainCompFrom_, edtMainCompTo_);
    Database& db = actions_.db;
    const Clock& clock = actions_.clock;
    // Captures db and clock by reference and the criteria and filter by value. The results dialog
    // that keeps this closure is destroyed before this method returns. Each call reads today's
    // date again, so a refresh uses the date at that moment.
    auto search = [&db, &clock, criteria, filter] {
        return findExpiredJobs(db, criteria, filter, clock.today());
    };
    // One search: the result that is tested for emptiness is the one shown.
    std::vector<FoundJob> found;
    try {
        found = search();
    } catch (const DbError& e) {
        actions_.prompter.error(
            vendorFailureMessage(QStringLiteral("Searching for expired jobs"), e.driverText()));
        return;
    }
    if (found.empty()) {
        actions_.prompter.information(QStringLiteral("No expired jobs found!"));
        return;
    }
    // The search stays open underneath; hiding a running dialog would end it.
    TSoekResFrm results(actions_, std::move(found), search, signOutRight_, postponeRight_,
                        parentWidget());
    actions_.dialogs.run(results);
    // afterResults, when set, runs after the results close and before the search dialog is
    // accepted.
    if (afterResults)
        afterResults();
    accept();
}

} // namespace tidewell

/*
 * Edits one job in a dialog, in one of three modes set by InitDialog: a new job, a copy of a
 * stored job, or an edit of a stored job. InitDialog loads the job and the running-hour counter,
 * which decides whether the job may run by hours or only by date; the first showEvent then copies
 * the job into the fields and, in edit mode, reads the stored spare list. Changing an interval
 * proposes a due date from today or due hours from the counter. Spares of an edited job are
 * written at once, while a new or copied job collects them in pending_ until save. btnOKClick
 * builds a draft, lets JobEdit check and save it, and asks before a save that leaves an overdue
 * job overdue.
 */
#include "TEditJobFrm.h"
#include "ui/common/AppContext.h"

#include "TSertMerInfoFrm.h"
#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/ComponentNumber.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/common/TMiscUtils.h"
#include "core/db/DbError.h"
#include "core/model/Scheduling.h"
#include "core/runninghours/TRunningHourFinder.h"
#include "ui/common/ComboFill.h"
#include "ui/common/DetailGrid.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/TDatoForm1.h"
#include "ui/common/TFieldValidation.h"
#include "ui/signout/TFrmEditSpareConsumption.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tidewell {

// Shown when a date interval is not a whole number, and also by proposeDueDate as the notice for
// an interval that reaches too far.
const QString TEditJobFrm::kDateIntervalMessage =
    QStringLiteral("The date interval that you have entered is not a valid number. Please enter a "
                   "valid number in the field.");
const QString TEditJobFrm::kHourIntervalMessage =
    QStringLiteral("The interval running hours that you have entered is not a valid number. Please "
                   "enter a valid number in the field.");
const QString TEditJobFrm::kExpireHoursMessage =
    QStringLiteral("The expire running hours that you have entered is not a valid number. Please "
                   "enter a valid number in the field.");

// Shown by showRefusal, which also clears the due-date field.
const QString TEditJobFrm::kWrongDateMessage =
    QStringLiteral("The expire date that you have entered is reported to be the wrong format! "
                   "Please type a valid date (e.g "
                   "dd.mm.yyyy) in this field!");

namespace {

/// A code list's choice; one that cannot be read stays empty and the job can still be saved
/// without it, as the job editor always allowed.
void fillCodeChoice(QComboBox* combo, Database& db, CodeList list, qint64 selectedId) {
    try {
        FillCodeCombo(combo, db, list, selectedId);
    } catch (const DbError&) {
        // Deliberately quiet: the editor opens with the choice empty (see above).
    }
}

// An absent value gives an empty field rather than "0".
QString optText(const std::optional<int>& v) {
    return v ? QString::number(*v) : QString();
}

} // namespace

// The database, prompter, dialog runner and clock are taken from the context once and used by
// every step below.
TEditJobFrm::TEditJobFrm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs),
      clock_(ctx.clock) {
    setObjectName(QStringLiteral("TEditJobFrm"));
    setWindowTitle(QStringLiteral("Edit job"));
    pcJobList_ = new QTabWidget(this);
    pcJobList_->setObjectName(QStringLiteral("pcJobList"));
    pcJobList_->addTab(buildGeneralTab(), QStringLiteral("General"));
    pcJobList_->addTab(buildSparesTab(), QStringLiteral("Spare consumption"));
    // The OK caption starts as "Edit"; setOkCaption can replace it.
    btnOK_ = namedButton(this, "btnOK", QStringLiteral("Edit"));
    btnOK_->setDefault(true);
    QPushButton* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(btnOK_, &QPushButton::clicked, this, &TEditJobFrm::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcJobList_);
    layout->addLayout(buttonRow({btnOK_, cancel}));
    resize(620, 560);
}

TEditJobFrm::~TEditJobFrm() = default;

QWidget* TEditJobFrm::buildGeneralTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabGeneral"));
    auto label = [page](const char* text, const char* name = nullptr) {
        auto* l = new QLabel(QString::fromLatin1(text), page);
        if (name)
            l->setObjectName(QLatin1String(name));
        return l;
    };
    cbxJobType_ = new QComboBox(page);
    cbxJobType_->setObjectName(QStringLiteral("cbxJobType"));
    lblJobTypeDescription_ = label("", "lblJobTypeDescription");
    JobNameEdt_ = namedEdit(page, "JobNameEdt");
    cbxDepartments_ = new QComboBox(page);
    cbxDepartments_->setObjectName(QStringLiteral("cbxDepartments"));
    lblDepartmentDescription_ = label("", "lblDepartmentDescription");
    btnCertificateInfo_ =
        namedButton(page, "btnCertificateInfo", QStringLiteral("Certificate info.."));
    // Stays disabled until InitDialog checks the component number.
    btnCertificateInfo_->setEnabled(false);
    byDateRadio_ = new QRadioButton(QStringLiteral("Date"), page);
    byDateRadio_->setObjectName(QStringLiteral("RadioButton1"));
    byHoursRadio_ = new QRadioButton(QStringLiteral("Running hours"), page);
    byHoursRadio_->setObjectName(QStringLiteral("RadioButton2"));
    // The group makes the two kinds exclusive, so checking one unchecks the other.
    auto* kinds = new QButtonGroup(page);
    kinds->addButton(byDateRadio_);
    kinds->addButton(byHoursRadio_);
    // Shown instead of the radio buttons when the component has no running-hour counter (see
    // InitDialog).
    DateOnlyLbl_ = label("Date only (running hours not enabled)", "DateOnlyLbl");
    DateOnlyLbl_->hide();
    lblIntervalRunningHrs_ = label("R hours interval:", "lblIntervalRunningHrs");
    IntervalRunningHrsEdt_ = namedEdit(page, "IntervalRunningHrsEdt");
    // Both running-hour fields start at "0"; dateClicked and loadJob put that value back for date
    // jobs.
    IntervalRunningHrsEdt_->setText(QStringLiteral("0"));
    lblExpireRunningHours_ = label("Expired (R.Hours):", "lblExpireRunningHours");
    ExpireRunningHoursEdt_ = namedEdit(page, "ExpireRunningHoursEdt");
    ExpireRunningHoursEdt_->setText(QStringLiteral("0"));
    lblIntervalDate_ = label("Interval (date):", "Label8");
    IntervalDateEdt_ = namedEdit(page, "IntervalDateEdt");
    DayMonthYearEdt_ = new QComboBox(page);
    DayMonthYearEdt_->setObjectName(QStringLiteral("DayMonthYearEdt"));
    DayMonthYearEdt_->addItems(
        {QStringLiteral("Days"), QStringLiteral("Mnds"), QStringLiteral("Years")});
    // Index 1 is "Mnds", the unit a fresh job starts with and the one runningHoursClicked returns
    // to.
    DayMonthYearEdt_->setCurrentIndex(1);
    lblExpireDate_ = label("Expired (date):", "Label4");
    ExpireDateEdt_ = namedEdit(page, "ExpireDateEdt");
    pickDateButton_ = namedButton(page, "Button3", QStringLiteral("..."));
    pickDateButton_->setMaximumWidth(32);
    JobDescriptionEdt_ = new QPlainTextEdit(page);
    JobDescriptionEdt_->setObjectName(QStringLiteral("JobDescriptionEdt"));

    auto* g = new QGridLayout(page);
    int r = 0;
    g->addWidget(label("Job type:"), r, 0);
    g->addWidget(cbxJobType_, r, 1);
    g->addWidget(lblJobTypeDescription_, r++, 2, 1, 2);
    g->addWidget(label("Job name:"), r, 0);
    g->addWidget(JobNameEdt_, r++, 1, 1, 3);
    g->addWidget(label("Department:"), r, 0);
    g->addWidget(cbxDepartments_, r, 1);
    g->addWidget(lblDepartmentDescription_, r++, 2, 1, 2);
    g->addWidget(btnCertificateInfo_, r++, 1);
    g->addWidget(label("Expire type:"), r, 0);
    g->addWidget(byDateRadio_, r, 1);
    g->addWidget(byHoursRadio_, r, 2);
    g->addWidget(DateOnlyLbl_, r++, 1, 1, 3);
    g->addWidget(lblIntervalRunningHrs_, r, 0);
    g->addWidget(IntervalRunningHrsEdt_, r, 1);
    g->addWidget(lblExpireRunningHours_, r, 2);
    g->addWidget(ExpireRunningHoursEdt_, r++, 3);
    g->addWidget(lblIntervalDate_, r, 0);
    g->addWidget(IntervalDateEdt_, r, 1);
    g->addWidget(DayMonthYearEdt_, r++, 2);
    g->addWidget(lblExpireDate_, r, 0);
    g->addWidget(ExpireDateEdt_, r, 1);
    g->addWidget(pickDateButton_, r++, 2, Qt::AlignLeft);
    g->addWidget(label("Description:"), r, 0, Qt::AlignTop);
    g->addWidget(JobDescriptionEdt_, r++, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Index 0 counts as no choice and clears the description; any other entry shows the
    // description held in data role UserRole + 1.
    connect(cbxJobType_, &QComboBox::currentIndexChanged, this, [this](int i) {
        lblJobTypeDescription_->setText(
            i > 0 ? cbxJobType_->itemData(i, Qt::UserRole + 1).toString() : QString());
    });
    connect(cbxDepartments_, &QComboBox::currentIndexChanged, this, [this](int i) {
        lblDepartmentDescription_->setText(
            i > 0 ? cbxDepartments_->itemData(i, Qt::UserRole + 1).toString() : QString());
    });
    connect(byDateRadio_, &QRadioButton::clicked, this, &TEditJobFrm::dateClicked);
    connect(byHoursRadio_, &QRadioButton::clicked, this, &TEditJobFrm::runningHoursClicked);
    // textChanged also fires on the dialog's own setText and clear calls, so loadJob, dateClicked
    // and runningHoursClicked run these proposals too; a stored due value must therefore be set
    // after its interval to survive.
    connect(IntervalDateEdt_, &QLineEdit::textChanged, this, &TEditJobFrm::proposeDueDate);
    connect(DayMonthYearEdt_, &QComboBox::currentIndexChanged, this, &TEditJobFrm::proposeDueDate);
    connect(IntervalRunningHrsEdt_, &QLineEdit::textChanged, this, &TEditJobFrm::proposeDueHours);
    // The due fields are checked only when editing of them finishes, not on every keystroke.
    connect(ExpireRunningHoursEdt_, &QLineEdit::editingFinished, this, [this] {
        TFieldValidation::ValidateInteger(ExpireRunningHoursEdt_, kExpireHoursMessage, prompter_);
    });
    connect(ExpireDateEdt_, &QLineEdit::editingFinished, this,
            [this] { TFieldValidation::ValidateDateDefault(ExpireDateEdt_, prompter_, clock_); });
    connect(pickDateButton_, &QPushButton::clicked, this, &TEditJobFrm::pickDate);
    // Double-clicking the due-date field opens the same picker as the "..." button.
    TDatoForm1::pickOnDoubleClick(ExpireDateEdt_, [this] { pickDate(); });
    connect(btnCertificateInfo_, &QPushButton::clicked, this, &TEditJobFrm::showCertificateInfo);
    return page;
}

QWidget* TEditJobFrm::buildSparesTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabSparesConsumptionLogg"));
    ConsumptionGrid_ =
        new DetailGrid({QStringLiteral("Spare name"), QStringLiteral("Units")}, page);
    ConsumptionGrid_->setObjectName(QStringLiteral("ConsumptionGrid"));
    ConsumptionGrid_->setMainColumn(0);
    QPushButton* add = namedButton(page, "btnAddSpare", QStringLiteral("Add spare.."));
    QPushButton* edit = namedButton(page, "btnEditSpare", QStringLiteral("Edit spare.."));
    QPushButton* del = namedButton(page, "btnDeleteSpare", QStringLiteral("Delete spare.."));
    connect(add, &QPushButton::clicked, this, &TEditJobFrm::addSpare);
    connect(edit, &QPushButton::clicked, this, &TEditJobFrm::editSpare);
    connect(del, &QPushButton::clicked, this, &TEditJobFrm::deleteSpare);
    connect(ConsumptionGrid_, &QTableWidget::cellDoubleClicked, this, &TEditJobFrm::editSpare);
    auto* note = new QLabel(
        QStringLiteral("Spares that will automatically be consumed when signing out this job."),
        page);
    note->setObjectName(QStringLiteral("Label14"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addWidget(ConsumptionGrid_, 1);
    layout->addLayout(buttonRow({add, edit, del}, {}));
    return page;
}

void TEditJobFrm::setOkCaption(const QString& caption) {
    btnOK_->setText(caption);
}

// Enables the widgets of the chosen kind and disables those of the other; values in the disabled
// fields are left as they are.
void TEditJobFrm::enableControlsOf(Kind kind) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblIntervalRunningHrs_, IntervalRunningHrsEdt_,
                                         lblExpireRunningHours_, ExpireRunningHoursEdt_})
        w->setEnabled(kind == Kind::RunningHours);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblIntervalDate_, IntervalDateEdt_, DayMonthYearEdt_,
                                         lblExpireDate_, ExpireDateEdt_, pickDateButton_})
        w->setEnabled(kind == Kind::Date);
}

void TEditJobFrm::InitDialog(Mode mode, qint64 jobId, const QString& runningHourEntry) {
    editMode_ = mode == Mode::Edit; // a job row exists only when editing
    copyMode_ = mode == Mode::Copy;
    jobId_ = jobId;
    runningHourEntry_ = runningHourEntry;
    // An id of 0 loads nothing, so a new job starts with both code choices unselected.
    if (jobId != 0)
        job_ = JobStore(db_).load(jobId);
    // -1 is the selection used when the job or its field is absent.
    const qint64 department = job_ && job_->departmentId ? *job_->departmentId : -1;
    const qint64 jobType = job_ && job_->jobTypeId ? *job_->jobTypeId : -1;
    fillCodeChoice(cbxDepartments_, db_, CodeList::Departments, department);
    fillCodeChoice(cbxJobType_, db_, CodeList::JobTypes, jobType);
    if (!editMode_)
        reloadSpareGrid(); // the pending list of a new job: nothing to read

    // The counter of the entry that serves the component (found by the caller).
    currentHours_ = TRunningHourFinder(db_).EntryHours(runningHourEntry.trimmed()).value_or(0);

    // Date is the starting kind; with a counter, runningHoursClicked below switches it to running
    // hours and clears the date fields.
    isDateJob_ = true;
    // A counter of 0, which is also what a missing entry gives, allows only date jobs: the radio
    // buttons are hidden and "Date only" is shown instead.
    if (currentHours_ != 0) {
        enableControlsOf(Kind::RunningHours);
        byDateRadio_->setChecked(false);
        byHoursRadio_->setEnabled(true);
        byHoursRadio_->setChecked(true);
        runningHoursClicked();
    } else {
        enableControlsOf(Kind::Date);
        byDateRadio_->hide();
        byHoursRadio_->hide();
        DateOnlyLbl_->show();
    }
    // The certificate button's state is fixed here from componentNumber_, so that number has to be
    // set before InitDialog is called.
    btnCertificateInfo_->setEnabled(ComponentNumber::isCertificateComponent(componentNumber_));
}

void TEditJobFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // loaded_ makes this run on the first show only; later shows keep what the user typed.
    if (!loaded_) {
        loaded_ = true;
        // A new job keeps the defaults InitDialog set; so does a stored job that could not be
        // loaded.
        if ((editMode_ || copyMode_) && job_)
            loadJob();
        // The stored spare list is read once the editor is up. When it cannot be read, the
        // failure reaches the application's guard, which shows it in the standard error box;
        // the job itself can still be edited and saved.
        if (editMode_)
            QTimer::singleShot(0, this, &TEditJobFrm::reloadSpareGrid);
    }
}

void TEditJobFrm::loadJob() {
    const JobRecord& j = *job_;
    // With no counter the job is shown as a date job even if it is stored by running hours.
    const bool noHours = currentHours_ == 0;
    isDateJob_ = j.isDateJob;
    if (isDateJob_ || noHours) {
        byDateRadio_->setChecked(true);
        dateClicked();
    } else {
        byHoursRadio_->setChecked(true);
        runningHoursClicked();
    }
    // Only an edited job shows its name and description; a copy starts with both empty and the
    // cursor in the name field.
    if (editMode_) {
        JobNameEdt_->setText(j.name);
        JobDescriptionEdt_->setPlainText(j.description);
    }
    // Each setText here fires a proposal slot; setting the due hours and due date after their
    // intervals keeps the stored due values instead of proposed ones.
    IntervalRunningHrsEdt_->setText(optText(j.hourInterval));
    ExpireRunningHoursEdt_->setText(optText(j.dueHours));
    IntervalDateEdt_->setText(optText(j.dateInterval));
    // A stored unit that is none of the three entries leaves the current unit.
    const int unit = DayMonthYearEdt_->findText(j.unit.trimmed());
    if (unit >= 0)
        DayMonthYearEdt_->setCurrentIndex(unit);
    ExpireDateEdt_->setText(AppLocale::dateToText(j.dueDate));
    // The certificate values are kept as text and only parsed back into a date by draftFromFields.
    certificateIssued_ = AppLocale::dateToText(j.certificateIssued);
    certificateAuthority_ = j.authority;

    // The change log compares with the job as stored, named and of the kind shown.
    JobRecord opened = j;
    // In copy mode the name field is still empty here, so the remembered name is empty too.
    opened.name = JobNameEdt_->text();
    opened.isDateJob = isDateJob_;
    // The change log exists only for a job loaded here; a new job is saved with a null log.
    log_ = std::make_unique<TLogHelper>(db_, clock_);
    log_->RememberJobValues(opened);
    // The setText calls above undo the zeros dateClicked wrote, so a date job's hour fields are
    // reset here, after the snapshot, which keeps the stored hour values.
    if (isDateJob_ || noHours) {
        IntervalRunningHrsEdt_->setText(QStringLiteral("0"));
        ExpireRunningHoursEdt_->setText(QStringLiteral("0"));
    }
    if (copyMode_)
        JobNameEdt_->setFocus();
}

void TEditJobFrm::dateClicked() {
    // isDateJob_ is what draftFromFields saves as the job's kind, so it must follow the checked
    // radio button.
    isDateJob_ = true;
    enableControlsOf(Kind::Date);
    IntervalRunningHrsEdt_->setText(QStringLiteral("0"));
    ExpireRunningHoursEdt_->setText(QStringLiteral("0"));
}

void TEditJobFrm::runningHoursClicked() {
    isDateJob_ = false;
    enableControlsOf(Kind::RunningHours);
    // Clearing the interval fires proposeDueDate, which stops at the empty text, as it does for
    // the unit change below, so the due date cleared last is not proposed again.
    IntervalDateEdt_->clear();
    DayMonthYearEdt_->setCurrentIndex(1);
    ExpireDateEdt_->clear();
}

// Turns an interval check into whether a due value may be proposed: only Ok proposes, the two
// invalid cases stay silent, and TooFar shows tooFar and puts the cursor in the field.
bool TEditJobFrm::mayPropose(IntervalCheck check, const QString& tooFar, QLineEdit* field) {
    switch (check) {
    case IntervalCheck::Ok:
        return true;
    case IntervalCheck::NotANumber:
    case IntervalCheck::NotPositive:
        return false; // nothing to propose; saving refuses it
    case IntervalCheck::TooFar:
        prompter_.information(tooFar);
        field->setFocus();
        return false;
    }
    // Reached only for a value outside the listed outcomes.
    return false;
}

// For example interval "6" with unit "Mnds" sets the due date to today plus six months, as
// AddInterval counts them.
void TEditJobFrm::proposeDueDate() {
    // An empty interval proposes nothing and shows no message.
    if (IntervalDateEdt_->text().trimmed().isEmpty())
        return;
    // ValidateInteger decides, with kDateIntervalMessage as its message, whether the text is a
    // whole number; if not, nothing is proposed.
    if (!TFieldValidation::ValidateInteger(IntervalDateEdt_, kDateIntervalMessage, prompter_))
        return;
    if (!mayPropose(checkDateInterval(IntervalDateEdt_->text(), DayMonthYearEdt_->currentText(),
                                      clock_.today()),
                    kDateIntervalMessage, IntervalDateEdt_))
        return;
    const QDate due = AddInterval(clock_.today(), DayMonthYearEdt_->currentText(),
                                  IntervalDateEdt_->text().trimmed().toInt());
    ExpireDateEdt_->setText(AppLocale::dateToText(due));
}

// The proposal starts from currentHours_, the counter read in InitDialog, not from the stored due
// hours.
void TEditJobFrm::proposeDueHours() {
    if (IntervalRunningHrsEdt_->text().trimmed().isEmpty())
        return;
    if (!TFieldValidation::ValidateInteger(IntervalRunningHrsEdt_, kHourIntervalMessage, prompter_))
        return;
    if (!mayPropose(checkHourInterval(IntervalRunningHrsEdt_->text(), currentHours_),
                    kNextDueHoursOutOfRange, IntervalRunningHrsEdt_))
        return;
    // The optional result is read without a check, relying on checkHourInterval having returned Ok
    // for the same counter and interval.
    ExpireRunningHoursEdt_->setText(QString::number(
        *nextDueHours(currentHours_, IntervalRunningHrsEdt_->text().trimmed().toInt())));
}

void TEditJobFrm::pickDate() {
    // The picker starts at today and writes its choice into the due-date field.
    TDatoForm1::pickInto(ExpireDateEdt_, clock_.today(), dialogs_, this);
}

void TEditJobFrm::showCertificateInfo() {
    TSertMerInfoFrm info(ctx_, this);
    info.setValues(certificateIssued_, certificateAuthority_);
    dialogs_.run(info);
    // Whichever way it closed, the texts it shows are taken back.
    certificateIssued_ = info.issued();
    certificateAuthority_ = info.authority();
}

// Used after spare changes: a read failure is shown here and the dialog stays usable, unlike the
// deferred first read in showEvent.
void TEditJobFrm::refreshSpareGrid() {
    try {
        reloadSpareGrid();
    } catch (const DbError& e) {
        prompter_.error(e.driverText());
    }
}

// Returns false, after showing the driver's error text, when the spare dialog cannot be set up;
// the callers then open nothing. spareId 0 stands for a new entry.
bool TEditJobFrm::initSpareDialog(TFrmEditSpareConsumption& d, SpareEntryOptions::Entry entry,
                                  const QString& units, qint64 spareId) {
    try {
        // A job being added keeps its list until it is saved; an edited job's list is written
        // at once.
        const SpareEntryOptions options{entry,
                                        editMode_ ? SpareEntryOptions::Result::Written
                                                  : SpareEntryOptions::Result::KeptByCaller,
                                        SpareEntryOptions::Price::Fixed};
        d.InitSpareConsumption(options, componentNumber_, jobId_, units, QString(), spareId);
        return true;
    } catch (const DbError& e) {
        prompter_.error(e.driverText());
        return false;
    }
}

// The grid always mirrors one list: stored_ read anew from the database in edit mode, otherwise
// pending_. Grid row i is entry i of that list, which deleteSpare relies on.
void TEditJobFrm::reloadSpareGrid() {
    if (editMode_) {
        // stored_ is replaced even when PrepareRows then refuses the count.
        stored_ = TDbUpdateHelper::LoadJobSpareRows(db_, jobId_);
        if (ConsumptionGrid_->PrepareRows(static_cast<int>(stored_.size()))) {
            for (int i = 0; i < static_cast<int>(stored_.size()); ++i)
                ConsumptionGrid_->setRow(i, stored_[static_cast<size_t>(i)].spareId,
                                         {stored_[static_cast<size_t>(i)].name,
                                          QString::number(stored_[static_cast<size_t>(i)].amount)});
            ConsumptionGrid_->fitColumns();
            ConsumptionGrid_->selectRow(0);
        }
        return;
    }
    // pending_ lives only in memory; btnOKClick hands it over with the save request.
    if (ConsumptionGrid_->PrepareRows(static_cast<int>(pending_.size()))) {
        for (int i = 0; i < static_cast<int>(pending_.size()); ++i)
            ConsumptionGrid_->setRow(i, pending_[static_cast<size_t>(i)].spareId,
                                     {pending_[static_cast<size_t>(i)].name,
                                      QString::number(pending_[static_cast<size_t>(i)].amount)});
        ConsumptionGrid_->fitColumns();
        ConsumptionGrid_->selectRow(0);
    }
}

void TEditJobFrm::addSpare() {
    TFrmEditSpareConsumption d(ctx_, this);
    // A new entry starts with 1 unit and spare id 0.
    if (!initSpareDialog(d, SpareEntryOptions::Entry::New, QStringLiteral("1"), 0))
        return;
    // Duplicates are checked against the same list the grid shows: stored_ when editing, pending_
    // otherwise.
    d.duplicateTest = [this](qint64 id) {
        if (editMode_)
            return std::any_of(stored_.begin(), stored_.end(),
                               [id](const TSpareConsumeData& e) { return e.spareId == id; });
        return std::any_of(pending_.begin(), pending_.end(),
                           [id](const PendingSpare& e) { return e.spareId == id; });
    };
    if (dialogs_.run(d) != QDialog::Accepted)
        return;
    // In edit mode the dialog has written the row itself; only a pending list is updated here.
    if (!editMode_) {
        // Units that are not a number become 0.
        const PendingSpare item{d.GetSelectedSpareId().toLongLong(), d.spareName(),
                                TMiscUtils::ToIntOrZero(d.units())};
        auto same = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const PendingSpare& e) { return e.spareId == item.spareId; });
        // A spare already pending is replaced, so each spare appears at most once in pending_.
        if (same != pending_.end())
            *same = item;
        else
            pending_.push_back(item);
    }
    refreshSpareGrid();
}

void TEditJobFrm::editSpare() {
    // Needs rows and a selected cell; otherwise a hint is shown and nothing opens.
    if (!ConsumptionGrid_->hasRows() || ConsumptionGrid_->selectedItems().isEmpty()) {
        prompter_.information(QStringLiteral("Please select a spare part to edit."));
        return;
    }
    const int row = ConsumptionGrid_->currentDataRow();
    const qint64 spareId = ConsumptionGrid_->currentId();
    // The dialog starts from the amount shown in the Units column.
    const QString amount = ConsumptionGrid_->item(row, 1)->text();
    TFrmEditSpareConsumption d(ctx_, this);
    if (!initSpareDialog(d, SpareEntryOptions::Entry::Existing, amount, spareId))
        return;
    if (dialogs_.run(d) != QDialog::Accepted)
        return;
    if (!editMode_) {
        // The pending entry for that spare takes the new amount.
        for (PendingSpare& e : pending_) {
            if (e.spareId == spareId)
                e.amount = TMiscUtils::ToIntOrZero(d.units());
        }
    }
    refreshSpareGrid();
}

void TEditJobFrm::deleteSpare() {
    if (!ConsumptionGrid_->hasRows() || ConsumptionGrid_->selectedItems().isEmpty()) {
        prompter_.information(QStringLiteral("Please select a spare part to delete."));
        return;
    }
    if (!prompter_.question(
            QStringLiteral("Are you sure you want to delete this autoconsume spare?")))
        return;
    // The grid row indexes stored_ or pending_ directly, which holds because the grid was last
    // filled from that list.
    const int row = ConsumptionGrid_->currentDataRow();
    if (editMode_) {
        // A failed delete is shown, and the grid is reread anyway.
        try {
            TDbUpdateHelper::DeleteJobSpareConsume(db_, stored_[static_cast<size_t>(row)].rowId);
        } catch (const DbError& e) {
            showQueryError(prompter_, e.driverText());
        }
    } else {
        pending_.erase(pending_.begin() + row);
    }
    refreshSpareGrid();
}

// Copies the fields into a draft for JobEdit to check; nothing is validated here.
JobDraft TEditJobFrm::draftFromFields() const {
    JobDraft d;
    d.name = JobNameEdt_->text();
    d.description = JobDescriptionEdt_->toPlainText();
    // An empty combo id, as for no choice, leaves the job type unset; the department below follows
    // the same rule.
    const QString type = GetComboId(cbxJobType_);
    if (!type.isEmpty())
        d.jobTypeId = type.toLongLong();
    const QString department = GetComboId(cbxDepartments_);
    if (!department.isEmpty())
        d.departmentId = department.toLongLong();
    d.isDateJob = isDateJob_;
    // The fields of the kind not chosen go into the draft too; dateClicked and runningHoursClicked
    // have set them to "0" or empty.
    d.hourInterval = enteredWholeNumber(IntervalRunningHrsEdt_->text());
    d.dueHours = enteredWholeNumber(ExpireRunningHoursEdt_->text());
    d.dateInterval = enteredWholeNumber(IntervalDateEdt_->text());
    d.unit = DayMonthYearEdt_->currentText();
    d.dueDate = enteredDate(ExpireDateEdt_->text());
    d.certificateIssued = AppLocale::textToDate(certificateIssued_);
    d.authority = certificateAuthority_;
    return d;
}

// Maps the failing field to its edit box and the outcome to a message, then shows the General tab,
// where every checked field sits, and moves the cursor there.
void TEditJobFrm::showRefusal(const JobCheck& check) {
    using O = JobCheck::Outcome;
    QLineEdit* field = nullptr;
    switch (check.field) {
    case JobField::Name:
        field = JobNameEdt_;
        break;
    case JobField::HourInterval:
        field = IntervalRunningHrsEdt_;
        break;
    case JobField::DueHours:
        field = ExpireRunningHoursEdt_;
        break;
    case JobField::DateInterval:
        field = IntervalDateEdt_;
        break;
    case JobField::DueDate:
        field = ExpireDateEdt_;
        break;
    }
    QString message;
    switch (check.outcome) {
    // Ok and LeavesOverdue are not refusals, so nothing is shown.
    case O::Ok:
    case O::LeavesOverdue:
        return;
    case O::NameOrHourIntervalMissing:
        message =
            QStringLiteral("The job name and running hours interval field are required fields!");
        break;
    case O::NameOrDateIntervalMissing:
        message = QStringLiteral("The job name and date interval field are required fields!");
        break;
    case O::WrongDueDate:
        message = kWrongDateMessage;
        // The wrong date is cleared so the field is empty when the cursor lands on it.
        ExpireDateEdt_->clear();
        break;
    case O::BadDueHours:
        message = kExpireHoursMessage;
        break;
    case O::BadHourInterval:
        message = kHourIntervalMessage;
        break;
    case O::HoursOutOfRange:
        message = kNextDueHoursOutOfRange;
        break;
    case O::BadDateInterval:
        message = kDateIntervalMessage;
        break;
    }
    prompter_.information(message);
    pcJobList_->setCurrentIndex(0);
    field->setFocus();
}

// Builds the question from the stored due point and the new one; for example stored due hours 1500
// and new 2000 ask about "overdue since 1500 running hours" moving to "2000 running hours".
// Missing due hours count as 0, and the answer defaults to No.
bool TEditJobFrm::agreesToLeaveOverdue(const JobRecord& stored, const JobRecord& edited) {
    const QString since = stored.isDateJob
                              ? AppLocale::dateToText(stored.dueDate)
                              : QStringLiteral("%1 running hours").arg(stored.dueHours.value_or(0));
    const QString question =
        edited.isDateJob
            ? QStringLiteral("This job is overdue since %1. The new interval moves its due date "
                             "to %2 without a sign-out. Continue?")
                  .arg(since, AppLocale::dateToText(edited.dueDate))
            : QStringLiteral("This job is overdue since %1. The new interval moves its due point "
                             "to %2 running hours without a sign-out. Continue?")
                  .arg(since)
                  .arg(edited.dueHours.value_or(0));
    return prompter_.ask(QStringLiteral("Question"), question, Prompter::Icon::Question,
                         Prompter::Buttons::YesNoDefaultNo) == Prompter::Answer::Yes;
}

void TEditJobFrm::btnOKClick() {
    if (editMode_ && !job_) {
        reject(); // the job is no longer in the register: there is nothing to save it over
        return;
    }
    // The stored job goes with the request only in edit mode; new and copied jobs send none, and
    // pending_ carries their spares.
    JobSaveRequest request{draftFromFields(),
                           {componentNumber_, runningHourEntry_, currentHours_},
                           editMode_ ? job_ : std::nullopt,
                           pending_};
    JobSaveResult result;
    try {
        JobEdit edit(db_);
        // A null log_, as for a new job, is passed as it is.
        result = edit.save(request, log_.get(), initials_, clock_.today());
        // The first save stops at LeavesOverdue; only after a Yes is the same request sent again
        // with the overdue marked agreed, and a No returns with the dialog still open.
        if (result.check.outcome == JobCheck::Outcome::LeavesOverdue) {
            if (!agreesToLeaveOverdue(*job_, result.job))
                return;
            request.overdue = JobSaveRequest::Overdue::Agreed;
            result = edit.save(request, log_.get(), initials_, clock_.today());
        }
    } catch (const DbError& e) {
        // Nothing was saved: the dialog stays open with what was typed.
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Saving the job data"), e.driverText()));
        return;
    }
    // Any outcome but Ok keeps the dialog open with what was typed; showRefusal names the message
    // and field.
    if (result.check.outcome != JobCheck::Outcome::Ok) {
        showRefusal(result.check);
        return;
    }
    // savedId_ and changed_ are set only on a successful save, just before accept closes the
    // dialog.
    savedId_ = result.job.id;
    changed_ = result.changed;
    accept();
}

} // namespace tidewell

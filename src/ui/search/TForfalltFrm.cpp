/*
 * Collects the criteria for the expired-job search, checks them, runs the search once and opens
 * the results window with a search function that window can repeat. "Now" disables the date and
 * running-hours fields; "specified" needs at least one of them. The shared filter group supplies
 * job type, department and component range, and its range fields are validated here before the
 * filter is read from it.
 */
#include "TForfalltFrm.h"

#include "JobFilterGroup.h"
#include "TSoekResFrm.h"
#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/common/TMiscUtils.h"
#include "core/db/DbError.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/TDatoForm1.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tidewell {

namespace {

// True only for text that parses as a whole 64-bit integer after trimming: "12" passes, while
// "12a" and an empty text fail.
bool isWhole(const QString& text) {
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

TForfalltFrm::TForfalltFrm(JobActions actions, JobActionRights rights, QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)), rights_(rights) {
    setObjectName(QStringLiteral("TForfalltFrm"));
    setWindowTitle(QStringLiteral("Search for expired jobs"));
    auto* expire = new QGroupBox(QStringLiteral("Expire job info:"), this);
    rbTodaysExpiredJobs_ = new QRadioButton(QStringLiteral("Jobs expired now"), expire);
    rbTodaysExpiredJobs_->setObjectName(QStringLiteral("rbTodaysExpiredJobs"));
    // Starting on "now" matches the setSpecified(false) call at the end of the constructor, so the
    // specified fields start disabled.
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

    filter_ = new JobFilterGroup(QStringLiteral("Filter (optional):"),
                                 JobFilterGroup::Order::ChoicesFirst, this);
    // Filled at construction; a list that cannot be read stays empty without a message.
    filter_->fillChoices(actions_.db);

    QPushButton* search = namedButton(this, "btnSearch", QStringLiteral("Search"));
    search->setDefault(true);
    QPushButton* close = namedButton(this, "btnClose", QStringLiteral("Close"));
    connect(search, &QPushButton::clicked, this, &TForfalltFrm::btnSearchClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Checking one radio button unchecks the other, so this one signal keeps the fields' enabled
    // state in step with both buttons.
    connect(rbTodaysExpiredJobs_, &QRadioButton::toggled, this,
            [this](bool now) { setSpecified(!now); });
    // The picker starts from today on the actions' clock and writes into the date field. The
    // button and a double-click on the field share it.
    const auto pickDate = [this] {
        TDatoForm1::pickInto(edtExpireDate_, actions_.clock.today(), actions_.dialogs, this);
    };
    connect(btnFindDate_, &QPushButton::clicked, this, pickDate);
    TDatoForm1::pickOnDoubleClick(edtExpireDate_, pickDate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(expire);
    layout->addWidget(filter_);
    layout->addLayout(buttonRow({search, close}));
    setSpecified(false);
    setMinimumWidth(380);
}

void TForfalltFrm::setSpecified(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtExpireDate_, btnFindDate_, edtRunningHours_})
        w->setEnabled(on);
}

bool TForfalltFrm::validate() {
    auto refuse = [this](const QString& message, QLineEdit* focus) {
        actions_.prompter.information(message);
        focus->setFocus();
        return false;
    };
    if (rbSpecifiedExpiredJobs_->isChecked()) {
        // In the specified mode either field alone is enough. Both empty is refused, with focus on
        // the date.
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
        // An unreadable date is replaced by today's date before the message, so the field shows a
        // valid date in the current format.
        if (!edtExpireDate_->text().trimmed().isEmpty() &&
            !AppLocale::textToDate(edtExpireDate_->text()).isValid()) {
            edtExpireDate_->setText(AppLocale::dateToText(actions_.clock.today()));
            return refuse(QStringLiteral("The expire date that you have entered is reported to be "
                                         "the wrong format! Please type a "
                                         "valid date (e.g dd.mm.yyyy or whatever is set as "
                                         "dateformat in your computer) in this field!"),
                          edtExpireDate_);
        }
    }
    QLineEdit* from = filter_->mainFrom();
    QLineEdit* to = filter_->mainTo();
    // The range checks run whichever radio button is chosen, since the filter applies to both
    // modes.
    if (!from->text().trimmed().isEmpty() && !isWhole(from->text()))
        return refuse(
            QStringLiteral("The entered main component from value is not a valid number."), from);
    if (!to->text().trimmed().isEmpty() && !isWhole(to->text()))
        return refuse(QStringLiteral("The entered main component to value is not a valid number."),
                      to);
    // One end filled and the other empty is refused, because JobFilterGroup::filter would
    // otherwise drop the lone end.
    if (from->text().trimmed().isEmpty() != to->text().trimmed().isEmpty())
        return refuse(QStringLiteral("When filling out main components, you have to fill out both "
                                     "to and from component."),
                      from);
    return true;
}

void TForfalltFrm::btnSearchClick() {
    if (!validate())
        return;
    ExpiryCriteria criteria;
    criteria.now = rbTodaysExpiredJobs_->isChecked();
    // Only the specified mode reads the date and the hours. The hours stay unset when their field
    // is empty.
    if (!criteria.now) {
        criteria.date = AppLocale::textToDate(edtExpireDate_->text());
        if (!edtRunningHours_->text().trimmed().isEmpty())
            criteria.hours = TMiscUtils::ParseInt(edtRunningHours_->text());
    }
    const JobFilter filter = filter_->filter();
    Database& db = actions_.db;
    const Clock& clock = actions_.clock;
    // The criteria and filter are captured by value and the database and clock by reference, so
    // the results window can repeat the identical search. Today's date is taken afresh on each
    // run.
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
    // An empty result shows a message and leaves this dialog open for new criteria.
    if (found.empty()) {
        actions_.prompter.information(QStringLiteral("No expired jobs found!"));
        return;
    }
    // The search stays open underneath; hiding a running dialog would end it.
    TSoekResFrm results(actions_, std::move(found), search, rights_, parentWidget());
    actions_.dialogs.run(results);
    // afterResults may be unset; then no panes are refreshed.
    if (afterResults)
        afterResults();
    // The search dialog is accepted only after the results window has closed and the panes have
    // been refreshed.
    accept();
}

} // namespace tidewell

#include "TPostphoneFrm.h"
#include "ui/common/AppContext.h"

#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/common/TMiscUtils.h"
#include "core/db/DbError.h"
#include "core/jobs/JobStore.h"
#include "core/model/TLogHelper.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/TDatoForm1.h"
#include "ui/common/TFieldValidation.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

TPostphoneFrm::TPostphoneFrm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), prompter_(ctx.prompter), dialogs_(ctx.dialogs), clock_(ctx.clock) {
    setObjectName(QStringLiteral("TPostphoneFrm"));
    setWindowTitle(QStringLiteral("Postpone job"));
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto* intro = label("Label1", "Postpone this job until a later time, e.g.due to unforseen "
                                  "events. Spesify new expire date or "
                                  "running hours and reason for this postponing. ");
    intro->setWordWrap(true);
    CurrentRHLbl_ = label("CurrentRHLbl", "(Current running hours):");
    CurrentRHNumberLbl_ = label("CurrentRHNumberLbl", "");
    NewRHExpLbl_ = label("NewRHExpLbl", "New running hours expire :");
    NewRunningHrsTxt_ = namedEdit(this, "NewRunningHrsTxt");
    CurrentDateExpLbl_ = label("CurrentDateExpLbl", "(Current date expire):");
    CurrentExpDateNumberLbl_ = label("CurrentExpDateNumberLbl", "");
    NewExpDateLbl_ = label("NewExpDateLbl", "New date expire:");
    NewExpireDateTxt_ = namedEdit(this, "NewExpireDateTxt");
    SelectDateBtn_ = namedButton(this, "SelectDateBtn", QStringLiteral("..."));
    SelectDateBtn_->setMaximumWidth(32);
    ReasonForPostphoneMemo_ = new QPlainTextEdit(this);
    ReasonForPostphoneMemo_->setObjectName(QStringLiteral("ReasonForPostphoneMemo"));
    QPushButton* ok = namedButton(this, "OKBtn", QStringLiteral("OK"));
    QPushButton* cancel = namedButton(this, "CancelBtn", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TPostphoneFrm::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SelectDateBtn_, &QPushButton::clicked, this, &TPostphoneFrm::selectDate);
    TDatoForm1::pickOnDoubleClick(NewExpireDateTxt_, [this] { selectDate(); });
    connect(NewRunningHrsTxt_, &QLineEdit::editingFinished, this, [this] {
        TFieldValidation::ValidateInteger(
            NewRunningHrsTxt_,
            QStringLiteral("The entered expire running hours value is not a valid number."),
            prompter_);
    });
    connect(NewExpireDateTxt_, &QLineEdit::editingFinished, this, [this] {
        TFieldValidation::ValidateDate(
            NewExpireDateTxt_,
            QStringLiteral(
                "The expire date that you have entered is reported to be the wrong format! "
                "Please type a valid date (e.g dd.mm.yyyy or whatever is set as dateformat in "
                "your computer) in this field!"),
            prompter_, clock_);
    });

    auto* g = new QGridLayout;
    g->addWidget(CurrentRHLbl_, 0, 0);
    g->addWidget(CurrentRHNumberLbl_, 0, 1);
    g->addWidget(NewRHExpLbl_, 1, 0);
    g->addWidget(NewRunningHrsTxt_, 1, 1);
    g->addWidget(CurrentDateExpLbl_, 2, 0);
    g->addWidget(CurrentExpDateNumberLbl_, 2, 1);
    g->addWidget(NewExpDateLbl_, 3, 0);
    g->addWidget(NewExpireDateTxt_, 3, 1);
    g->addWidget(SelectDateBtn_, 3, 2);
    g->addWidget(label("Label8", "Reason for postponing:"), 4, 0, Qt::AlignTop);
    g->addWidget(ReasonForPostphoneMemo_, 4, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(g);
    layout->addLayout(buttonRow({ok, cancel}));
    setMinimumWidth(460);
}

void TPostphoneFrm::SetupPostpone(bool dateJob, const QString& currentHours,
                                  const QString& currentDate) {
    dateJob_ = dateJob;
    if (dateJob) {
        for (QWidget* w : std::initializer_list<QWidget*>{NewRHExpLbl_, NewRunningHrsTxt_,
                                                          CurrentRHLbl_, CurrentRHNumberLbl_})
            w->setEnabled(false);
        CurrentRHNumberLbl_->setText(QStringLiteral("[Date job]"));
        CurrentExpDateNumberLbl_->setText(currentDate);
        NewExpireDateTxt_->setText(currentDate);
    } else {
        for (QWidget* w :
             std::initializer_list<QWidget*>{NewExpDateLbl_, NewExpireDateTxt_, SelectDateBtn_,
                                             CurrentDateExpLbl_, CurrentExpDateNumberLbl_})
            w->setEnabled(false);
        CurrentRHNumberLbl_->setText(currentHours);
        NewRunningHrsTxt_->setText(currentHours);
        CurrentExpDateNumberLbl_->setText(QStringLiteral("[Running hours job]"));
    }
}

QString TPostphoneFrm::newDate() const {
    return NewExpireDateTxt_->text();
}
QString TPostphoneFrm::newHours() const {
    return NewRunningHrsTxt_->text();
}
QString TPostphoneFrm::reason() const {
    return ReasonForPostphoneMemo_->toPlainText();
}

void TPostphoneFrm::selectDate() {
    const QDate shown = AppLocale::textToDate(NewExpireDateTxt_->text());
    TDatoForm1 picker(shown.isValid() ? shown : clock_.today(), this);
    if (dialogs_.run(picker) != QDialog::Accepted)
        return;
    if (!shown.isValid() || picker.date() >= shown)
        NewExpireDateTxt_->setText(AppLocale::dateToText(picker.date()));
    else
        prompter_.information(QStringLiteral(
            "Cannot change expire date to a date that is lower then the current expire date."));
}

void TPostphoneFrm::OKBtnClick() {
    const bool noReason = ReasonForPostphoneMemo_->toPlainText().trimmed().isEmpty();
    if (dateJob_) {
        if (NewExpireDateTxt_->text().trimmed().isEmpty() || noReason) {
            prompter_.information(QStringLiteral(
                "Not all required fields are filled out. Please make sure you fill out expire "
                "date and postpone reason."));
            return;
        }
        const QDate wanted = AppLocale::textToDate(NewExpireDateTxt_->text());
        if (!wanted.isValid()) {
            prompter_.information(QStringLiteral("The entered expire date is not valid."));
            return;
        }
        const QDate current = AppLocale::textToDate(CurrentExpDateNumberLbl_->text());
        if (current.isValid() && !(current < wanted)) {
            prompter_.information(QStringLiteral(
                "Cannot change expire date to a date that is lower then current expire date."));
            return;
        }
    } else {
        if (NewRunningHrsTxt_->text().trimmed().isEmpty() || noReason) {
            prompter_.information(QStringLiteral(
                "Not all required fields are filled out. Please make sure you fill out running "
                "hours and postpone reason."));
            return;
        }
        if (!(TMiscUtils::ToIntOrZero(NewRunningHrsTxt_->text()) >
              TMiscUtils::ToIntOrZero(CurrentRHNumberLbl_->text()))) {
            prompter_.information(QStringLiteral(
                "Cannot change expire running hours to a value that is lower then current "
                "expire running hours."));
            return;
        }
    }
    accept();
}

QString TPostponeJobHelper::BuildPostponeText(bool dateJob, const QString& oldHours,
                                              const QString& newHours, const QString& oldDate,
                                              const QString& newDate) {
    if (dateJob)
        return QStringLiteral("Postponed date job, changed from '") + oldDate +
               QStringLiteral("' to '") + newDate + QLatin1Char('\'');
    return QStringLiteral("Postponed running hour job, changed from '") + oldHours +
           QStringLiteral("' to '") + newHours + QLatin1Char('\'');
}

bool TPostponeJobHelper::RunPostponement(AppContext& ctx, qint64 jobId) {
    Database& db = ctx.db;
    const std::optional<JobRecord> job = JobStore(db).load(jobId);
    if (!job)
        return false;
    const QString oldHours = job->dueHours ? QString::number(*job->dueHours) : QString();
    const QString oldDate = AppLocale::dateToText(job->dueDate);
    TPostphoneFrm dialog(ctx, ctx.owner);
    dialog.SetupPostpone(job->isDateJob, oldHours, oldDate);
    if (ctx.dialogs.run(dialog) != QDialog::Accepted)
        return false;

    QDate newDate;
    int newHours = 0;
    if (job->isDateJob) {
        newDate = AppLocale::textToDate(dialog.newDate());
        if (!newDate.isValid())
            return false;
    } else {
        newHours = TMiscUtils::ToIntOrZero(dialog.newHours());
        if (newHours == 0)
            return false;
    }
    const LogItem log{
        job->componentNumber,
        BuildPostponeText(job->isDateJob, oldHours, dialog.newHours(), oldDate, dialog.newDate()) +
            QStringLiteral(", Reason: ") + dialog.reason(),
        ctx.initials(),
        oldDate,
        QString::number(job->mainNumber),
        oldHours,
        QString::number(job->id),
        ctx.clock.today()};
    try {
        JobStore(db).postpone(jobId, job->isDateJob, newDate, newHours, log);
    } catch (const DbError& e) {
        ctx.prompter.error(
            vendorFailureMessage(QStringLiteral("Saving the job data"), e.driverText()));
        return false;
    }
    return true;
}

} // namespace tidewell

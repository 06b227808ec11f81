/*
 * Shows one stored job, read only. The constructor builds a form of selectable labels and
 * read-only text boxes that all start at "-", and ShowJobInfo loads the job through JobStore and
 * writes its fields into them. Job type and department ids become "name (description)" text by
 * scanning the whole code list, with a fixed placeholder when the id is absent, unmatched or the
 * list cannot be read. Only the date pair or the running-hour pair is written, chosen by the job's
 * kind. Without a call to ShowJobInfo, or for an id that loads nothing, every field keeps "-".
 */
#include "TJobInfoFrm.h"

#include "core/common/AppLocale.h"
#include "core/db/DbError.h"
#include "core/jobs/JobStore.h"
#include "core/spares/CodeListStore.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

namespace {
// Starts from the placeholder and overwrites it on each id match, so the last matching entry wins
// and no match keeps the placeholder. For example, id 3 with name "A" and description "Pump" gives
// "A (Pump)".
QString codeText(Database& db, CodeList list, const std::optional<qint64>& id, const char* none) {
    QString text = QString::fromLatin1(none);
    if (!id)
        return text;
    // The list is read again on every call, so one ShowJobInfo reads the store twice: once for job
    // types and once for departments.
    try {
        for (const CodeEntry& e : CodeListStore(db, list).list()) {
            if (e.id == *id)
                text = e.name + QStringLiteral(" (") + e.description + QLatin1Char(')');
        }
    } catch (const DbError&) {
        // Deliberately quiet: this read-only window shows its placeholder for a name it cannot
        // look up, as it does for every other look-up.
    }
    return text;
}
} // namespace

TJobInfoFrm::TJobInfoFrm(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TJobInfoFrm"));
    setWindowTitle(QStringLiteral("Job info"));
    // Each label is parented to the dialog, so it is destroyed with it; the text can be selected
    // for copying.
    auto label = [this](const char* name) {
        auto* l = new QLabel(QStringLiteral("-"), this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    // Read-only boxes capped at 70 px, used for the name and description, which can run over
    // several lines.
    auto memo = [this](const char* name) {
        auto* m = new QPlainTextEdit(QStringLiteral("-"), this);
        m->setObjectName(QLatin1String(name));
        m->setReadOnly(true);
        m->setMaximumHeight(70);
        return m;
    };
    lblJobType_ = label("lblJobType");
    lblExpireType_ = label("lblExpireType");
    lblDepartment_ = label("lblDepartment");
    memoJobName_ = memo("memoJobName");
    memoDescription_ = memo("memoDescription");
    lblRHInterval_ = label("lblRHInterval");
    lblExpireRH_ = label("lblExpireRH");
    lblIntervalDate_ = label("lblIntervalDate");
    lblExpireDate_ = label("lblExpireDate");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Jobtype:"), lblJobType_);
    form->addRow(QStringLiteral("Expire type:"), lblExpireType_);
    form->addRow(QStringLiteral("Department:"), lblDepartment_);
    form->addRow(QStringLiteral("Job name:"), memoJobName_);
    form->addRow(QStringLiteral("Description:"), memoDescription_);
    form->addRow(QStringLiteral("R hours interval:"), lblRHInterval_);
    form->addRow(QStringLiteral("Expired (R.Hours):"), lblExpireRH_);
    form->addRow(QStringLiteral("Interval (date):"), lblIntervalDate_);
    form->addRow(QStringLiteral("Expired (date):"), lblExpireDate_);
    // OK is the only button and it just accepts, since nothing here can be changed.
    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ok}));
    setMinimumWidth(420);
}

void TJobInfoFrm::ShowJobInfo(qint64 jobId) {
    // When no job is found, the method returns before touching any field.
    const std::optional<JobRecord> j = JobStore(db_).load(jobId);
    if (!j)
        return;
    lblJobType_->setText(codeText(db_, CodeList::JobTypes, j->jobTypeId, "(No job type selected)"));
    lblExpireType_->setText(j->isDateJob ? QStringLiteral("Date")
                                         : QStringLiteral("Running hours"));
    lblDepartment_->setText(
        codeText(db_, CodeList::Departments, j->departmentId, "(No department selected)"));
    memoJobName_->setPlainText(j->name);
    memoDescription_->setPlainText(j->description);
    // Only the pair for the job's kind is written; the other pair keeps what it held, which is "-"
    // on a fresh dialog.
    if (j->isDateJob) {
        lblExpireDate_->setText(AppLocale::dateToText(j->dueDate));
        // Interval, a space, then the unit: 6 and "weeks" give "6 weeks"; with no interval the
        // text is " weeks".
        lblIntervalDate_->setText(
            (j->dateInterval ? QString::number(*j->dateInterval) : QString()) + QLatin1Char(' ') +
            j->unit);
    } else {
        // An absent interval or due value shows as empty text, not "-".
        lblRHInterval_->setText(j->hourInterval ? QString::number(*j->hourInterval) : QString());
        lblExpireRH_->setText(j->dueHours ? QString::number(*j->dueHours) : QString());
    }
}

} // namespace tidewell

/*
 * Shows one history row read-only. The constructor loads the row once through HistoryStore and
 * lays out the completion fields and the job details in two group boxes. Every value goes through
 * one label maker that shows a dash for blank text, and the close button accepts the dialog.
 */
#include "THistorikkFrm.h"

#include "core/signout/HistoryStore.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <tuple>

namespace tidewell {

THistorikkFrm::THistorikkFrm(Database& db, qint64 historyId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("THistorikkFrm"));
    setWindowTitle(QStringLiteral("Component history"));
    // When no row has this id, a default view is used, so every field shows a dash instead of the
    // dialog failing.
    const HistoryItemView v = HistoryStore(db).historyItem(historyId).value_or(HistoryItemView{});
    // Builds a mouse-selectable label with the given object name; empty text becomes "-", so blank
    // and missing values look the same.
    auto value = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text.isEmpty() ? QStringLiteral("-") : text, this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto* one = new QGroupBox(this);
    auto* f1 = new QFormLayout(one);
    f1->addRow(QStringLiteral("Component:"), value("lblComponent", v.component));
    f1->addRow(QStringLiteral("Date completed:"), value("lblDateCompleted", v.dateCompleted));
    f1->addRow(QStringLiteral("Running hours completed:"),
               value("lblRHCompleted", v.hoursCompleted));
    f1->addRow(QStringLiteral("Performed by:"), value("lblPerformedBy", v.performedBy));
    auto* memo = new QPlainTextEdit(v.whatWasDone, one);
    memo->setObjectName(QStringLiteral("memoWhatWasDone"));
    memo->setReadOnly(true);
    memo->setMaximumHeight(80);
    f1->addRow(QStringLiteral("What was done:"), memo);
    f1->addRow(QStringLiteral("Date expired:"), value("DateExpectedLbl", v.dateExpired));
    f1->addRow(QStringLiteral("Running hours expired:"), value("RHExpectedLbl", v.hoursExpired));
    auto* two = new QGroupBox(QStringLiteral("Job details:"), this);
    auto* f2 = new QFormLayout(two);
    f2->addRow(QStringLiteral("Job name:"), value("JobDescrLbl", v.jobName));
    f2->addRow(QStringLiteral("Department:"), value("DepLbl", v.department));
    f2->addRow(QStringLiteral("Job type:"), value("JobTypeLbl", v.jobType));
    // The four schedule details and their captions are enabled exactly when they hold a value.
    const std::tuple<const char*, const char*, QString> details[] = {
        {"Next expiration date:", "NextExpDateLbl", v.nextDate},
        {"Next expiration running hours:", "lblNextRunningHours", v.nextHours},
        {"Date interval:", "lblDateInterval", v.dateInterval},
        {"Running hours interval:", "lblRHInterval", v.hoursInterval}};
    for (const auto& [caption, name, text] : details) {
        auto* c = new QLabel(QString::fromLatin1(caption), two);
        QLabel* l = value(name, text);
        // The dash test depends on the label maker above: a detail is enabled only when its text
        // was not empty. For example, an empty next date gives "-" and a greyed caption and value.
        const bool has = l->text() != QLatin1String("-");
        c->setEnabled(has);
        l->setEnabled(has);
        f2->addRow(c, l);
    }
    QPushButton* close = namedButton(this, "Button1", QStringLiteral("Close window"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(one);
    layout->addWidget(two);
    layout->addLayout(buttonRow({close}));
    setMinimumWidth(440);
}

} // namespace tidewell

#include "TSoekResFrm.h"

#include "core/common/AppLocale.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/ColumnFit.h"
#include "ui/common/FormHelpers.h"

#include <QCollator>
#include <QGroupBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tidewell {

namespace {

/// Rows sort by the text of their first column, compared as the locale compares text.
class CollatedItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        static const QCollator collator(AppLocale::locale());
        return collator.compare(text(0), other.text(0)) < 0;
    }
};

} // namespace

TSoekResFrm::TSoekResFrm(JobActions actions, std::function<std::vector<FoundJob>()> search,
                         bool signOutRight, bool postponeRight, QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)), search_(std::move(search)),
      signOutRight_(signOutRight), postponeRight_(postponeRight) {
    setObjectName(QStringLiteral("TSoekResFrm"));
    setWindowTitle(QStringLiteral("Searchresults"));
    auto* group = new QGroupBox(QStringLiteral("Expired jobs:"), this);
    JobsListView_ = new QTreeWidget(group);
    JobsListView_->setObjectName(QStringLiteral("JobsListView"));
    JobsListView_->setRootIsDecorated(false);
    JobsListView_->setHeaderLabels(
        {QStringLiteral("Comp. nr."), QStringLiteral("Type"), QStringLiteral("Job name"),
         QStringLiteral("Dep."), QStringLiteral("Date expired"), QStringLiteral("R.H. Expired")});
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
    jobButtons_ = {sign, postpone, info, analysis};
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(JobsListView_, &QTreeWidget::itemSelectionChanged, this, &TSoekResFrm::updateButtons);
    connect(sign, &QPushButton::clicked, this, [this] {
        if (!signOutRight_) {
            actions_.prompter.information(TMSysUserSettings::kRefusalMessage);
            return;
        }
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
        actions_.showAnalysis(selectedJob(), JobsListView_->currentItem()->text(2));
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttonRow({sign, postpone, info, analysis, close}));
    resize(680, 440);
    fill();
}

void TSoekResFrm::fill() {
    JobsListView_->clear();
    std::vector<FoundJob> jobs;
    try {
        jobs = search_();
    } catch (const DbError& e) {
        actions_.prompter.error(
            vendorFailureMessage(QStringLiteral("Searching for expired jobs"), e.driverText()));
    }
    for (const FoundJob& j : jobs) {
        auto* item = new CollatedItem(JobsListView_,
                                      {j.component, j.type, j.name, j.department,
                                       j.dateJob ? AppLocale::dateToText(j.dueDate) : QString(),
                                       QString::number(j.dueHours)});
        item->setData(0, Qt::UserRole, j.id);
        item->setData(0, Qt::UserRole + 1, j.runningHourEntry);
    }
    fitColumns(JobsListView_, 2); // the job name takes the room left; dates show in full
    updateButtons();
}

void TSoekResFrm::refresh() {
    QTreeWidgetItem* current = JobsListView_->currentItem();
    const int position = current ? JobsListView_->indexOfTopLevelItem(current) : 0;
    fill();
    const int count = JobsListView_->topLevelItemCount();
    if (count > 0)
        JobsListView_->setCurrentItem(JobsListView_->topLevelItem(std::min(position, count - 1)));
    updateButtons();
}

void TSoekResFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (JobsListView_->topLevelItemCount() > 0 && !JobsListView_->currentItem()) {
        JobsListView_->setCurrentItem(JobsListView_->topLevelItem(0));
        JobsListView_->setFocus();
    }
}

void TSoekResFrm::updateButtons() {
    const bool selected = !JobsListView_->selectedItems().isEmpty();
    for (QPushButton* b : jobButtons_)
        b->setEnabled(selected);
}

qint64 TSoekResFrm::selectedJob() const {
    const QList<QTreeWidgetItem*> s = JobsListView_->selectedItems();
    return s.isEmpty() ? 0 : s.first()->data(0, Qt::UserRole).toLongLong();
}

} // namespace tidewell

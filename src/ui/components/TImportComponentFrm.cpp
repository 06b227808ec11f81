/*
 * A dialog that reads a classification file in the background the first time it is shown, then
 * shows it as a tree of categories, groups, main components and sub components, where only main
 * and sub components can be checked. showEvent starts the read once, and the future watcher calls
 * fileRead in the GUI thread. fileRead either reports the failure or creates a
 * ClassificationSelection and builds the tree from it. Every checkable node stores its category,
 * group, main and sub indexes. ComponentsTreeChanged passes each check change to the selection,
 * and syncChecks copies the selection's state back into the boxes. syncing_ keeps the itemChanged
 * signals raised by the code's own setCheckState calls from being treated as user edits.
 */
#include "TImportComponentFrm.h"

#include "core/common/Prompter.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/Icons.h"

#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace tidewell {

const QString TImportComponentFrm::kLoading = QStringLiteral("Loading..");

namespace {

// Role that holds a node's key. Category and group nodes, and the placeholder node, have nothing
// under this role, and ComponentsTreeChanged relies on that to ignore them.
constexpr int kKeyRole = Qt::UserRole;

// Packs the key as four ints in the order category, group, main, sub. keyOf reads them back in the
// same order.
QVariant keyData(const ClassificationKey& k) {
    return QVariantList{k.category, k.group, k.main, k.sub};
}

// A missing list entry gives an invalid QVariant, whose toInt is 0, so callers must check that the
// key data is valid before using this.
ClassificationKey keyOf(const QTreeWidgetItem* item) {
    const QVariantList v = item->data(0, kKeyRole).toList();
    return {v.value(0).toInt(), v.value(1).toInt(), v.value(2).toInt(), v.value(3).toInt()};
}

// The label is the number, a space, then the name; for example "12" and "Engine" give "12 Engine".
// Passing a parent, including the invisible root item, appends the new node to it.
QTreeWidgetItem* node(QTreeWidgetItem* parent, const QString& number, const QString& name) {
    return new QTreeWidgetItem(parent, QStringList{number + QLatin1Char(' ') + name});
}

} // namespace

TImportComponentFrm::TImportComponentFrm(Prompter& prompter, QStringList places, QWidget* parent)
    : QDialog(parent), prompter_(prompter), places_(std::move(places)) {
    setObjectName(QStringLiteral("TImportComponentFrm"));
    setWindowTitle(QStringLiteral("Import SFI components"));
    ComponentsTree_ = new QTreeWidget(this);
    ComponentsTree_->setObjectName(QStringLiteral("ComponentsTree"));
    ComponentsTree_->setHeaderHidden(true);
    ComponentsTree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    ComponentsTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The placeholder stays until fileRead clears or rebuilds the tree.
    ComponentsTree_->addTopLevelItem(new QTreeWidgetItem(QStringList{kLoading}));
    connect(ComponentsTree_, &QTreeWidget::itemChanged, this,
            &TImportComponentFrm::ComponentsTreeChanged);

    addButton_ = namedButton(this, "Button1", QStringLiteral("Add components"));
    // Add stays disabled until the read has finished, whether it succeeded or not.
    addButton_->setEnabled(false);
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Cancel"));
    connect(addButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // QFutureWatcher emits finished in the watcher's own thread, so fileRead can touch the
    // widgets.
    connect(&reader_, &QFutureWatcher<ClassificationFile>::finished, this,
            &TImportComponentFrm::fileRead);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ComponentsTree_);
    layout->addLayout(buttonRow({addButton_, cancel}));
    resize(520, 600);
}

void TImportComponentFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show starts a read; hiding the dialog and showing it again does not read the
    // file again.
    if (started_)
        return;
    started_ = true;
    // QtConcurrent::run stores its own copy of places_ for the worker thread.
    reader_.setFuture(QtConcurrent::run(&ClassificationFile::readFirst, places_));
}

void TImportComponentFrm::fileRead() {
    const ClassificationFile file = reader_.result();
    loaded_ = true;
    addButton_->setEnabled(true);
    // On failure the placeholder is removed and no selection is created, so picks stays empty.
    if (file.status != ClassificationFile::Status::Read) {
        ComponentsTree_->clear();
        prompter_.information(file.failureMessage());
        return;
    }
    selection_ = std::make_unique<ClassificationSelection>(file.categories);
    buildTree();
}

void TImportComponentFrm::buildTree() {
    // setCheckState on each new node emits itemChanged; syncing_ makes ComponentsTreeChanged
    // ignore those signals.
    syncing_ = true;
    // Painting is turned off during the bulk insert so the tree does not repaint after every node.
    ComponentsTree_->setUpdatesEnabled(false);
    ComponentsTree_->clear();
    QTreeWidgetItem* root = ComponentsTree_->invisibleRootItem();
    const auto& categories = selection_->categories();
    for (int c = 0; c < static_cast<int>(categories.size()); ++c) {
        const ClassificationCategory& category = categories[static_cast<size_t>(c)];
        QTreeWidgetItem* categoryNode = node(root, category.id, capitalFirst(category.name));
        for (int g = 0; g < static_cast<int>(category.groups.size()); ++g) {
            const ClassificationGroup& group = category.groups[static_cast<size_t>(g)];
            QTreeWidgetItem* groupNode = node(categoryNode, group.id, capitalFirst(group.name));
            for (int m = 0; m < static_cast<int>(group.mainComps.size()); ++m) {
                const ClassificationMain& main = group.mainComps[static_cast<size_t>(m)];
                QTreeWidgetItem* mainNode = node(groupNode, main.nr, capitalFirst(main.name));
                // A main node gets sub index -1; for example, the third main component of the
                // second group of the first category gets {0, 1, 2, -1}.
                mainNode->setData(0, kKeyRole, keyData({c, g, m, -1}));
                mainNode->setCheckState(0, Qt::Unchecked);
                for (int s = 0; s < static_cast<int>(main.subComps.size()); ++s) {
                    const ClassificationSub& sub = main.subComps[static_cast<size_t>(s)];
                    // Sub component names are shown as stored, while all other levels go through
                    // capitalFirst.
                    QTreeWidgetItem* subNode = node(mainNode, sub.nr, sub.name);
                    subNode->setData(0, kKeyRole, keyData({c, g, m, s}));
                    subNode->setCheckState(0, Qt::Unchecked);
                    subNode->setIcon(0, componentIcon(1));
                }
            }
        }
    }
    ComponentsTree_->setUpdatesEnabled(true);
    syncing_ = false;
}

void TImportComponentFrm::ComponentsTreeChanged(QTreeWidgetItem* item) {
    // Ignores signals raised by the code's own updates, signals that arrive before a file has
    // loaded, and signals from nodes that carry no key.
    if (syncing_ || !selection_ || !item->data(0, kKeyRole).isValid())
        return;
    const ClassificationKey key = keyOf(item);
    const bool wanted = item->checkState(0) == Qt::Checked;
    // When the box already matches the selection, nothing happens. This stops the loop when a
    // signal repeats a state the selection already holds.
    if (wanted == selection_->isChecked(key))
        return;
    // Checking a node expands it so that its sub components become visible.
    if (wanted) {
        selection_->check(key);
        if (!item->isExpanded())
            item->setExpanded(true);
    } else if (selection_->uncheck(key) == ClassificationSelection::Uncheck::SubsChecked) {
        prompter_.information(
            QStringLiteral("There are sub components selected under this component. You cannot "
                           "uncheck \"") +
            item->text(0) +
            QStringLiteral("\" until there are no selected sub components under it."));
    }
    // A sub node syncs from its parent, so the main component and all of its subs follow the
    // selection after any change below it.
    syncChecks(key.isSub() ? item->parent() : item);
}

// Sets the main node and its direct children from the selection. syncing_ blocks the itemChanged
// signals that these calls raise.
void TImportComponentFrm::syncChecks(QTreeWidgetItem* mainItem) {
    syncing_ = true;
    auto show = [this](QTreeWidgetItem* i) {
        i->setCheckState(0, selection_->isChecked(keyOf(i)) ? Qt::Checked : Qt::Unchecked);
    };
    show(mainItem);
    for (int i = 0; i < mainItem->childCount(); ++i)
        show(mainItem->child(i));
    syncing_ = false;
}

std::vector<ClassificationPick> TImportComponentFrm::picks() const {
    // Before the file has loaded, or after a failed read, this returns an empty list.
    return selection_ ? selection_->picks() : std::vector<ClassificationPick>{};
}

} // namespace tidewell

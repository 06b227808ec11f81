#include "ColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QList>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <numeric>

namespace tidewell {

namespace {

// A long text in a side column is cut at this width rather than pushing the main text away;
// the row's details hold it in full.
constexpr int kMaxSideColumnWidth = 320;
// Columns at most this wide (numbers, dates, codes) always keep their full width; wider ones
// give way to the main text when the room is short, down to their header.
constexpr int kShortColumnWidth = 150;

const char* const kMainColumnProperty = "tidewellMainColumn";
const char* const kHandWidthsProperty = "tidewellHandSizedColumns";
const char* const kFittingProperty = "tidewellFittingColumns";

/// Fits the columns again when the view is shown or resized: a list filled before its dialog
/// is on screen has not measured the rows in view or the room it has yet.
class RefitOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The view is watched for being shown, its viewport for its width (which a scroll bar
        // coming or going changes too).
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize) {
            auto* view = qobject_cast<QAbstractItemView*>(watched);
            if (!view)
                view = qobject_cast<QAbstractItemView*>(watched->parent());
            if (view)
                fitColumns(view, view->property(kMainColumnProperty).toInt());
        }
        return false;
    }
};

QHeaderView* columnHeader(QAbstractItemView* view) {
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    return nullptr;
}

} // namespace

void fitColumns(QAbstractItemView* view, int mainColumn) {
    QHeaderView* header = columnHeader(view);
    if (!header || header->count() == 0)
        return;
    if (!view->property(kMainColumnProperty).isValid()) {
        auto* refit = new RefitOnShow(view);
        view->installEventFilter(refit);
        view->viewport()->installEventFilter(refit);
    }
    view->setProperty(kMainColumnProperty, mainColumn);
    view->setProperty(kFittingProperty, true);
    const int count = header->count();
    const int main = mainColumn < 0 || mainColumn >= count ? count - 1 : mainColumn;
    const QList<int> byHand = handSizedColumns(view);

    // What each column needs: its header and the rows in view, or what the user gave it.
    QList<int> need(count);
    QList<int> least(count);
    for (int c = 0; c < count; ++c) {
        if (c != main && byHand.value(c) > 0) {
            least[c] = need[c] = byHand.value(c);
            continue;
        }
        least[c] = header->sectionSizeHint(c);
        need[c] = std::max(least[c], view->sizeHintForColumn(c));
        if (c != main)
            need[c] = std::min(need[c], std::max(kMaxSideColumnWidth, least[c]));
    }
    // When the room is short, the widest side texts give way to the main text first.
    const int room = view->viewport()->width();
    const int mainWants = std::min(need[main], std::max(least[main], room * 2 / 5));
    const int sides = std::accumulate(need.begin(), need.end(), 0) - need[main];
    int excess = sides + mainWants - room;
    QList<int> widestFirst(count);
    std::iota(widestFirst.begin(), widestFirst.end(), 0);
    std::stable_sort(widestFirst.begin(), widestFirst.end(),
                     [&need](int a, int b) { return need[a] > need[b]; });
    for (int c : widestFirst) {
        if (excess <= 0)
            break;
        if (c == main || need[c] <= kShortColumnWidth)
            continue;
        const int give = std::min(excess, need[c] - least[c]);
        if (give > 0) {
            need[c] -= give;
            excess -= give;
        }
    }
    header->setStretchLastSection(false);
    for (int c = 0; c < count; ++c) {
        if (c == main)
            continue;
        header->setSectionResizeMode(c, QHeaderView::Interactive);
        header->resizeSection(c, need[c]);
    }
    header->setSectionResizeMode(main, QHeaderView::Stretch);
    view->setProperty(kFittingProperty, false);
}

void refitColumns(QAbstractItemView* view) {
    const QVariant main = view->property(kMainColumnProperty);
    fitColumns(view, main.isValid() ? main.toInt() : -1);
}

void setHandSizedColumns(QAbstractItemView* view, const QList<int>& widths) {
    QVariantList list;
    for (int w : widths)
        list << w;
    view->setProperty(kHandWidthsProperty, list);
}

QList<int> handSizedColumns(const QAbstractItemView* view) {
    QList<int> widths;
    for (const QVariant& w : view->property(kHandWidthsProperty).toList())
        widths << w.toInt();
    return widths;
}

bool isFittingColumns(const QAbstractItemView* view) {
    return view->property(kFittingProperty).toBool();
}

int widthShowingEveryCaption(const QTreeWidget* tree) {
    int widest = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            ++depth;
        const int right =
            depth * tree->indentation() + tree->sizeHintForIndex(tree->indexFromItem(*it)).width();
        widest = std::max(widest, right);
    }
    return widest + 2 * tree->frameWidth() +
           tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
}

} // namespace tidewell

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace tidewell {

class Database;

/// The six kinds of records the general search looks in; the numbers are those the jump to a
/// hit understands (suppliers have none).
enum class SearchKind {
    Components = 1,
    Jobs = 2,
    Specifications = 3,
    SpareParts = 4,
    History = 5,
    Suppliers = 6
};
enum class SearchCriterion { Contains, Equals, BeginsWith, EndsWith };

/// One row of the matches: the record's id (jobs, spare parts, history) and the cells shown.
struct SearchHit {
    qint64 id = 0;
    QStringList cells; ///< the first cell is the component number (the name for suppliers)
};

/// Finds a text in one kind of records, without regard to case. The text is matched literally:
/// %, _, quotes and apostrophes are plain characters. A blank text finds nothing. Dates of
/// history rows match as stored (2026-12-13) and as shown (the locale's short date).
std::vector<SearchHit> generalSearch(Database& db, SearchKind kind, SearchCriterion criterion,
                                     const QString& text);

/// The matches of a general search read a page at a time, in generalSearch()'s order, so that
/// the first rows do not wait for the last. History matches are read in component order from
/// where the previous page ended, each page a short query of its own (no read is left open
/// between pages); the other kinds are small and read at once. Pages throw DbError.
class SearchHitPages {
public:
    SearchHitPages(Database& db, SearchKind kind, SearchCriterion criterion, const QString& text);

    bool atEnd() const { return ended_; }
    /// The next (at most) n matches; fewer when the last was read.
    std::vector<SearchHit> next(int n);

private:
    std::vector<SearchHit> nextHistory(int n);

    Database& db_;
    SearchKind kind_;
    SearchCriterion criterion_;
    QString text_;
    bool ended_ = false;
    // Kinds read at once.
    std::vector<SearchHit> all_;
    size_t at_ = 0;
    // History: whether the text index narrows, whether the rows are walked in component order
    // (many candidates) rather than found through the index and sorted (few), the dates shown
    // as the text, and where the previous page ended.
    bool narrowed_ = false;
    bool walkInOrder_ = false;
    QVariantList dates_;
    bool started_ = false;
    QVariant lastComponent_;
    qint64 lastId_ = 0;
};

/// The column headers of the matches of a kind.
QStringList searchHeaders(SearchKind kind);

} // namespace tidewell

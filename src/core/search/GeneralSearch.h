#pragma once

#include <QString>
#include <QStringList>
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

/// The column headers of the matches of a kind.
QStringList searchHeaders(SearchKind kind);

} // namespace tidewell

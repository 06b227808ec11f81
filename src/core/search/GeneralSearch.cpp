#include "GeneralSearch.h"

#include "core/common/AppLocale.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/SearchIndex.h"
#include "core/db/SqlValues.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <algorithm>

namespace tidewell {

namespace {

QString escapeLike(const QString& text) {
    QString e = text;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    e.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    e.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return e;
}

/// The condition on each expression, joined by OR, with one bound value per expression.
QString conditions(const QStringList& expressions, SearchCriterion c, const QString& text,
                   QVariantList& values) {
    const QString t = text.toLower();
    QString pattern;
    switch (c) {
    case SearchCriterion::Contains:
        pattern = QLatin1Char('%') + escapeLike(t) + QLatin1Char('%');
        break;
    case SearchCriterion::Equals:
        pattern = t;
        break;
    case SearchCriterion::BeginsWith:
        pattern = escapeLike(t) + QLatin1Char('%');
        break;
    case SearchCriterion::EndsWith:
        pattern = QLatin1Char('%') + escapeLike(t);
        break;
    }
    // LIKE and NOCASE fold ASCII letters themselves, and a text of ASCII letters can only match
    // ASCII letters: only a text with other letters needs the (slower) Unicode lower() on every
    // row.
    const bool ascii =
        std::all_of(t.begin(), t.end(), [](QChar ch) { return ch.unicode() < 0x80; });
    QString test;
    if (ascii)
        test = c == SearchCriterion::Equals ? QStringLiteral("(%1 = ? COLLATE NOCASE)")
                                            : QStringLiteral("(%1 LIKE ? ESCAPE '\\')");
    else
        test = c == SearchCriterion::Equals ? QStringLiteral("(lower(%1) = ?)")
                                            : QStringLiteral("(lower(%1) LIKE ? ESCAPE '\\')");
    QStringList parts;
    for (const QString& e : expressions) {
        parts << test.arg(e);
        values << pattern;
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString dateText(const QVariant& v) {
    return AppLocale::dateToText(dateFrom(v));
}

bool matches(const QString& shown, SearchCriterion c, const QString& text) {
    switch (c) {
    case SearchCriterion::Contains:
        return shown.contains(text, Qt::CaseInsensitive);
    case SearchCriterion::Equals:
        return shown.compare(text, Qt::CaseInsensitive) == 0;
    case SearchCriterion::BeginsWith:
        return shown.startsWith(text, Qt::CaseInsensitive);
    case SearchCriterion::EndsWith:
        return shown.endsWith(text, Qt::CaseInsensitive);
    }
    return false;
}

/// Whether the text could be (part of) a date as the locale writes it: digits and the
/// format's own separators only.
bool couldBeShownDate(const QString& text) {
    const QString sample = AppLocale::dateToText(QDate(2000, 11, 22));
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); }) &&
           std::all_of(text.begin(), text.end(),
                       [&sample](QChar ch) { return ch.isDigit() || sample.contains(ch); });
}

/// The stored completion dates whose text, as the grid shows it (the locale's short date),
/// matches: "13.12.2026" finds the rows stored as 2026-12-13. Read from the date index, one
/// entry per day, and only for a text that could be part of such a date.
QVariantList historyDatesShownAs(Database& db, SearchCriterion c, const QString& text) {
    QVariantList out;
    if (!couldBeShownDate(text))
        return out;
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT DISTINCT DatoUFRT FROM Historikk WHERE DatoUFRT IS NOT NULL ORDER BY DatoUFRT"));
    while (q.next()) {
        if (matches(dateText(q.value(0)), c, text))
            out << q.value(0);
    }
    return out;
}

/// Whether a query's first column is the row's id (kept apart from the cells shown).
enum class IdColumn { First, None };

void collect(QSqlQuery& q, std::vector<SearchHit>& out, IdColumn idColumn,
             const std::vector<int>& dateColumns = {}) {
    const bool withId = idColumn == IdColumn::First;
    const int first = withId ? 1 : 0;
    const int columns = q.record().count();
    while (q.next()) {
        SearchHit hit;
        if (withId)
            hit.id = q.value(0).toLongLong();
        for (int i = first; i < columns; ++i) {
            const bool isDate =
                std::find(dateColumns.begin(), dateColumns.end(), i) != dateColumns.end();
            hit.cells << (isDate ? dateText(q.value(i)) : q.value(i).toString());
        }
        out.push_back(hit);
    }
}

const char* const kHistoryHitColumns = "SELECT h.ID, h.UNDERCOMPN, h.HvemGJ, h.InfoHBleG, "
                                       "h.DatoUFRT, h.GTUtfoert FROM Historikk h WHERE ";

/// The condition of a history search, in parentheses: the text index's narrowing (none when
/// empty), the text in the searched columns, or the completion date as the user sees it
/// (dates: those of historyDatesShownAs).
QString historyCondition(const QString& narrowing, SearchCriterion c, const QString& text,
                         const QVariantList& dates, QVariantList& v) {
    QString narrow;
    if (!narrowing.isEmpty()) {
        narrow = narrowing + QStringLiteral(" AND ");
        v << SearchIndex::matchPhrase(text);
    }
    QString where = narrow + conditions({QStringLiteral("h.HvemGJ"), QStringLiteral("h.InfoHBleG"),
                                         QStringLiteral("h.UNDERCOMPN"),
                                         QStringLiteral("CAST(h.DatoUFRT AS TEXT)"),
                                         QStringLiteral("CAST(h.GTUtfoert AS TEXT)")},
                                        c, text, v);
    // The date as the user sees it, beside the stored ISO text the conditions match: found
    // through the date index, not the text index.
    if (!dates.isEmpty()) {
        QStringList marks;
        marks.fill(QStringLiteral("?"), dates.size());
        where = QStringLiteral("(%1) OR h.DatoUFRT IN (%2)").arg(where, marks.join(u','));
        v << dates;
    }
    return QLatin1Char('(') + where + QLatin1Char(')');
}

/// Whether the text index narrows the history rows before the conditions decide.
enum class Narrowing { ByIndex, None };

std::vector<SearchHit> historyHits(Database& db, SearchCriterion c, const QString& text,
                                   Narrowing narrowing) {
    QVariantList v;
    const QString where =
        historyCondition(narrowing == Narrowing::ByIndex ? SearchIndex::narrowingSql() : QString(),
                         c, text, historyDatesShownAs(db, c, text), v);
    QSqlQuery q = db.query(QLatin1String(kHistoryHitColumns) + where +
                               QStringLiteral(" ORDER BY h.UNDERCOMPN, h.ID"),
                           v);
    std::vector<SearchHit> out;
    collect(q, out, IdColumn::First, {4});
    return out;
}

void historySearch(Database& db, SearchCriterion c, const QString& text,
                   std::vector<SearchHit>& out) {
    // The trigram index narrows the million rows down to those that hold the text; the
    // conditions then decide exactly, on the rows as they are now. It needs three characters
    // to work with, and is brought up to date with the history first.
    if (text.trimmed().size() < 3 || !SearchIndex::catchUp(db)) {
        out = historyHits(db, c, text, Narrowing::None);
        return;
    }
    try {
        out = historyHits(db, c, text, Narrowing::ByIndex);
        return;
    } catch (const DbError&) {
        SearchIndex::detach(db);
    }
    out = historyHits(db, c, text, Narrowing::None);
    // The rows answered without the index: it was the index that failed, and it is made anew.
    SearchIndex::discard(db);
}

} // namespace

QStringList searchHeaders(SearchKind kind) {
    switch (kind) {
    case SearchKind::Components:
        return {QStringLiteral("Component no"), QStringLiteral("Component name")};
    case SearchKind::Jobs:
        return {QStringLiteral("Component no"), QStringLiteral("Job type"), QStringLiteral("Name"),
                QStringLiteral("Department"), QStringLiteral("Description")};
    case SearchKind::Specifications:
        return {QStringLiteral("Component no"), QStringLiteral("Serial no"), QStringLiteral("Make"),
                QStringLiteral("Misc info")};
    case SearchKind::SpareParts:
        return {QStringLiteral("Component no"), QStringLiteral("Make"),
                QStringLiteral("Name"),         QStringLiteral("Category"),
                QStringLiteral("SerialNo"),     QStringLiteral("Misc info"),
                QStringLiteral("Supplier")};
    case SearchKind::Suppliers:
        return {QStringLiteral("Name"), QStringLiteral("Adress"), QStringLiteral("Phone"),
                QStringLiteral("Fax"),  QStringLiteral("Email"),  QStringLiteral("Other info")};
    case SearchKind::History:
        return {QStringLiteral("Component no"), QStringLiteral("Completed by"),
                QStringLiteral("What was done"), QStringLiteral("Date completed"),
                QStringLiteral("R.H. completed")};
    }
    return {};
}

std::vector<SearchHit> generalSearch(Database& db, SearchKind kind, SearchCriterion c,
                                     const QString& text) {
    std::vector<SearchHit> out;
    if (text.trimmed().isEmpty())
        return out;
    QVariantList v;
    switch (kind) {
    case SearchKind::Components: {
        QSqlQuery mains = db.query(
            QStringLiteral(
                "SELECT h.CompNr, h.Navnet FROM HovedComp h WHERE h.IsDeleted = 0 AND ") +
                conditions({QStringLiteral("h.Navnet"), QStringLiteral("CAST(h.CompNr AS TEXT)")},
                           c, text, v) +
                QStringLiteral(" ORDER BY h.CompNr"),
            v);
        collect(mains, out, IdColumn::None);
        v.clear();
        QSqlQuery subs = db.query(
            QStringLiteral(
                "SELECT u.UnderKompNr, u.Teksten FROM UnderComp u WHERE u.IsDeleted = 0 AND ") +
                conditions({QStringLiteral("u.Teksten"), QStringLiteral("u.UnderKompNr")}, c, text,
                           v) +
                QStringLiteral(" ORDER BY u.UnderKompNr"),
            v);
        collect(subs, out, IdColumn::None);
        break;
    }
    case SearchKind::Jobs: {
        const QString type = QStringLiteral("(SELECT Name FROM JobTypes WHERE ID = j.JobTypeId)");
        const QString dep =
            QStringLiteral("(SELECT Name FROM Departments WHERE ID = j.DepartmentId)");
        QSqlQuery q = db.query(
            QStringLiteral(
                "SELECT j.ID, j.UNDERCOMPN, %1, j.Jobbordre, %2, j.Jobbdescr FROM Jobber j WHERE "
                "j.IsDeleted = 0 AND ")
                    .arg(type, dep) +
                conditions({type, QStringLiteral("j.Jobbordre"), dep, QStringLiteral("j.Jobbdescr"),
                            QStringLiteral("j.UNDERCOMPN")},
                           c, text, v) +
                QStringLiteral(" ORDER BY j.UNDERCOMPN, j.ID"),
            v);
        collect(q, out, IdColumn::First);
        break;
    }
    case SearchKind::Specifications: {
        QSqlQuery q =
            db.query(QStringLiteral("SELECT s.UnderKompNr, s.SerieNr, s.Fabrikat, s.DivInfo FROM "
                                    "Spesifikasjoner s WHERE ") +
                         conditions({QStringLiteral("s.SerieNr"), QStringLiteral("s.Fabrikat"),
                                     QStringLiteral("s.DivInfo"), QStringLiteral("s.UnderKompNr")},
                                    c, text, v) +
                         QStringLiteral(" ORDER BY s.UnderKompNr"),
                     v);
        collect(q, out, IdColumn::None);
        break;
    }
    case SearchKind::SpareParts: {
        const QString cat =
            QStringLiteral("(SELECT Name FROM SparesCategory WHERE ID = r.SparesCategoryId)");
        const QString sup =
            QStringLiteral("(SELECT Navn FROM Leverandoer WHERE ID = r.SupplierId)");
        QSqlQuery q = db.query(
            QStringLiteral(
                "SELECT r.ID, r.UnderCompN, r.Fabrikat, r.Navn, %1, r.SerieNr, r.DivInfo, %2 FROM "
                "ResDeler r WHERE r.IsDeleted = 0 AND ")
                    .arg(cat, sup) +
                conditions({QStringLiteral("r.Fabrikat"), QStringLiteral("r.Navn"), cat,
                            QStringLiteral("r.SerieNr"), QStringLiteral("r.DivInfo"), sup,
                            QStringLiteral("r.UnderCompN")},
                           c, text, v) +
                QStringLiteral(" ORDER BY r.UnderCompN, r.ID"),
            v);
        collect(q, out, IdColumn::First);
        break;
    }
    case SearchKind::Suppliers: {
        QSqlQuery q =
            db.query(QStringLiteral("SELECT l.Navn, l.ADRESSE, l.TELEFON, l.FAX, l.E_POST, "
                                    "l.OTHERINF FROM Leverandoer l WHERE ") +
                         conditions({QStringLiteral("l.Navn"), QStringLiteral("l.ADRESSE"),
                                     QStringLiteral("l.TELEFON"), QStringLiteral("l.FAX"),
                                     QStringLiteral("l.E_POST"), QStringLiteral("l.OTHERINF")},
                                    c, text, v) +
                         QStringLiteral(" ORDER BY l.Navn"),
                     v);
        collect(q, out, IdColumn::None);
        break;
    }
    case SearchKind::History:
        historySearch(db, c, text, out);
        break;
    }
    return out;
}

namespace {
// Above this many candidates of the text index, the rows are walked in the order shown and the
// first page comes after the first matches; below it, finding and sorting them all is quicker.
constexpr qint64 kWalkInOrderCandidates = 5000;
} // namespace

SearchHitPages::SearchHitPages(Database& db, SearchKind kind, SearchCriterion criterion,
                               const QString& text)
    : db_(db), kind_(kind), criterion_(criterion), text_(text) {
    if (text.trimmed().isEmpty()) {
        ended_ = true;
        return;
    }
    if (kind != SearchKind::History) {
        all_ = generalSearch(db, kind, criterion, text);
        ended_ = all_.empty();
        return;
    }
    narrowed_ = text.trimmed().size() >= 3 && SearchIndex::catchUp(db);
    if (narrowed_) {
        try {
            walkInOrder_ = db.scalar(QStringLiteral("SELECT count(*) FROM search.HistorikkSearch "
                                                    "WHERE HistorikkSearch MATCH ?"),
                                     {SearchIndex::matchPhrase(text)})
                               .toLongLong() > kWalkInOrderCandidates;
        } catch (const DbError&) {
            // The index cannot answer: the pages read the rows, and the index is made anew.
            SearchIndex::detach(db);
            SearchIndex::discard(db);
            narrowed_ = false;
        }
    }
    if (!narrowed_)
        walkInOrder_ = true;
    dates_ = historyDatesShownAs(db, criterion, text);
}

std::vector<SearchHit> SearchHitPages::next(int n) {
    if (ended_ || n <= 0)
        return {};
    if (kind_ == SearchKind::History)
        return nextHistory(n);
    const size_t end = std::min(all_.size(), at_ + static_cast<size_t>(n));
    std::vector<SearchHit> out(all_.begin() + static_cast<std::ptrdiff_t>(at_),
                               all_.begin() + static_cast<std::ptrdiff_t>(end));
    at_ = end;
    ended_ = at_ >= all_.size();
    return out;
}

std::vector<SearchHit> SearchHitPages::nextHistory(int n) {
    QVariantList v;
    QString narrowing;
    // A plain "+" keeps the index of ids from deciding the plan: the rows are then walked in
    // component order, and the first page needs only the first matches.
    if (narrowed_)
        narrowing = (walkInOrder_ ? QStringLiteral("+") : QString()) + SearchIndex::narrowingSql();
    QString sql = QLatin1String(kHistoryHitColumns) +
                  historyCondition(narrowing, criterion_, text_, dates_, v);
    // From where the previous page ended, in (component, id) order; rows without a component
    // come first.
    if (started_) {
        if (lastComponent_.isNull()) {
            sql += QStringLiteral(" AND ((h.UNDERCOMPN IS NULL AND h.ID > ?) OR h.UNDERCOMPN IS "
                                  "NOT NULL)");
            v << lastId_;
        } else {
            sql += QStringLiteral(" AND (h.UNDERCOMPN, h.ID) > (?, ?)");
            v << lastComponent_ << lastId_;
        }
    }
    sql += QStringLiteral(" ORDER BY h.UNDERCOMPN, h.ID LIMIT ?");
    v << n;
    try {
        QSqlQuery q = db_.query(sql, v);
        std::vector<SearchHit> out;
        while (q.next()) {
            SearchHit hit;
            hit.id = q.value(0).toLongLong();
            hit.cells << q.value(1).toString() << q.value(2).toString() << q.value(3).toString()
                      << dateText(q.value(4)) << q.value(5).toString();
            lastComponent_ = q.value(1);
            lastId_ = hit.id;
            out.push_back(hit);
        }
        started_ = started_ || !out.empty();
        ended_ = static_cast<int>(out.size()) < n;
        return out;
    } catch (const DbError&) {
        if (!narrowed_)
            throw;
    }
    // It was the index that failed: this page and the next read the rows, and the index is
    // made anew.
    SearchIndex::detach(db_);
    SearchIndex::discard(db_);
    narrowed_ = false;
    walkInOrder_ = true;
    return nextHistory(n);
}

} // namespace tidewell

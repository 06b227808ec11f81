#pragma once

#include "core/db/Schema.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tidewell::office {

/// How a ship's column is kept ashore.
enum class OfficeType { BigInt, Integer, Numeric, Boolean, Text, Date, Timestamp };

struct OfficeColumn {
    QString shipName; ///< as the register names it: `UNDERCOMPN`
    QString name;     ///< the office's, in lower case: `undercompn`
    ColumnType shipType;
    OfficeType type;
};

/// One ship table as the office keeps it: the ship's table and column names in lower case, a
/// `vessel_id` before them, and a key per vessel. A table with an id of its own is keyed by
/// (vessel_id, id); a table without one (HovedComp, Spesifikasjoner, Meta) by (vessel_id,
/// row_no), the row's place in the ship's table, since the ship does not hold its natural
/// numbers unique.
struct OfficeTable {
    QString shipName;
    QString name;
    /// The ship's column that keys the row; empty when the table has none (row_no instead).
    QString shipKey;
    std::vector<OfficeColumn> columns;

    /// The office column that keys a row per vessel: the id, or row_no.
    QString keyName() const {
        return shipKey.isEmpty() ? QStringLiteral("row_no") : shipKey.toLower();
    }
    /// CREATE TABLE IF NOT EXISTS with every declared column.
    QString createSql() const;
    /// The COPY statement that loads rows of one vessel: vessel_id, key, the columns.
    QString copySql() const;
    const OfficeColumn* column(const QString& name) const;
};

/// The office's form of every table of the ship's register, made from the ship's declared
/// schema: a column the ship gains reaches the office by a migration that adds the columns
/// the office lacks, never by a second list kept by hand.
class OfficeTables {
public:
    static const std::vector<OfficeTable>& all();
    static const OfficeTable* table(const QString& name);
    /// The PostgreSQL type of a ship column.
    static OfficeType typeOf(const QString& shipTable, const ColumnDef& column);
    static QString typeSql(OfficeType type);
    /// Indexes for the office's reading: due dates by vessel, history by component and date.
    static QStringList indexSql();
};

} // namespace tidewell::office

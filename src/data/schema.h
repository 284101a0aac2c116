#pragma once

#include "data/value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pelora::data {

class Connection;

// A reference to another table and what a change or deletion of the
// referenced row does to the referencing rows.
struct ReferenceDef {
    QString table;
    QString column;
    bool cascadeDelete = false; // false: the deletion is refused
};

struct ColumnDef {
    ColumnDef(QString n, Kind k, int w = 0) : name(std::move(n)), kind(k), width(w) {}
    QString name;
    Kind kind;
    int width = 0; // texts: the widest value allowed (0 = unbounded)
    bool primaryKey = false;
    bool notNull = false;
    bool unique = false;
    Value defaultValue;
    std::optional<ReferenceDef> references;
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<QStringList> uniqueTogether;
    // The indexes of the table besides its keys, each the list of its columns.
    std::vector<QStringList> indexes;

    const ColumnDef *column(const QString &name) const; // letters compared without regard to case
    QStringList columnNames() const;
};

// Every table of the archive, in the column order the system reads whole rows
// in. The run-time work tables (extable, SALARYUP, Mexcel) are not among them:
// the operations that need them make them.
const std::vector<TableDef> &schemaTables();
const TableDef *schemaTable(const QString &name); // letters compared without regard to case

// The code tables with their code and value columns, in the editor's order.
struct CodeTableDef {
    QString table;
    QString codeColumn;
    QString valueColumn;
};
const std::vector<CodeTableDef> &codeTables();

// The libraries of the archive, the values of 在职状态表.
QStringList employmentStatuses();

// The SQL that creates a table and its indexes.
QStringList createTableStatements(const TableDef &t, const class Dialect &dialect);

// Creates every table of the archive in an empty database.
void createSchema(Connection &c);

// How a database differs from the archive's schema, in the clerk's words:
// tables of the archive that are missing, columns missing or not the
// archive's, primary keys and references that are not the archive's, and
// objects of its own (tables, views, triggers, rules). The row number a server
// gives tables without a counter and the work tables older databases kept
// (extable, SALARYUP, Mexcel, 培训经费) are the program's own; indexes are not
// compared. `noArchiveTables` is set when none of the archive's tables is
// there at all (then nothing else is compared).
QStringList schemaDifferences(Connection &c, bool *noArchiveTables = nullptr);

// The content a new installation starts with: the root department (the
// company), the administrator with all six rights and the given password hash,
// the column choices of the two browse lists, the employment statuses and the
// code tables.
void insertInitialContent(Connection &c, const QString &companyName, const QString &adminPasswordHash);

inline constexpr char16_t AdministratorName[] = u"系统管理员";
inline constexpr char16_t RootDepartmentCode[] = u"J";

} // namespace pelora::data

/*
 * Reads and writes the change journal table 调动记录 for transfers, leaves and reinstatements, and
 * carries them into 基本表 when rulesArchive allows. Each save or update works in a
 * data::Transaction: the journal row is written first, then rulesArchive decides whether this
 * record governs the employee's placement or status, and only then is 基本表 changed. The bool
 * returned, or passed back through archiveFollowed, tells the caller which case happened, and
 * savedText turns it into the message. The remaining functions build the filtered list query, read
 * date spans over ID ranges, delete a record and supply the texts shown to the person.
 */
#include "changes/change_journal.h"

#include "changes/change_records.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/employment_status.h"
#include "lists/personnel_libraries.h"
#include "organisation/department_code.h"

#include <stdexcept>

namespace pelora::changes {

namespace {

using data::Value;

// changeListQuery only appends WHERE and AND clauses to this SELECT, so the list's columns and
// their order are fixed here.
const QString kListColumns = QStringLiteral(
    "SELECT 员工编号, 姓名, 变动日期, 变更说明, 部门, 原部门, 职务, 原职务, 记录编号, ID, 部门级码 FROM 调动记录");

// The insert and moveEmployee both pass the department code as it is rather than through
// textOrNull, so an empty code is refused by throwing before any transaction starts.
void requireDepartment(const TransferRecord &r)
{
    if (r.departmentCode.isEmpty())
        throw std::invalid_argument("a transfer without a department code");
}

void moveEmployee(data::Connection &c, const TransferRecord &r)
{
    // Department code and post are always written together, so a transfer to a new post in the
    // same department still needs that department's code.
    c.execute(data::Query("UPDATE 基本表 SET 部门级码 = ?, 担任职务 = ? WHERE 员工编号 = ?",
                          {r.departmentCode, Value::textOrNull(r.post), r.employeeNo}));
}

void setStatus(data::Connection &c, const QString &employeeNo, const QString &status)
{
    c.execute(data::Query("UPDATE 基本表 SET 状态 = ? WHERE 员工编号 = ?", {Value::textOrNull(status), employeeNo}));
}

QString statusAfter(bool isLeave, const LeaveRecord &r)
{
    // A leave sets 状态 to the record's leave kind, and a reinstatement sets it to the in-service
    // status.
    return isLeave ? r.kind : QString::fromUtf16(data::status::InService);
}

} // namespace

std::optional<EmployeeNow> readEmployeeNow(data::Connection &c, const QString &employeeNo)
{
    const data::ResultSet rs = c.select(data::Query(
        "SELECT 基本表.员工编号, 基本表.姓名, 部门表.部门名称, 基本表.部门级码, 基本表.担任职务, 基本表.出生日期, "
        "基本表.学历, 基本表.专业, 基本表.进本单位日期, 基本表.状态 "
        "FROM 基本表 LEFT JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码 WHERE 基本表.员工编号 = ?",
        {employeeNo}));
    if (rs.rowCount() == 0)
        return std::nullopt;
    return EmployeeNow{rs.text(0, 0), rs.text(0, 1), rs.text(0, 2), rs.text(0, 3), rs.text(0, 4),
                       rs.value(0, 5).toDate(), rs.text(0, 6), rs.text(0, 7), rs.value(0, 8).toDate(), rs.text(0, 9)};
}

// --- transfers --------------------------------------------------------------------

QString transferNeedsDepartmentText()
{
    return QStringLiteral("请先点击“新部门”选择调入的部门（调往同一部门的新职务也要选择该部门）。");
}

QString saveNewTransfer(data::Connection &c, const TransferRecord &r, const QDate &numberMonth, bool *archiveFollowed)
{
    requireDepartment(r);
    data::Transaction work(c);
    // insertWithFreshNumber runs the insert with the number it chooses from the transfer prefix
    // and numberMonth; that number is the one returned.
    const QString number =
        insertWithFreshNumber(c, kindPrefix(ChangeKind::Transfer), numberMonth, [&](const QString &recordNo) {
            c.execute(data::Query("INSERT INTO 调动记录 (员工编号, 姓名, 原部门, 部门, 原职务, 职务, 部门级码, 变更说明, "
                                  "变动日期, 记录编号) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                  {r.employeeNo, Value::textOrNull(r.name), Value::textOrNull(r.formerDepartment),
                                   Value::textOrNull(r.department), Value::textOrNull(r.formerPost),
                                   Value::textOrNull(r.post), r.departmentCode, kindText(ChangeKind::Transfer),
                                   r.date, recordNo}));
        });
    // A transfer dated before a later record of the employee is journalled
    // only.
    const bool follows = rulesArchive(c, number, r.employeeNo, ArchivePart::Placement);
    if (follows)
        moveEmployee(c, r);
    work.commit();
    // archiveFollowed may be null, and it is written only after the commit.
    if (archiveFollowed)
        *archiveFollowed = follows;
    return number;
}

std::optional<TransferRecord> readTransferRecord(data::Connection &c, const QString &recordNo)
{
    const data::ResultSet rs = c.select(data::Query(
        "SELECT 员工编号, 姓名, 原部门, 原职务, 部门, 部门级码, 职务, 变动日期 FROM 调动记录 WHERE 记录编号 = ?",
        {recordNo}));
    if (rs.rowCount() == 0)
        return std::nullopt;
    return TransferRecord{rs.text(0, 0), rs.text(0, 1), rs.text(0, 2), rs.text(0, 3), rs.text(0, 4),
                          rs.text(0, 5), rs.text(0, 6), rs.value(0, 7).toDate(), recordNo};
}

bool updateTransfer(data::Connection &c, const TransferRecord &r)
{
    requireDepartment(r);
    data::Transaction work(c);
    // 员工编号 and 姓名 are left unchanged; the result is false when the journal row changed but 基本表 was
    // left as it was.
    c.execute(data::Query("UPDATE 调动记录 SET 原部门 = ?, 部门 = ?, 原职务 = ?, 职务 = ?, 部门级码 = ?, 变动日期 = ? "
                          "WHERE 记录编号 = ?",
                          {Value::textOrNull(r.formerDepartment), Value::textOrNull(r.department),
                           Value::textOrNull(r.formerPost), Value::textOrNull(r.post), r.departmentCode, r.date,
                           r.recordNo}));
    const bool latest = rulesArchive(c, r.recordNo, r.employeeNo, ArchivePart::Placement);
    if (latest)
        moveEmployee(c, r);
    work.commit();
    return latest;
}

// --- leave and reinstatement --------------------------------------------------------

bool isLeaveNumber(const QString &recordNo)
{
    return recordNo.startsWith(kindPrefix(ChangeKind::Leave));
}

QDate numberMonth(const QString &recordNo)
{
    // The number is read as two leading characters, four of year and two of month: characters 2–5
    // reading 2023 and 6–7 reading 04 give 1 April 2023. A number that is too short, has
    // non-digits there or holds a month outside 1–12 gives an invalid date.
    if (recordNo.size() < StemLength)
        return {};
    bool yearOk = false;
    bool monthOk = false;
    const int year = QStringView(recordNo).mid(2, 4).toInt(&yearOk);
    const int month = QStringView(recordNo).mid(6, 2).toInt(&monthOk);
    if (!yearOk || !monthOk)
        return {};
    return QDate(year, month, 1);
}

QStringList readLeaveKinds(data::Connection &c)
{
    return c.select(data::Query("SELECT 离职类别 FROM 离职类别表 ORDER BY 编码")).columnTexts(0);
}

QString saveNewLeave(data::Connection &c, bool isLeave, const LeaveRecord &r, bool *archiveFollowed)
{
    const ChangeKind kind = isLeave ? ChangeKind::Leave : ChangeKind::Reinstatement;
    // The month of r.recordNo is used when it parses, and otherwise the change date is used.
    QDate month = numberMonth(r.recordNo);
    if (!month.isValid())
        month = r.date;
    data::Transaction work(c);
    const QString number = insertWithFreshNumber(c, kindPrefix(kind), month, [&](const QString &recordNo) {
        c.execute(data::Query("INSERT INTO 调动记录 (员工编号, 姓名, 部门, 职务, 部门级码, 变更说明, 变动日期, 记录编号) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                              {r.employeeNo, Value::textOrNull(r.name), Value::textOrNull(r.department),
                               Value::textOrNull(r.post), Value::textOrNull(r.departmentCode),
                               isLeave ? Value::textOrNull(r.kind) : Value(kindText(kind)), r.date, recordNo}));
    });
    const bool follows = rulesArchive(c, number, r.employeeNo, ArchivePart::Status);
    if (follows)
        setStatus(c, r.employeeNo, statusAfter(isLeave, r));
    work.commit();
    if (archiveFollowed)
        *archiveFollowed = follows;
    return number;
}

std::optional<LeaveRecord> readLeaveRecord(data::Connection &c, const QString &recordNo)
{
    const data::ResultSet rs = c.select(data::Query(
        "SELECT ID, 员工编号, 姓名, 部门, 部门级码, 职务, 变更说明, 变动日期, 记录编号 FROM 调动记录 WHERE 记录编号 = ?",
        {recordNo}));
    if (rs.rowCount() == 0)
        return std::nullopt;
    return LeaveRecord{rs.value(0, 0).toInteger(), rs.text(0, 1), rs.text(0, 2), rs.text(0, 3), rs.text(0, 4),
                       rs.text(0, 5), rs.text(0, 6), rs.value(0, 7).toDate(), rs.text(0, 8)};
}

bool updateLeave(data::Connection &c, bool isLeave, const LeaveRecord &r)
{
    // The row is found by ID, so its 记录编号 may change here; a leave rewrites only kind, date and
    // number, while a reinstatement also rewrites department, code and post.
    data::Transaction work(c);
    if (isLeave) {
        c.execute(data::Query("UPDATE 调动记录 SET 变更说明 = ?, 变动日期 = ?, 记录编号 = ? WHERE ID = ?",
                              {Value::textOrNull(r.kind), r.date, Value::textOrNull(r.recordNo), r.id}));
    } else {
        c.execute(data::Query("UPDATE 调动记录 SET 部门 = ?, 部门级码 = ?, 变动日期 = ?, 职务 = ?, 记录编号 = ? WHERE ID = ?",
                              {Value::textOrNull(r.department), Value::textOrNull(r.departmentCode), r.date,
                               Value::textOrNull(r.post), Value::textOrNull(r.recordNo), r.id}));
    }
    // The record as saved: its date and number may have changed.
    const bool latest = rulesArchive(c, r.recordNo, r.employeeNo, ArchivePart::Status);
    if (latest)
        setStatus(c, r.employeeNo, statusAfter(isLeave, r));
    work.commit();
    return latest;
}

QString archiveLeftText(ArchivePart part)
{
    return part == ArchivePart::Placement
               ? QStringLiteral("该员工另有日期更晚的调动或入职记录，档案中的部门和职务仍以较晚的记录为准，未作更改；本单已保存。")
               : QStringLiteral("该员工另有日期更晚的离职、复职或入职记录，档案中的在职状态仍以较晚的记录为准，未作更改；本单已保存。");
}

QString savedText(const QString &saved, bool archiveFollowed, ArchivePart part)
{
    return archiveFollowed ? saved : saved + u'\n' + archiveLeftText(part);
}

QString recordNumberInUseText(const QString &recordNo)
{
    return QStringLiteral("单号 %1 已被另一条变动记录使用，不能重复。请改用其他单号后再确认。").arg(recordNo);
}

// --- the journal's list ------------------------------------------------------------------

QStringList leaveKindsForList(data::Connection &c)
{
    QStringList kinds = readLeaveKinds(c);
    // Blank kinds are dropped, and when none remain the list falls back to
    // lists::leaveLibrariesForReinstatement() so the leave filter still has values.
    kinds.removeAll(QString());
    if (kinds.isEmpty())
        kinds = lists::leaveLibrariesForReinstatement();
    return kinds;
}

data::Query changeListQuery(const QString &kindFilter, const QStringList &leaveKinds, const QDate &from,
                            const QDate &to, const QString &departmentCode)
{
    data::Query q(kListColumns);
    // Every branch ends in a WHERE clause so that the date clause can always start with AND.
    if (kindFilter == QStringView(AllKinds)) {
        q.append(" WHERE 变更说明 IS NOT NULL");
    } else if (kindFilter == QStringView(LeaveRecords)) {
        if (leaveKinds.isEmpty()) {
            // With no kinds to match, 1 = 0 makes the list empty rather than matching every row.
            q.append(" WHERE 1 = 0");
        } else {
            q.append(" WHERE 变更说明 IN (");
            // Each kind gets its own placeholder, so three kinds give IN (?, ?, ?).
            for (qsizetype i = 0; i < leaveKinds.size(); ++i)
                q.append(i == 0 ? "?" : ", ?", {leaveKinds[i]});
            q.append(")");
        }
    } else {
        q.append(" WHERE 变更说明 = ?", {kindFilter});
    }
    // The date range is inclusive at both ends, and a department code limits the rows to that
    // department's subtree.
    q.append(" AND 变动日期 >= ? AND 变动日期 <= ?", {from, to});
    if (!departmentCode.isEmpty())
        q.append(" AND 部门级码 LIKE ?", {organisation::subtreePattern(departmentCode)});
    return q;
}

qint64 lastChangeRecordId(data::Connection &c)
{
    return c.scalar(data::Query("SELECT MAX(ID) FROM 调动记录")).toInteger();
}

std::pair<QDate, QDate> changeDatesOf(data::Connection &c, qint64 firstId, qint64 lastId)
{
    const data::ResultSet rs =
        c.select(data::Query("SELECT MIN(变动日期), MAX(变动日期) FROM 调动记录 WHERE ID >= ? AND ID <= ?", {firstId, lastId}));
    // The aggregate normally yields one row; a NULL minimum means no dated rows in the ID range,
    // which gives a pair of invalid dates.
    if (rs.rowCount() == 0 || rs.isNull(0, 0))
        return {};
    return {rs.value(0, 0).toDate(), rs.value(0, 1).toDate()};
}

bool deleteChangeRecord(data::Connection &c, qint64 id)
{
    // The result is true only when a row was removed, so an unknown ID gives false rather than an
    // error.
    return c.execute(data::Query("DELETE FROM 调动记录 WHERE ID = ?", {id})) > 0;
}

QString deleteChangeRecordQuestion(const QString &name)
{
    return QStringLiteral("是否要永久性删除员工  ") + name + QStringLiteral("  的本条变动记录，\n删除后该将无法恢复！");
}

} // namespace pelora::changes

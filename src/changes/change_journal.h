#pragma once

// The saves of the change journal's dialogs and the journal's list: a
// transfer, a leave and a reinstatement, new or edited, each written together
// with what it does to the employee's archive row (基本表) in one
// transaction, so that a failure leaves neither the record nor the archive
// half changed.
//
// A record, new or edited, rules the archive only while it is the employee's
// latest record of those that decide the same part of it (rulesArchive: by
// 变动日期, the number breaking ties, whatever the kind or month): re-saving
// an older transfer, leave or reinstatement changes the record alone, and the
// saves say whether the archive followed.

#include "changes/change_records.h"
#include "data/query.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace pelora::data {
class Connection;
}

namespace pelora::changes {

// What the dialogs show of an employee now.
struct EmployeeNow {
    QString number;
    QString name;
    QString department;     // 部门名称 of his 部门级码; empty without one
    QString departmentCode; // 部门级码
    QString post;           // 担任职务
    QDate born;
    QString education;
    QString major;
    QDate joined; // 进本单位日期
    QString status;
};
// None when there is no such employee. Throws data::DbError.
std::optional<EmployeeNow> readEmployeeNow(data::Connection &c, const QString &employeeNo);

// --- transfers --------------------------------------------------------------------

struct TransferRecord {
    QString employeeNo;
    QString name;
    QString formerDepartment; // 原部门
    QString formerPost;       // 原职务
    QString department;       // 部门: the new department's name
    QString departmentCode;   // 部门级码: the new department's code
    QString post;             // 职务: the new post
    QDate date;               // 变动日期
    QString recordNo = {};
};

// The text a transfer without a new department is refused with.
QString transferNeedsDepartmentText();

// Writes a new transfer numbered in the month of `numberMonth` (the day the
// dialog opened; a number taken meanwhile by another workstation is drawn
// again in that month) and moves the employee to the new department and post
// unless a later record rules his placement, in one transaction. Refuses a
// record without a department code (std::invalid_argument): the employee
// would be left without a department. Returns the number written; whether
// the archive followed goes to archiveFollowed. Throws data::DbError.
QString saveNewTransfer(data::Connection &c, const TransferRecord &record, const QDate &numberMonth,
                        bool *archiveFollowed = nullptr);

// The transfer record numbered recordNo; none when there is none.
std::optional<TransferRecord> readTransferRecord(data::Connection &c, const QString &recordNo);

// Rewrites the transfer record recordNo (原部门, 部门, 原职务, 职务, 部门级码,
// 变动日期) and, when it rules the employee's placement, moves the
// employee as a new transfer does; one transaction. Whether the archive
// followed. Throws data::DbError; std::invalid_argument without a code.
bool updateTransfer(data::Connection &c, const TransferRecord &record);

// --- leave and reinstatement --------------------------------------------------------

// A leave record (LZ, 变更说明 the leave kind) or a reinstatement record (FZ,
// 变更说明 复职).
struct LeaveRecord {
    qint64 id = 0; // ID of an existing record
    QString employeeNo;
    QString name;
    QString department;     // 部门
    QString departmentCode; // 部门级码
    QString post;           // 职务
    QString kind;           // 变更说明: the leave kind, or 复职
    QDate date;             // 变动日期
    QString recordNo;       // 记录编号
};

// Whether a record number is that of a leave record (LZ); any other is a
// reinstatement's.
bool isLeaveNumber(const QString &recordNo);

// The month a number was drawn for (its characters 3 to 8); invalid when the
// number has no such month.
QDate numberMonth(const QString &recordNo);

// The leave kinds (离职类别 of 离职类别表, in table order).
QStringList readLeaveKinds(data::Connection &c);

// A new leave (isLeave) or reinstatement: the record, numbered in the month
// of record.recordNo as drawn (drawn again in that month when another
// workstation took it meanwhile), and the employee's 状态 — the leave kind,
// or 在职 — unless a later record rules it, in one transaction. A
// reinstatement changes neither the employee's department nor his post.
// Returns the number written; whether the archive followed goes to
// archiveFollowed. Throws data::DbError.
QString saveNewLeave(data::Connection &c, bool isLeave, const LeaveRecord &record, bool *archiveFollowed = nullptr);

// The leave or reinstatement record numbered recordNo; none when there is none.
std::optional<LeaveRecord> readLeaveRecord(data::Connection &c, const QString &recordNo);

// Rewrites the record with record.id — a leave record its 变更说明, 变动日期 and
// 记录编号; a reinstatement its 部门, 部门级码, 变动日期, 职务 and 记录编号 —
// then, when the record as saved rules the employee's status, sets his 状态
// (the leave kind, or 在职); one transaction. A number that another
// record has is refused by the database (data::DbError, a unique violation:
// isRecordNumberClash). Whether the archive followed.
bool updateLeave(data::Connection &c, bool isLeave, const LeaveRecord &record);

// What the user is told, after the saved text, when a later record keeps
// the part of the archive as it was.
QString archiveLeftText(ArchivePart part);
// The text a dialog shows after its save: its own text, and archiveLeftText
// on a line of its own when the archive did not follow.
QString savedText(const QString &saved, bool archiveFollowed, ArchivePart part);

// What the user is told when a typed number belongs to another record.
QString recordNumberInUseText(const QString &recordNo);

// --- the journal's list ------------------------------------------------------------------

inline constexpr char16_t AllKinds[] = u"%";
inline constexpr char16_t LeaveRecords[] = u"离职记录";

// The kind texts 离职记录 stands for: the leave kinds of 离职类别表, or the
// four leave libraries when that table is empty.
QStringList leaveKindsForList(data::Connection &c);

// The journal's list: 员工编号, 姓名, 变动日期, 变更说明, 部门, 原部门, 职务,
// 原职务, 记录编号, ID, 部门级码 of the records of a kind filter (AllKinds:
// every record with a 变更说明; LeaveRecords: those of leaveKinds; otherwise
// the kind text itself), dated within the period (both days included) and of
// the department subtree `departmentCode` (none when empty). No ordering.
data::Query changeListQuery(const QString &kindFilter, const QStringList &leaveKinds, const QDate &from,
                            const QDate &to, const QString &departmentCode);

// Deletes the record with the ID; the archive is not changed back. False when
// there was none. Throws data::DbError.
bool deleteChangeRecord(data::Connection &c, qint64 id);

// The greatest record ID of the journal (0 when it is empty): what a window
// notes before a dialog adds records, to find them afterwards.
qint64 lastChangeRecordId(data::Connection &c);

// The earliest and the latest 变动日期 of the records with an ID from
// `firstId` to `lastId`, both included; invalid dates when there is none.
std::pair<QDate, QDate> changeDatesOf(data::Connection &c, qint64 firstId, qint64 lastId);

// The question asked before a record is deleted.
QString deleteChangeRecordQuestion(const QString &name);

} // namespace pelora::changes

#pragma once

// The rules every writer and reader of the change journal (调动记录) shares:
// the kinds of change and their texts, the record numbers and how the next
// one is drawn, the latest record of a stem, and the writing of hire records.
//
// A record number is a stem of eight characters — the kind's two-letter
// prefix, the year and the month — followed by a four-digit serial
// (TZ2005030001 is the first transfer record of March 2005). Serials run per
// stem over all employees.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace pelora::data {
class Connection;
class DbError;
} // namespace pelora::data

namespace pelora::changes {

enum class ChangeKind { Hire, Transfer, Leave, Reinstatement };

// The record-number prefix of a kind: "JZ", "TZ", "LZ", "FZ".
QString kindPrefix(ChangeKind kind);
// The kind text (变更说明) of a kind: "调入本单位", "内部调动", "复职"; empty for
// a leave record, whose text is the leave kind itself.
QString kindText(ChangeKind kind);

inline constexpr int StemLength = 8;
inline constexpr int SerialDigits = 4;
inline constexpr int MaxSerial = 9999;
inline constexpr int RecordNumberLength = StemLength + SerialDigits;

// "TZ200503" for prefix "TZ", 2005 and 3.
QString recordStem(const QString &prefix, int year, int month);

// The next record number of the stem of prefix, year and month: one more than
// the serial of the largest number of the stem, or serial 0001 when the stem
// has none yet. Numbers that do not end in four digits (an edited number) are
// not counted. Throws data::DbError when the database fails, and a DbError of
// its own when the stem's 9999 serials are used up.
QString nextRecordNumber(data::Connection &c, const QString &prefix, int year, int month);

// Whether recordNo is the employee's latest record of its stem: no record of
// the employee whose number begins with the same eight characters is greater.
// Other kinds and other months never count.
bool isLatestOfStem(data::Connection &c, const QString &recordNo, const QString &employeeNo);

// What an employee's change records decide of his archive row (基本表).
enum class ArchivePart {
    Placement, // 部门级码 and 担任职务: set by hire and transfer records
    Status,    // 状态: set by hire, leave and reinstatement records
};

// The kind of a record: by its number's prefix, or, for a number of another
// shape (typed over in the leave dialog), by its 变更说明 (any text but the
// three fixed ones is a leave kind). None for a record with neither.
std::optional<ChangeKind> recordKind(const QString &recordNo, const QString &kindText);

// Whether the record numbered recordNo is, of the employee's records that
// decide the part, the latest: no other such record has a later 变动日期, and
// of records of the same day none has a greater number (a record without a
// date is earlier than any dated one). The archive follows the employee's
// latest record, whatever its kind or month, so re-saving an older record
// changes the record alone. False when there is no such record.
bool rulesArchive(data::Connection &c, const QString &recordNo, const QString &employeeNo, ArchivePart part);

// Whether a refusal is the database's unique key of 记录编号: the number was
// taken by another workstation between drawing and writing.
bool isRecordNumberClash(const data::DbError &e);
// What the user is told then: the number was just taken by another
// workstation, nothing was saved, save again.
QString recordNumberTakenText(const QString &recordNo);

// Draws the next number of the stem of prefix and the date's month and hands
// it to insert, which writes the record. When the database refuses the number
// as taken (another workstation wrote it since it was drawn), draws again and
// inserts once more; a second clash is thrown as a DbError saying so
// (recordNumberTakenText). Returns the number written. Any other failure is
// thrown as it comes. Inside a transaction the stem's numbers are drawn by one
// workstation at a time (the lock is held to the transaction's end), and each
// attempt is undone to a savepoint of its own when it clashes, so the caller's
// transaction goes on.
QString insertWithFreshNumber(data::Connection &c, const QString &prefix, const QDate &month,
                              const std::function<void(const QString &recordNo)> &insert);

// A hire record (调入本单位): written by the new-employee card when the person
// is newly hired into the company.
struct HireRecord {
    QString employeeNo;
    QString name;
    QDate hireDate;         // 变动日期
    QString department;     // 部门: the department's name as shown
    QString departmentCode; // 部门级码; empty: none (stored as null)
    QString recordNo = {};  // 记录编号; empty until the record is written
};

// Writes the hire record, its number drawn now with the stem of saveDate's
// month (the day the card is saved, not the hire date). Returns the number.
QString writeHireRecord(data::Connection &c, const HireRecord &record, const QDate &saveDate);

// The hire record numbered recordNo; none when there is no such record.
std::optional<HireRecord> readHireRecord(data::Connection &c, const QString &recordNo);

// An edited hire record: its 变动日期, 部门级码 and 部门, and the employee's
// 进本单位日期 (with its 本单位工龄 as of today), all or nothing; his 部门级码
// follows only while the hire record rules his placement (rulesArchive: a
// later transfer keeps the department it gave). Whether the department
// followed. Throws data::DbError.
bool updateHireRecord(data::Connection &c, const HireRecord &record);

} // namespace pelora::changes

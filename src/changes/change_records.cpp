#include "changes/change_records.h"

#include "data/connection.h"
#include "data/dates.h"
#include "data/db_error.h"

#include <utility>

namespace pelora::changes {

namespace {

bool allDigits(QStringView s)
{
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9')
            return false;
    return !s.isEmpty();
}

} // namespace

QString kindPrefix(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Hire: return QStringLiteral("JZ");
    case ChangeKind::Transfer: return QStringLiteral("TZ");
    case ChangeKind::Leave: return QStringLiteral("LZ");
    case ChangeKind::Reinstatement: return QStringLiteral("FZ");
    }
    return {};
}

QString kindText(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Hire: return QStringLiteral("调入本单位");
    case ChangeKind::Transfer: return QStringLiteral("内部调动");
    case ChangeKind::Reinstatement: return QStringLiteral("复职");
    case ChangeKind::Leave: break;
    }
    return {};
}

QString recordStem(const QString &prefix, int year, int month)
{
    return prefix + QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

QString nextRecordNumber(data::Connection &c, const QString &prefix, int year, int month)
{
    const QString stem = recordStem(prefix, year, month);
    // Every number of the stem with a four-digit serial lies between the
    // first and the last serial; walking down from the top, the first one
    // that ends in four digits is the largest (edited numbers of other shapes
    // in between are passed over).
    data::Cursor rows = c.cursor(data::Query(
        "SELECT 记录编号 FROM 调动记录 WHERE 记录编号 >= ? AND 记录编号 <= ? ORDER BY 记录编号 DESC",
        {stem + QStringLiteral("0000"), stem + QStringLiteral("9999")}));
    int largest = 0;
    while (rows.next()) {
        const QString number = rows.value(0).toText();
        if (number.size() == RecordNumberLength && number.startsWith(stem) && allDigits(QStringView(number).mid(StemLength))) {
            largest = QStringView(number).mid(StemLength).toInt();
            break;
        }
    }
    if (largest >= MaxSerial) {
        throw data::DbError(data::DbCondition::Other,
                            QStringLiteral("%1 开头的变动记录编号已用完（每类变动每月最多 %2 个），不能再编号。")
                                .arg(stem)
                                .arg(MaxSerial));
    }
    return stem + QStringLiteral("%1").arg(largest + 1, SerialDigits, 10, QLatin1Char('0'));
}

bool isLatestOfStem(data::Connection &c, const QString &recordNo, const QString &employeeNo)
{
    const QString stem = recordNo.left(StemLength);
    const data::Value largest = c.scalar(data::Query(
        "SELECT max(记录编号) FROM 调动记录 WHERE 员工编号 = ? AND substr(记录编号, 1, ?) = ?",
        {employeeNo, static_cast<int>(stem.size()), stem}));
    return largest.isNull() || recordNo >= largest.toText();
}

std::optional<ChangeKind> recordKind(const QString &recordNo, const QString &text)
{
    for (ChangeKind kind : {ChangeKind::Hire, ChangeKind::Transfer, ChangeKind::Leave, ChangeKind::Reinstatement})
        if (recordNo.startsWith(kindPrefix(kind)))
            return kind;
    for (ChangeKind kind : {ChangeKind::Hire, ChangeKind::Transfer, ChangeKind::Reinstatement})
        if (text == kindText(kind))
            return kind;
    if (!text.trimmed().isEmpty())
        return ChangeKind::Leave;
    return std::nullopt;
}

bool rulesArchive(data::Connection &c, const QString &recordNo, const QString &employeeNo, ArchivePart part)
{
    const auto decides = [part](ChangeKind kind) {
        if (kind == ChangeKind::Hire)
            return true;
        return part == ArchivePart::Placement ? kind == ChangeKind::Transfer
                                              : kind == ChangeKind::Leave || kind == ChangeKind::Reinstatement;
    };
    // An employee has a handful of records: they are compared here, the same
    // on both engines (whose orderings put a missing date differently).
    const data::ResultSet rs = c.select(
        data::Query("SELECT 记录编号, 变更说明, 变动日期 FROM 调动记录 WHERE 员工编号 = ?", {employeeNo}));
    std::optional<std::pair<QDate, QString>> latest;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString number = rs.text(r, 0);
        const std::optional<ChangeKind> kind = recordKind(number, rs.text(r, 1));
        if (!kind || !decides(*kind))
            continue;
        const std::pair<QDate, QString> key{rs.isNull(r, 2) ? QDate() : rs.value(r, 2).toDate(), number};
        // An invalid date is earlier than any valid one.
        const auto earlier = [](const std::pair<QDate, QString> &a, const std::pair<QDate, QString> &b) {
            if (a.first.isValid() != b.first.isValid())
                return !a.first.isValid();
            if (a.first != b.first)
                return a.first < b.first;
            return a.second < b.second;
        };
        if (!latest || earlier(*latest, key))
            latest = key;
    }
    return latest && latest->second == recordNo;
}

bool isRecordNumberClash(const data::DbError &e)
{
    return e.condition() == data::DbCondition::UniqueViolation && e.engineMessage().contains(QStringLiteral("记录编号"));
}

QString recordNumberTakenText(const QString &recordNo)
{
    return QStringLiteral("变动记录编号 %1 刚被其他工作站使用，本次没有保存，请再保存一次。").arg(recordNo);
}

QString insertWithFreshNumber(data::Connection &c, const QString &prefix, const QDate &month,
                              const std::function<void(const QString &recordNo)> &insert)
{
    // Inside the caller's transaction the numbers of a stem are drawn by one
    // workstation at a time: the lock is held until that transaction ends,
    // when the number is written and the next workstation reads it.
    c.lockUntilEnd(QStringLiteral("调动记录.记录编号/") + recordStem(prefix, month.year(), month.month()));
    // A clash (a number written by a save that drew it without the lock: an
    // operation outside a transaction) is undone to a savepoint, so the
    // caller's transaction goes on on an engine that would end it.
    const bool savepoint = c.inTransaction();
    // A number taken between our reading and our writing by another
    // workstation is drawn again: it is drawn at the moment of writing, so a
    // second draw is safe. Taken twice, the user is told to save again.
    for (int attempt = 1;; ++attempt) {
        const QString number = nextRecordNumber(c, prefix, month.year(), month.month());
        if (savepoint)
            c.execute(data::Query("SAVEPOINT fresh_number"));
        try {
            insert(number);
            if (savepoint)
                c.execute(data::Query("RELEASE SAVEPOINT fresh_number"));
            return number;
        } catch (const data::DbError &e) {
            if (!isRecordNumberClash(e))
                throw;
            if (savepoint) {
                c.execute(data::Query("ROLLBACK TO SAVEPOINT fresh_number"));
                c.execute(data::Query("RELEASE SAVEPOINT fresh_number"));
            }
            if (attempt == 2) {
                throw data::DbError(data::DbCondition::UniqueViolation, recordNumberTakenText(number),
                                    e.engineMessage(), e.engineCode());
            }
        }
    }
}

QString writeHireRecord(data::Connection &c, const HireRecord &record, const QDate &saveDate)
{
    return insertWithFreshNumber(c, kindPrefix(ChangeKind::Hire), saveDate, [&](const QString &number) {
        c.execute(data::Query("INSERT INTO 调动记录 (员工编号, 姓名, 变动日期, 变更说明, 部门, 部门级码, 记录编号) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)",
                              {record.employeeNo, record.name, record.hireDate, kindText(ChangeKind::Hire),
                               data::Value::textOrNull(record.department), data::Value::textOrNull(record.departmentCode), number}));
    });
}

std::optional<HireRecord> readHireRecord(data::Connection &c, const QString &recordNo)
{
    const data::ResultSet rs = c.select(data::Query(
        "SELECT 员工编号, 姓名, 变动日期, 部门, 部门级码 FROM 调动记录 WHERE 记录编号 = ?", {recordNo}));
    if (rs.rowCount() == 0)
        return std::nullopt;
    return HireRecord{rs.text(0, 0), rs.text(0, 1), rs.value(0, 2).toDate(), rs.text(0, 3), rs.text(0, 4), recordNo};
}

bool updateHireRecord(data::Connection &c, const HireRecord &r)
{
    const data::Value code = data::Value::textOrNull(r.departmentCode);
    data::Transaction work(c);
    c.execute(data::Query("UPDATE 调动记录 SET 变动日期 = ?, 部门级码 = ?, 部门 = ? WHERE 记录编号 = ?",
                          {r.hireDate, code, data::Value::textOrNull(r.department), r.recordNo}));
    // The years with the company follow the date.
    const int yearsHere = r.hireDate.isValid() ? data::calendarYearsBetween(r.hireDate, data::today()) : 0;
    c.execute(data::Query("UPDATE 基本表 SET 进本单位日期 = ?, 本单位工龄 = ? WHERE 员工编号 = ?",
                          {r.hireDate, yearsHere, r.employeeNo}));
    const bool rules = rulesArchive(c, r.recordNo, r.employeeNo, ArchivePart::Placement);
    if (rules)
        c.execute(data::Query("UPDATE 基本表 SET 部门级码 = ? WHERE 员工编号 = ?", {code, r.employeeNo}));
    work.commit();
    return rules;
}

} // namespace pelora::changes

#include "data/pg_connection.h"

#include "data/dates.h"
#include "data/log.h"
#include "data/schema.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include <poll.h>
#include <sodium.h>

#include <libpq-fe.h>

namespace pelora::data {

namespace {

// Type numbers of the server's built-in types.
enum : Oid {
    BoolOid = 16,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    NumericOid = 1700,
    DateOid = 1082,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    TextOid = 25,
    VarcharOid = 1043,
    BpcharOid = 1042,
    NameOid = 19,
};

Kind kindOfType(Oid type)
{
    switch (type) {
    case BoolOid: return Kind::YesNo;
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case OidOid: return Kind::Integer;
    case Float4Oid:
    case Float8Oid:
    case NumericOid: return Kind::Number;
    case DateOid:
    case TimestampOid:
    case TimestampTzOid: return Kind::Date;
    case TextOid:
    case VarcharOid:
    case BpcharOid:
    case NameOid: return Kind::Text;
    default: return Kind::Null;
    }
}

QString fieldOf(const PGresult *res, int field)
{
    const char *v = res ? PQresultErrorField(res, field) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

QString schemaSpelling(const QString &folded);

// "Key (员工编号, 变动日期)=(…) already exists." → the columns named, in
// whatever language the server speaks (键值"(记录编号)=(…)" 已经存在).
QString keyColumns(const QString &detail)
{
    static const QRegularExpression key(QStringLiteral("\\(([^()]*)\\)=\\("));
    const auto m = key.match(detail);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString columnsText(const QString &table, const QString &columns, const char16_t *rule)
{
    QStringList out;
    for (const QString &c : columns.split(u',', Qt::SkipEmptyParts)) {
        QString name = c.trimmed();
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        out << (table.isEmpty() ? QStringLiteral("“%1”").arg(name) : QStringLiteral("“%1”的“%2”").arg(table, name));
    }
    if (out.isEmpty())
        return {};
    return QStringLiteral("（") + out.join(u'、') + QString::fromUtf16(rule) + QStringLiteral("）");
}

// The failure of a statement, in the clerk's words; the server's own words
// go to the log.
DbError statementError(const PGresult *res, const QString &fallbackMessage)
{
    const QString state = fieldOf(res, PG_DIAG_SQLSTATE);
    QString engine = fieldOf(res, PG_DIAG_MESSAGE_PRIMARY);
    if (engine.isEmpty())
        engine = fallbackMessage.trimmed();
    const QString detail = fieldOf(res, PG_DIAG_MESSAGE_DETAIL);
    const QString table = fieldOf(res, PG_DIAG_TABLE_NAME);
    // The failure's number, as the file's engine gives one: the server's
    // five-character state read as a number of base 36 (QString::number(code,
    // 36) gives the state back).
    const int code = state.toInt(nullptr, 36);
    // The engine's words with the detail, which names the columns of a key
    // ("Key (记录编号)=(…) already exists."), as the file's engine names them.
    const QString words = engine + (detail.isEmpty() ? QString() : u' ' + detail);
    auto make = [&](DbCondition c, const QString &text) {
        noteEngineFailure(text, words, code);
        return DbError(c, text, words, code);
    };
    if (state == u"23505")
        return make(DbCondition::UniqueViolation, QStringLiteral("写入的值与已有记录重复%1，不能保存")
                                                      .arg(columnsText(table, keyColumns(detail), u"不能相同")));
    if (state == u"23503")
        return make(DbCondition::ForeignKeyViolation,
                    QStringLiteral("该操作违反了表之间的引用关系（被引用的记录不存在，或仍有记录引用它），不能执行"));
    if (state == u"23502")
        return make(DbCondition::NotNullViolation,
                    QStringLiteral("必填的值为空%1，不能保存")
                        .arg(columnsText(table, fieldOf(res, PG_DIAG_COLUMN_NAME), u"不能为空")));
    if (state == u"23514" || state.startsWith(u"22"))
        return make(DbCondition::CheckViolation, QStringLiteral("值超出该列允许的范围或长度，不能保存"));
    if (state.startsWith(u"23"))
        return make(DbCondition::Other, QStringLiteral("数据不符合数据库的规则，不能保存"));
    if (state == u"42P01") {
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
        const auto m = quoted.match(engine);
        return make(DbCondition::NoSuchTable,
                    QStringLiteral("数据表“%1”不存在").arg(m.hasMatch() ? schemaSpelling(m.captured(1)) : QString()));
    }
    if (state == u"42703") {
        // The name follows the first word, quoted or qualified, in any of
        // the server's languages (column "x" …, 字段 基本表.x …).
        static const QRegularExpression quoted(QStringLiteral("^\\S+ \"?([^\" ]*)\"?"));
        const auto m = quoted.match(engine);
        return make(DbCondition::NoSuchColumn,
                    QStringLiteral("列“%1”不存在").arg(m.hasMatch() ? m.captured(1) : QString()));
    }
    if (state == u"42601" || state.startsWith(u"42"))
        return make(DbCondition::Syntax, QStringLiteral("数据库不能执行该语句"));
    if (state == u"40001" || state == u"40P01" || state == u"55P03")
        return make(DbCondition::Busy, QStringLiteral("数据库正被其他工作站使用，请稍后再试"));
    if (state == u"53100")
        return make(DbCondition::Full, QStringLiteral("数据库服务器的磁盘已满，不能写入"));
    if (state == u"25006")
        return make(DbCondition::ReadOnly, QStringLiteral("数据库服务器只允许读取，不能写入"));
    // 57P0x: the server ended the connection (shut down, restarted, ended
    // by its administrator).
    if (state.startsWith(u"08") || state.startsWith(u"57P") || state.isEmpty())
        return make(DbCondition::IO, QStringLiteral("与数据库服务器的连接中断"));
    return make(DbCondition::Other, QStringLiteral("数据库操作失败"));
}

// The state the server gave for refusing a connection. libpq keeps no result
// for a failed start-up; with the verbose error form it writes the server's
// state after the severity ("FATAL:  28P01: …", "致命错误:  28P01: …"), the
// same in every language the server or libpq may speak. Of several attempts
// (an encrypted one first) the first refusal counts.
QString refusalState(const QString &engine)
{
    static const QRegularExpression state(QStringLiteral(":  ([0-9A-Z]{5}): "));
    const auto m = state.match(engine);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Why the server could not be reached, in the clerk's words: by the state of
// the server's refusal, or, where the server said nothing (no server, no
// answer in time, a password it asked for and did not get), by what libpq
// tells of the attempt. Never by the words of a message.
DbError connectError(const ServerTarget &t, const QString &engine, bool neededPassword)
{
    const QString state = refusalState(engine);
    QString cause;
    DbCondition condition = DbCondition::CantOpen;
    if (state == u"28P01" || (state.isEmpty() && neededPassword)) {
        cause = QStringLiteral("用户名或密码不对");
        condition = DbCondition::NotADatabase;
    } else if (state == u"3D000") {
        cause = QStringLiteral("服务器上没有该数据库或该用户");
    } else if (state == u"28000") {
        // No entry of pg_hba.conf for this workstation, or (without a
        // password) a user the server does not know.
        cause = QStringLiteral("服务器不允许本工作站以该用户连接");
    } else if (state == u"53300") {
        cause = QStringLiteral("服务器的连接数已满，请稍后再试");
    } else {
        cause = QStringLiteral("服务器没有响应，或者拒绝连接");
    }
    const QString text = QStringLiteral("无法连接数据库服务器“%1”：%2").arg(t.describe(), cause);
    noteEngineFailure(text, engine.trimmed(), state.toInt(nullptr, 36));
    return DbError(condition, text, engine.trimmed(), state.toInt(nullptr, 36));
}

// How long one address of the server has to answer.
constexpr int ConnectTimeoutMs = 10000;

// Opens a connection as PQconnectdbParams does, but with the verbose error
// form asked for before the server answers (see refusalState). Each address
// tried gets ConnectTimeoutMs; a connection that is not ready then is
// returned unfinished (its status not CONNECTION_OK).
PGconn *startConnection(const char *const *keys, const char *const *values)
{
    PGconn *conn = PQconnectStartParams(keys, values, 0);
    if (!conn || PQstatus(conn) == CONNECTION_BAD)
        return conn;
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    int socket = -1;
    QDeadlineTimer deadline;
    while (polled != PGRES_POLLING_OK && polled != PGRES_POLLING_FAILED) {
        if (PQsocket(conn) != socket) {
            socket = PQsocket(conn);
            deadline.setRemainingTime(ConnectTimeoutMs);
        }
        if (socket < 0) {
            polled = PQconnectPoll(conn); // between two addresses
            continue;
        }
        pollfd p{};
        p.fd = socket;
        p.events = polled == PGRES_POLLING_READING ? POLLIN : POLLOUT;
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return conn; // no answer in time
        polled = PQconnectPoll(conn);
    }
    PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
    return conn;
}

// A value as the text the server reads; null stays null.
QByteArray parameterText(const Value &v)
{
    switch (v.kind()) {
    case Kind::Null: return {};
    case Kind::Text: return v.text().toUtf8();
    case Kind::Integer:
    case Kind::Counter: return QByteArray::number(v.integer());
    case Kind::Number: return QByteArray::number(v.number(), 'g', 17);
    case Kind::YesNo: return v.yesNo() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
    case Kind::Date: return v.date().isValid() ? dateText(v.date()).toLatin1() : QByteArray();
    }
    return {};
}

void addCell(ResultSetBuilder &b, const PGresult *res, int row, int col, Kind kind)
{
    if (PQgetisnull(res, row, col)) {
        b.addNull();
        return;
    }
    const char *text = PQgetvalue(res, row, col);
    switch (kind) {
    case Kind::YesNo: b.addYesNo(text[0] == 't'); return;
    case Kind::Integer:
    case Kind::Counter: b.addInteger(std::strtoll(text, nullptr, 10)); return;
    case Kind::Number: b.addNumber(std::strtod(text, nullptr)); return;
    case Kind::Date: {
        // A timestamp keeps its date part.
        const int len = PQgetlength(res, row, col);
        b.addUtf8(text, len > 10 ? 10 : len);
        return;
    }
    default: b.addUtf8(text, PQgetlength(res, row, col)); return;
    }
}

Value cellValue(const PGresult *res, int row, int col, Kind kind)
{
    if (PQgetisnull(res, row, col))
        return {};
    const char *text = PQgetvalue(res, row, col);
    switch (kind) {
    case Kind::YesNo: return text[0] == 't';
    case Kind::Integer:
    case Kind::Counter: return static_cast<qint64>(std::strtoll(text, nullptr, 10));
    case Kind::Number: return std::strtod(text, nullptr);
    case Kind::Date: {
        const QDate d = parseDateText(QString::fromLatin1(text, std::min<int>(PQgetlength(res, row, col), 10)));
        if (d.isValid())
            return d;
        break;
    }
    default: break;
    }
    return QString::fromUtf8(text, PQgetlength(res, row, col));
}

// The rows of a statement read whole, handed out one at a time.
class PostgresCursor final : public CursorSource {
public:
    PostgresCursor(ServerResult res, std::vector<int> fields, std::vector<Kind> kinds)
        : res_(std::move(res)), fields_(std::move(fields)), kinds_(std::move(kinds))
    {
    }
    bool next() override { return ++row_ < PQntuples(res_.get()); }
    bool isNull(int c) const override { return PQgetisnull(res_.get(), row_, field(c)) != 0; }
    Value value(int c) const override
    {
        return cellValue(res_.get(), row_, field(c), kinds_[static_cast<std::size_t>(c)]);
    }

private:
    int field(int c) const { return fields_[static_cast<std::size_t>(c)]; }
    ServerResult res_;
    std::vector<int> fields_;
    std::vector<Kind> kinds_;
    int row_ = -1;
};

// The server gives names with their letters folded to lower case; lists show
// the archive's own spelling (EMAIL, ID, …) and work tables keep theirs.
struct Spellings {
    std::unordered_map<QString, QString> tables;
    // Per table: its columns' spellings.
    std::unordered_map<QString, std::unordered_map<QString, QString>> columns;
    // A column name of any table, where every table spells it alike (培训管理
    // has ID where other tables have id).
    std::unordered_map<QString, QString> anyColumn;
};

const Spellings &spellings()
{
    static const Spellings s = [] {
        Spellings out;
        std::unordered_map<QString, bool> ambiguous;
        for (const TableDef &t : schemaTables()) {
            out.tables.emplace(t.name.toLower(), t.name);
            auto &own = out.columns[t.name];
            for (const ColumnDef &c : t.columns) {
                const QString folded = c.name.toLower();
                own.emplace(folded, c.name);
                const auto [it, added] = out.anyColumn.emplace(folded, c.name);
                if (!added && it->second != c.name)
                    ambiguous[folded] = true;
            }
        }
        for (const auto &a : ambiguous)
            out.anyColumn.erase(a.first);
        return out;
    }();
    return s;
}

QString schemaSpelling(const QString &folded)
{
    const Spellings &s = spellings();
    if (const auto t = s.tables.find(folded); t != s.tables.end())
        return t->second;
    const auto c = s.anyColumn.find(folded);
    return c == s.anyColumn.end() ? folded : c->second;
}

// A column's spelling in its table.
QString columnSpelling(const QString &table, const QString &folded)
{
    const Spellings &s = spellings();
    if (const auto t = s.columns.find(table); t != s.columns.end())
        if (const auto c = t->second.find(folded); c != t->second.end())
            return c->second;
    return folded;
}

} // namespace

namespace {

// A part of the address with the characters that would end it encoded.
QString addressPart(const QString &part)
{
    QString out;
    out.reserve(part.size());
    for (const QChar ch : part) {
        if (QStringView(u"%@:/?#[]").contains(ch))
            out += u'%' + QString::number(ch.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += ch;
    }
    return out;
}

} // namespace

QString ServerTarget::describe() const
{
    // A host with colons and no folder in it is an IPv6 address.
    const QString h = host.contains(u':') && !host.contains(u'/') ? u'[' + host + u']' : addressPart(host);
    // Put together piece by piece: an encoded part holds "%2F", which arg()
    // would take for a place to fill.
    return QStringLiteral("postgresql://") + addressPart(user) + u'@' + h + u':' + QString::number(port) + u'/'
        + addressPart(database);
}

QByteArray numberPlaceholders(const QString &sql)
{
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    int n = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char ch = in[i];
        if (ch == '\'' || ch == '"') {
            // A quoted text or name, doubled quotes inside. The letters of a
            // quoted name are folded as the server folds unquoted ones, so
            // "visibledTable" and visibledTable name the same table on both
            // engines.
            const bool name = ch == '"';
            out += ch;
            while (++i < in.size()) {
                const char c = in[i];
                out += name && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
                if (c == ch) {
                    if (i + 1 < in.size() && in[i + 1] == ch)
                        out += in[++i];
                    else
                        break;
                }
            }
        } else if (ch == '-' && i + 1 < in.size() && in[i + 1] == '-') {
            while (i < in.size() && in[i] != '\n')
                out += in[i++];
            if (i < in.size())
                out += in[i];
        } else if (ch == '/' && i + 1 < in.size() && in[i + 1] == '*') {
            const qsizetype end = in.indexOf("*/", i + 2);
            const qsizetype stop = end < 0 ? in.size() : end + 2;
            out += in.mid(i, stop - i);
            i = stop - 1;
        } else if (ch == '?') {
            out += '$';
            out += QByteArray::number(++n);
        } else {
            out += ch;
        }
    }
    return out;
}

namespace {

void wipe(QByteArray &secret)
{
    if (!secret.isEmpty())
        sodium_memzero(secret.data(), static_cast<std::size_t>(secret.size()));
    secret.clear();
}

// Connects with the password read from its source just now, wiped again
// whether the connection was made or not.
PGconn *connectWith(ServerTarget target, const PasswordSource &password, PGconn *(*connect)(const ServerTarget &))
{
    target.password = password ? password() : QByteArray();
    try {
        PGconn *conn = connect(target);
        wipe(target.password);
        return conn;
    } catch (...) {
        wipe(target.password);
        throw;
    }
}

// The server's notices (a connection ended by the server tells why as it
// goes) belong in the log, not on standard error.
void noteServerNotice(void *, const char *message)
{
    qCDebug(db).noquote() << QString::fromUtf8(message).trimmed();
}

// The connections kept for reuse, newest last, with the key (server,
// database, user and TLS mode; never the password) they were opened with.
struct KeptServerConnections {
    std::mutex mutex;
    std::vector<std::pair<QByteArray, std::unique_ptr<PostgresConnection>>> idle;
};

KeptServerConnections &keptServer()
{
    static KeptServerConnections k;
    return k;
}

// At most this many idle connections are kept: one per server is the common
// case; more cover operations that run while another holds one.
constexpr std::size_t kKeptServerConnections = 3;

QByteArray keyOf(const ServerTarget &t)
{
    return t.describe().toUtf8() + '\0' + t.sslMode.toUtf8();
}

// Whether a kept connection is still there: what the server sent meanwhile
// is read without waiting. A server ending a connection says why and then
// closes it: the first reading takes the words, the second finds it closed.
bool stillOpen(PGconn *conn)
{
    for (int i = 0; i < 2; ++i)
        if (PQstatus(conn) != CONNECTION_OK || PQconsumeInput(conn) != 1)
            return false;
    return PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) == PQTRANS_IDLE && !PQisBusy(conn);
}

bool failed(const PGresult *res)
{
    const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY;
}

// A lock name as the server's 64-bit lock key (FNV-1a of its UTF-8 text: the
// same on every workstation).
qint64 lockKey(const QString &name)
{
    quint64 h = 14695981039346656037ull;
    for (const char ch : name.toUtf8()) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    return static_cast<qint64>(h);
}

} // namespace

PGconn *PostgresConnection::connect(const ServerTarget &t)
{
    const QByteArray host = t.host.toUtf8(), port = QByteArray::number(t.port), db = t.database.toUtf8(),
                     user = t.user.toUtf8(), ssl = t.sslMode.toUtf8();
    const char *keys[] = {"host",   "port",           "dbname",          "user",    "password",
                          "sslmode", "client_encoding", "connect_timeout", "application_name", nullptr};
    const char *values[] = {host.constData(), port.constData(), db.constData(), user.constData(),
                            t.password.constData(), ssl.constData(), "UTF8", "10", "pelora", nullptr};
    PGconn *conn = startConnection(keys, values);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const QString engine = conn ? QString::fromUtf8(PQerrorMessage(conn)) : QStringLiteral("out of memory");
        const bool neededPassword = conn && PQconnectionNeedsPassword(conn);
        PQfinish(conn);
        throw connectError(t, engine, neededPassword);
    }
    // The server has taken the password; the connection's own copy goes
    // (nothing asks for it again: a lost connection is opened anew).
    if (char *kept = PQpass(conn); kept && *kept)
        sodium_memzero(kept, std::strlen(kept));
    PQsetNoticeProcessor(conn, noteServerNotice, nullptr);
    return conn;
}

std::unique_ptr<PostgresConnection> PostgresConnection::open(const ServerTarget &t)
{
    std::unique_ptr<PostgresConnection> c(new PostgresConnection(connect(t), t));
    c->setUpSession();
    return c;
}

std::unique_ptr<PostgresConnection> PostgresConnection::openKept(const ServerTarget &target,
                                                                 const PasswordSource &password)
{
    const QByteArray key = keyOf(target);
    std::unique_ptr<PostgresConnection> found;
    {
        std::vector<std::unique_ptr<PostgresConnection>> lost;
        {
            KeptServerConnections &k = keptServer();
            std::lock_guard lock(k.mutex);
            for (std::size_t i = k.idle.size(); i-- > 0 && !found;) {
                if (k.idle[i].first != key)
                    continue;
                std::unique_ptr<PostgresConnection> c = std::move(k.idle[i].second);
                k.idle.erase(k.idle.begin() + static_cast<std::ptrdiff_t>(i));
                (stillOpen(c->conn_) ? found : lost.emplace_back()) = std::move(c);
            }
        }
        // Connections the server ended are closed outside the lock.
    }
    if (found) {
        found->keptKey_ = key;
        found->password_ = password;
        found->untried_ = true;
        return found;
    }
    std::unique_ptr<PostgresConnection> c(new PostgresConnection(connectWith(target, password, &connect), target));
    c->setUpSession();
    c->keptKey_ = key;
    c->password_ = password;
    return c;
}

std::unique_ptr<PostgresConnection> PostgresConnection::openOwn(const ServerTarget &target,
                                                                const PasswordSource &password)
{
    std::unique_ptr<PostgresConnection> c(new PostgresConnection(connectWith(target, password, &connect), target));
    c->setUpSession();
    return c;
}

void closeKeptServerConnections()
{
    std::vector<std::pair<QByteArray, std::unique_ptr<PostgresConnection>>> idle;
    {
        KeptServerConnections &k = keptServer();
        std::lock_guard lock(k.mutex);
        idle.swap(k.idle);
    }
}

PostgresConnection::PostgresConnection(pg_conn *conn, const ServerTarget &target)
    : Connection(target.describe()), conn_(conn), target_(target)
{
    target_.password.clear();
}

void PostgresConnection::setUpSession()
{
    // Dates as the program writes them; notices of the server stay out of
    // the program's output.
    executeScript(QStringLiteral("SET datestyle = ISO; SET client_min_messages = warning;"));
}

bool PostgresConnection::reusable() const
{
    return conn_ && !keptKey_.isEmpty() && PQstatus(conn_) == CONNECTION_OK
           && PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

PostgresConnection::~PostgresConnection()
{
    if (reusable()) {
        // The server connection moves into a keeper object; this one ends empty.
        std::unique_ptr<PostgresConnection> keeper(new PostgresConnection(conn_, target_));
        keeper->numbered_ = std::move(numbered_);
        keeper->origins_ = std::move(origins_);
        conn_ = nullptr;
        std::unique_ptr<PostgresConnection> dropped;
        {
            KeptServerConnections &k = keptServer();
            std::lock_guard lock(k.mutex);
            k.idle.emplace_back(keptKey_, std::move(keeper));
            if (k.idle.size() > kKeptServerConnections) {
                dropped = std::move(k.idle.front().second);
                k.idle.erase(k.idle.begin());
            }
        }
        return;
    }
    if (conn_)
        PQfinish(conn_);
}

void PostgresConnection::reconnect()
{
    PGconn *fresh = connectWith(target_, password_, &connect);
    PQfinish(conn_);
    conn_ = fresh;
    setUpSession();
}

void ResultClearer::operator()(pg_result *res) const noexcept
{
    PQclear(res);
}

ServerResult PostgresConnection::exec(const std::function<PGresult *()> &send)
{
    // Only a connection taken from the keeping, before anything of this
    // operation reached the server: sending the statement again can neither
    // repeat nor lose work of the operation.
    const bool mayConnectAgain = std::exchange(untried_, false) && PQtransactionStatus(conn_) == PQTRANS_IDLE;
    ServerResult res(send());
    if (mayConnectAgain && failed(res.get()) && PQstatus(conn_) == CONNECTION_BAD) {
        noteEngineFailure(QStringLiteral("保留的服务器连接已被服务器关闭，重新连接"),
                          QString::fromUtf8(PQerrorMessage(conn_)).trimmed(), 0);
        res.reset();
        reconnect();
        res.reset(send());
    }
    return res;
}

ServerResult PostgresConnection::run(const Query &q)
{
    auto it = numbered_.find(q.sql());
    if (it == numbered_.end()) {
        if (numbered_.size() > 256)
            numbered_.clear();
        it = numbered_.emplace(q.sql(), numberPlaceholders(q.sql())).first;
    }
    const std::vector<Value> &params = q.params();
    std::vector<QByteArray> texts;
    texts.reserve(params.size());
    std::vector<const char *> values;
    values.reserve(params.size());
    for (const Value &v : params) {
        texts.push_back(parameterText(v));
        values.push_back(v.isNull() || (v.kind() == Kind::Date && !v.date().isValid()) ? nullptr
                                                                                       : texts.back().constData());
    }
    const QByteArray &sql = it->second;
    ServerResult res = exec([&] {
        return PQexecParams(conn_, sql.constData(), static_cast<int>(params.size()), nullptr, values.data(), nullptr,
                            nullptr, 0);
    });
    if (failed(res.get()) || PQresultStatus(res.get()) == PGRES_EMPTY_QUERY)
        throw statementError(res.get(), QString::fromUtf8(PQerrorMessage(conn_)));
    return res;
}

const PostgresConnection::Origin *PostgresConnection::originOf(unsigned int tableOid, int column)
{
    if (tableOid == InvalidOid || column <= 0)
        return nullptr;
    auto table = origins_.find(tableOid);
    if (table == origins_.end()) {
        std::unordered_map<int, Origin> columns;
        const ServerResult held = run(Query("SELECT c.relname, a.attnum, a.attname, a.attidentity <> '' "
                                            "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
                                            "WHERE c.oid = ? AND a.attnum > 0",
                                            {static_cast<qint64>(tableOid)}));
        const PGresult *res = held.get();
        for (int r = 0; r < PQntuples(res); ++r) {
            Origin o;
            const QString relation = QString::fromUtf8(PQgetvalue(res, r, 0));
            o.table = spellings().tables.count(relation) ? spellings().tables.at(relation) : relation;
            o.column = columnSpelling(o.table, QString::fromUtf8(PQgetvalue(res, r, 2)));
            o.counter = PQgetvalue(res, r, 3)[0] == 't';
            columns.emplace(std::atoi(PQgetvalue(res, r, 1)), std::move(o));
        }
        table = origins_.emplace(tableOid, std::move(columns)).first;
    }
    const auto it = table->second.find(column);
    return it == table->second.end() ? nullptr : &it->second;
}

std::vector<int> PostgresConnection::shownFields(pg_result *res, int first)
{
    std::vector<int> fields;
    for (int i = first; i < PQnfields(res); ++i)
        if (std::strcmp(PQfname(res, i), ServerRowIdColumn) != 0)
            fields.push_back(i);
    return fields;
}

std::vector<ColumnInfo> PostgresConnection::describe(PGresult *res, const std::vector<int> &fields)
{
    std::vector<ColumnInfo> cols(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const int i = fields[f];
        ColumnInfo &c = cols[f];
        const QString folded = QString::fromUtf8(PQfname(res, i));
        c.name = schemaSpelling(folded);
        c.kind = kindOfType(PQftype(res, i));
        if (const Origin *o = originOf(PQftable(res, i), PQftablecol(res, i))) {
            // A column shown under its own name takes its table's spelling.
            if (o->column.toLower() == folded)
                c.name = o->column;
            c.table = o->table;
            c.origin = o->column;
            if (o->counter && c.kind == Kind::Integer)
                c.kind = Kind::Counter;
        }
    }
    return cols;
}

ResultSet PostgresConnection::select(const Query &q)
{
    return readAll(q, false);
}

ResultSet PostgresConnection::selectWithRowIds(const Query &q)
{
    return readAll(q, true);
}

ResultSet PostgresConnection::readAll(const Query &q, bool firstIsRowId)
{
    const ServerResult held = run(q);
    PGresult *res = held.get();
    if (firstIsRowId && PQnfields(res) == 0)
        throw DbError(DbCondition::Syntax, QStringLiteral("查询没有行标识列。"));
    const std::vector<int> fields = shownFields(res, firstIsRowId ? 1 : 0);
    std::vector<ColumnInfo> cols = describe(res, fields);
    std::vector<Kind> kinds;
    for (const ColumnInfo &c : cols)
        kinds.push_back(c.kind);
    ResultSetBuilder b(withShownDecimals(std::move(cols), q));
    if (firstIsRowId)
        b.expectRowIds();
    const int rows = PQntuples(res);
    b.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        if (firstIsRowId)
            b.addRowId(std::strtoll(PQgetvalue(res, r, 0), nullptr, 10));
        for (std::size_t f = 0; f < fields.size(); ++f)
            addCell(b, res, r, fields[f], kinds[f]);
        b.endRow();
    }
    return b.take();
}

qint64 PostgresConnection::execute(const Query &q)
{
    const ServerResult res = run(q);
    const char *changed = PQcmdTuples(res.get());
    return changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
}

Value PostgresConnection::scalar(const Query &q)
{
    const ServerResult held = run(q);
    PGresult *res = held.get();
    if (PQntuples(res) > 0 && PQnfields(res) > 0)
        return cellValue(res, 0, 0, describe(res, {0})[0].kind);
    return {};
}

Cursor PostgresConnection::cursor(const Query &q)
{
    ServerResult res = run(q);
    const std::vector<int> fields = shownFields(res.get(), 0);
    std::vector<ColumnInfo> columns = describe(res.get(), fields);
    std::vector<Kind> kinds;
    for (const ColumnInfo &c : columns)
        kinds.push_back(c.kind);
    return Cursor(std::make_unique<PostgresCursor>(std::move(res), fields, std::move(kinds)), std::move(columns));
}

void PostgresConnection::executeScript(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    const ServerResult res = exec([&] { return PQexec(conn_, text.constData()); });
    if (failed(res.get()))
        throw statementError(res.get(), QString::fromUtf8(PQerrorMessage(conn_)));
    // A script may have changed tables: their columns are looked up again.
    origins_.clear();
}

qint64 PostgresConnection::lastInsertId() const
{
    // The value the last insert drew from a counter in this session.
    const ServerResult res(PQexec(conn_, "SELECT lastval()"));
    if (res && PQresultStatus(res.get()) == PGRES_TUPLES_OK && PQntuples(res.get()) == 1)
        return std::strtoll(PQgetvalue(res.get(), 0, 0), nullptr, 10);
    return -1;
}

bool PostgresConnection::tableExists(const QString &name)
{
    return scalar(Query("SELECT count(*) FROM information_schema.tables "
                        "WHERE table_schema = current_schema() AND lower(table_name) = lower(?)",
                        {name}))
               .toInteger()
           > 0;
}

void PostgresConnection::dropTableIfExists(const QString &name)
{
    execute(Query(QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdentifier(name)));
    origins_.clear();
}

void PostgresConnection::dropWorkTableIfExists(const QString &name)
{
    // pg_temp is this session's own schema of temporary tables: a table of
    // the database with the same name is never reached.
    execute(Query(QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + quoteIdentifier(name)));
    origins_.clear();
}

bool PostgresConnection::workTableExists(const QString &name)
{
    // pg_my_temp_schema() is 0 while the session has made no temporary table.
    return scalar(Query("SELECT count(*) FROM pg_catalog.pg_class "
                        "WHERE relnamespace = pg_catalog.pg_my_temp_schema() AND relkind = 'r' "
                        "AND lower(relname) = lower(?)",
                        {name}))
               .toInteger()
           > 0;
}

bool PostgresConnection::lost() const
{
    return !conn_ || PQstatus(conn_) == CONNECTION_BAD;
}

void PostgresConnection::begin()
{
    execute(Query("BEGIN"));
}

void PostgresConnection::commit()
{
    // After a failed statement the server ends the transaction with a
    // rollback when asked to commit: that is a failure, not a success.
    const bool rolledBack = std::strcmp(PQcmdStatus(run(Query("COMMIT")).get()), "ROLLBACK") == 0;
    if (rolledBack)
        throw DbError(DbCondition::Other, QStringLiteral("事务中有操作失败，全部修改都没有保存"),
                      QStringLiteral("commit ended in rollback"), 0);
}

void PostgresConnection::rollback()
{
    execute(Query("ROLLBACK"));
}

bool PostgresConnection::inTransaction() const
{
    return conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE;
}

void PostgresConnection::lockUntilEnd(const QString &name)
{
    if (inTransaction())
        execute(Query("SELECT pg_advisory_xact_lock(?)", {lockKey(name)}));
}

} // namespace pelora::data

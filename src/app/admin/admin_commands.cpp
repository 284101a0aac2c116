/*
 * Runs the administration tool's commands and maps each outcome to an exit code: 0 for success, 1
 * for a failure, 2 for bad arguments. runAdminCommand opens the log and dispatches on the first
 * argument. Each command builds its own QCommandLineParser and checks it through parseCommandLine.
 * Secrets come from the first line of a file, from standard input for "-", or from the
 * SecretPrompt callback; promptSecretOnTerminal is the terminal version of that callback. init and
 * migrate can put the workstation into server mode through ServerSwitch, which records the earlier
 * settings so that migrate can restore them when the switch fails partway.
 */
#include "app/admin/admin_commands.h"

#include "app/admin/export_commands.h"
#include "app/admin/maintenance_commands.h"
#include "app/admin/report_commands.h"
#include "app/admin/seed.h"
#include "data/archive_copy.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/installation.h"
#include "data/log.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/update_all.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace pelora::admin {

namespace {

// Printed for help and appended to every argument error. Its list of commands and exit codes is
// what users see, so keep it in step with the dispatch in runAdminCommand.
const char *kUsage =
    "用法: pelora-admin <命令> [选项]\n"
    "\n"
    "命令:\n"
    "  init [--admin-password-file 文件] [--company 公司名称]\n"
    "        在程序文件夹（PELORA_HOME 或程序所在文件夹）建立新的安装：加密的数据库、\n"
    "        备份与报表文件夹、背景图片和帮助文件；补全被中断的安装（已有数据的数据库不会改动）。\n"
    "        管理员的初始密码取自文件的第一行（文件为 - 时取自标准输入）；没有给出时会询问。\n"
    "        也可以用 --admin-password 密码，但命令行上的密码会被本机其他用户在进程列表中看到。\n"
    "  init --server postgresql://用户名@主机:端口/数据库名 [--password-file 文件]\n"
    "       [--admin-password-file 文件] [--company 公司名称]\n"
    "        在数据库服务器上一个空的数据库中建立档案的数据表和初始内容，并把本工作站设为服务器模式：\n"
    "        服务器、端口、数据库名和用户名写入设置，服务器的密码存入 private/server.key（只有本用户可读）。\n"
    "        服务器的密码取自 --password-file 文件的第一行（文件为 - 时取自标准输入）；没有给出时会询问。\n"
    "        地址中不能写密码。已有数据表的数据库不会改动。\n"
    "  migrate --to postgresql://用户名@主机:端口/数据库名 [--password-file 文件]\n"
    "        把本机（或共享网络数据库）的档案全部复制到数据库服务器上一个空的数据库中，逐表核对行数和校验和；\n"
    "        全部一致后才把本工作站设为服务器模式（同 init --server），原来的数据库文件保持原样。\n"
    "        有不一致或失败时服务器上的数据库保持为空，本工作站不变。服务器的密码规则同 init --server。\n"
    "        上次迁移在复制完成后、本工作站切换之前中断时，再次迁移会核对服务器上的副本，一致就只完成切换。\n"
    "  seed --employees N [--random-seed S] [--if-empty]\n"
    "        向安装中加入 N 名演示员工及其部门、合同、变动、工资、培训、奖惩、家庭成员和工作经历；\n"
    "        有 --if-empty 时只在档案中还没有员工时加入。\n"
    "  check\n"
    "        检查安装：安装是否完整，数据库能否用其密码打开，数据页和表之间的引用是否完好，\n"
    "        数据表、列、主键和引用是否与本系统的一致（没有多余的表、视图或触发器），是否有用户；\n"
    "        服务器模式下检查服务器上的档案：数据表是否齐全，表之间的引用是否完好，是否有用户。\n"
    "  backup [--to 文件夹]\n"
    "        在程序工作时为当前模式的数据库做一份备份（按日期和小时命名，如 2024051709pelora.mbk），\n"
    "        用数据库密码加密，放在设定的备份文件夹（或 database/backup，或 --to 指定的文件夹）。\n"
    "  restore 备份文件 [--key-file 密钥文件]\n"
    "        先检查备份能否用数据库密码打开、数据页和引用是否完好、数据表是否与本系统的一致，\n"
    "        再用它整体替换当前数据库。备份来自另一台计算机的安装时，用 --key-file 给出那个安装的\n"
    "        private/pelora.key：备份用它检查，恢复后改用本安装的数据库密码。\n"
    "  compact\n"
    "        就地压缩数据库（不产生不加密的副本）。\n"
    "  import 文件.xls\n"
    "        把工作簿第一个工作表中的员工按列名导入档案（同“从Excel中导入数据”），并列出未导入的行。\n"
    "  update-all\n"
    "        重新计算年龄、工龄、本单位工龄和变动记录中的部门名称。\n"
    "  export --list employees --out 文件.xls\n"
    "        把在职人员库的员工列表（33 列）按列表导出的格式写入工作簿。\n"
    "  read-xls 文件.xls\n"
    "        按程序读取工作簿的方式列出第一个工作表：列名、各列类型和各行内容。\n"
    "  report --kind 人事基本信息表 --pdf 文件.pdf\n"
    "        把报表按预览窗口打开时的版式写成 PDF 文件。\n"
    "  report --kind 履历表|合同续签/终止确认表 --employee 员工编号 --pdf 文件.pdf\n"
    "  report --kind 考勤表 [--department 部门级码] --pdf 文件.pdf\n"
    "        把员工的档案卡片、续签确认表或考勤表按打印窗口的版式写成 PDF 文件。\n"
    "\n"
    "退出码: 0 成功；1 失败（数据库保持原样）；2 参数错误；3 输入被拒绝（损坏或别处的备份、缺少必需列的工作簿）。\n";

// Every option registered here takes a value, and its name is also its description. A flag without
// a value, such as --if-empty, is added separately. An option left out of this list makes parse
// fail as unknown.
void addValueOptions(QCommandLineParser &p, const QStringList &options)
{
    for (const QString &o : options)
        p.addOption(QCommandLineOption(o, o, QStringLiteral("value")));
}

// The first line of a file, or of standard input for "-"; nothing when it
// cannot be read.
std::optional<QString> firstLineOf(const QString &file)
{
    // remove(u'\r') drops every carriage return in the line, not only a trailing one, so a
    // password piped with Windows line endings still matches.
    if (file == u"-") {
        std::string line;
        // Only end of input gives nothing. An empty line is an empty password, not a failure.
        if (!std::getline(std::cin, line))
            return std::nullopt;
        return QString::fromStdString(line).remove(u'\r');
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // readLine stops after the first '\n'. The loop strips any mix of trailing CR/LF, so
    // "secret\r\n" becomes "secret". An empty file gives an empty password rather than nullopt.
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// The administrator's initial password: from its file, the command line or
// asked twice. Nothing when it cannot be had (told on err).
std::optional<QString> adminPasswordOf(const QCommandLineParser &p, QTextStream &err, const SecretPrompt &ask,
                                       const char *nothingMade)
{
    // The file wins over --admin-password, which wins over asking. An unreadable file ends the
    // command; it never falls back to the prompt.
    if (p.isSet(QStringLiteral("admin-password-file"))) {
        const QString file = p.value(QStringLiteral("admin-password-file"));
        const std::optional<QString> line = firstLineOf(file);
        if (!line)
            err << "不能读取密码文件“" << QDir::toNativeSeparators(file) << "”，" << nothingMade << "\n";
        return line;
    }
    if (p.isSet(QStringLiteral("admin-password")))
        return p.value(QStringLiteral("admin-password"));
    const QString first = ask(QStringLiteral("请设定系统管理员的初始密码: "));
    const QString second = ask(QStringLiteral("请再输入一次: "));
    // Two empty answers match and are accepted as an empty password.
    if (first != second) {
        err << "两次输入的密码不一致，" << nothingMade << "\n";
        return std::nullopt;
    }
    return first;
}

// The server's password: from the first line of --password-file (standard
// input for "-") or asked without echo; never from the address. False when
// the file cannot be read (told on err).
bool serverPasswordOf(const QCommandLineParser &p, data::ServerTarget &t, QTextStream &err, const SecretPrompt &ask,
                      const char *nothingMade)
{
    // The server password is asked once, with no confirmation, because it must match an existing
    // account. It is stored as UTF-8 bytes in the target.
    if (p.isSet(QStringLiteral("password-file"))) {
        const QString file = p.value(QStringLiteral("password-file"));
        const std::optional<QString> line = firstLineOf(file);
        if (!line) {
            err << "不能读取密码文件“" << QDir::toNativeSeparators(file) << "”，" << nothingMade << "\n";
            return false;
        }
        t.password = line->toUtf8();
    } else {
        t.password = ask(QStringLiteral("请输入数据库服务器用户 %1 的密码: ").arg(t.user)).toUtf8();
    }
    return true;
}

// What the switch into server mode writes, as it was before, to be put back
// when the switch fails halfway.
class ServerSwitch {
public:
    // The snapshot reads four settings and, when the file exists, the saved password. migrate
    // builds it inside a try for DbError, before anything is copied.
    ServerSwitch()
        : host_(data::getSetting(data::setting::ServerHost)), port_(data::getSetting(data::setting::ServerPort)),
          database_(data::getSetting(data::setting::ServerDatabase)),
          user_(data::getSetting(data::setting::ServerUser)), hadPassword_(QFileInfo::exists(data::serverPasswordFile()))
    {
        if (hadPassword_)
            password_ = data::readServerPassword();
    }

    // The password and the server's settings first, the mode last: until the
    // mode is written the workstation works as before.
    static void to(const data::ServerTarget &t)
    {
        // If the password or settings write throws, the mode setting is never reached and the
        // workstation keeps its old mode.
        data::writeServerPassword(t.password);
        data::saveServerSettings(t);
        data::saveSetting(data::setting::DataType, QString::fromUtf16(data::ServerDataType));
    }

    // The password first: it is the one that must not stay behind.
    void putBack() const
    {
        // Without an earlier password file, the one written by to() is deleted rather than left
        // behind.
        if (hadPassword_)
            data::writeServerPassword(password_);
        else
            QFile::remove(data::serverPasswordFile());
        // The mode setting is not written back here; to() writes it last.
        data::saveSetting(data::setting::ServerHost, host_);
        data::saveSetting(data::setting::ServerPort, port_);
        data::saveSetting(data::setting::ServerDatabase, database_);
        data::saveSetting(data::setting::ServerUser, user_);
    }

private:
    QString host_, port_, database_, user_;
    bool hadPassword_;
    QByteArray password_;
};

// init --server: the archive on an empty server database, and this
// workstation in server mode.
int initServer(const QCommandLineParser &p, QTextStream &out, QTextStream &err, const SecretPrompt &ask)
{
    // The problem text is printed on its own, never the address.
    const data::ParsedServerAddress parsed = data::parseServerAddress(p.value(QStringLiteral("server")));
    if (!parsed.target) {
        // The address is not repeated: it may hold a password.
        err << parsed.problem << "\n";
        return 2;
    }
    data::ServerTarget t = *parsed.target;
    const char *nothingMade = "没有建立档案数据库。";
    // The server password is read before the administrator password, so an unreadable
    // --password-file stops the command before any prompt.
    if (!serverPasswordOf(p, t, err, ask, nothingMade))
        return 1;
    data::InstallationOptions o;
    o.folder = data::programFolder();
    if (p.isSet(QStringLiteral("company")))
        o.companyName = p.value(QStringLiteral("company"));
    const std::optional<QString> adminPassword = adminPasswordOf(p, err, ask, nothingMade);
    if (!adminPassword)
        return 1;
    o.adminPassword = *adminPassword;
    try {
        // The workstation folder is prepared before the archive is made on the server; an
        // InstallationError from either is reported with its own message.
        data::prepareWorkstationFolder(o.folder);
        data::createServerArchive(t, o);
    } catch (const data::InstallationError &e) {
        err << e.message() << "\n";
        return 1;
    } catch (const data::DbError &e) {
        err << e.description() << "\n" << nothingMade << "\n";
        return 1;
    }
    // The archive is made: the workstation's settings and the password follow
    // (the password of a server used before is replaced only now).
    const auto unfinished = [&](const QString &why) {
        err << "档案数据库已在 " << t.describe() << " 建立，但本工作站的设置没有完成：" << why << "\n"
            << "请在“共享网络数据库”中选择数据库服务器并填写它。\n";
        return 1;
    };
    try {
        ServerSwitch::to(t);
    } catch (const data::DbError &e) {
        return unfinished(e.description());
    } catch (const std::runtime_error &e) {
        return unfinished(QString::fromUtf8(e.what()));
    }
    out << "已在数据库服务器上建立档案数据库: " << t.describe() << "\n"
        << "本工作站已设为服务器模式；数据库服务器的密码保存在: "
        << QDir::toNativeSeparators(data::serverPasswordFile()) << "（只有本用户可读；请勿外传）\n";
    return 0;
}

// The first characters of a checksum: enough to compare by eye.
QString shortSum(const QByteArray &checksum)
{
    // toHex gives two characters per byte, so 16 characters show the first 8 bytes. For example, a
    // 32-byte checksum is 64 hex characters, of which the first 16 are printed.
    return QString::fromLatin1(checksum.toHex().left(16));
}

// migrate --to: the archive of this installation's database file copied onto
// an empty server database, verified table by table, and only then this
// workstation in server mode. The file stays as it was.
int migrate(const QStringList &args, QTextStream &out, QTextStream &err, const SecretPrompt &ask)
{
    QCommandLineParser p;
    addValueOptions(p, {QStringLiteral("to"), QStringLiteral("password-file")});
    if (!parseCommandLine(p, args, err))
        return 2;
    if (!p.isSet(QStringLiteral("to"))) {
        err << "需要用 --to 给出数据库服务器的地址（postgresql://用户名@主机:端口/数据库名）。\n" << kUsage;
        return 2;
    }
    const data::ParsedServerAddress parsed = data::parseServerAddress(p.value(QStringLiteral("to")));
    if (!parsed.target) {
        // The address is not repeated: it may hold a password.
        err << parsed.problem << "\n";
        return 2;
    }
    const char *nothingMoved = "档案没有迁移，本工作站保持原样。";
    // Server mode has no database file to copy from, so migrate refuses before asking for any
    // password.
    if (data::currentMode() == data::DataMode::Server) {
        err << "本工作站已在服务器模式（" << data::databaseFileOfMode(data::DataMode::Server)
            << "），没有要迁移的数据库文件。\n";
        return 1;
    }
    // The source is the database file of the current mode, whether local or shared network.
    const QString source = data::databaseFileOfMode(data::currentMode());
    data::ServerTarget t = *parsed.target;
    if (!serverPasswordOf(p, t, err, ask, nothingMoved))
        return 1;

    // This is an optional so the snapshot is taken only after the password is read, and a DbError
    // while taking it ends the command before the copy.
    std::optional<ServerSwitch> workstation;
    try {
        workstation.emplace();
    } catch (const data::DbError &e) {
        err << e.description() << "\n" << nothingMoved << "\n";
        return 1;
    }
    data::MigrationResult result;
    try {
        // The callback runs once per copied table. The header goes out with the first step (done
        // counts from 1), and each line is flushed so progress shows while the copy runs.
        result = data::migrateArchiveToServer(source, t, [&](const data::CopyStep &step) {
            // Told once both sides are open and the copy is under way.
            if (step.done == 1)
                out << "把 " << source << " 的档案复制到 " << t.describe() << "：\n";
            out << "  已复制 " << step.table << "：" << step.rows << " 行（" << step.done << "/" << step.total
                << "）\n";
            out.flush();
        });
    } catch (const data::InstallationError &e) {
        err << e.message() << "\n" << nothingMoved << "\n";
        return 1;
    } catch (const data::DbError &e) {
        err << e.description() << "\n" << nothingMoved << "\n";
        return 1;
    }

    if (result.foundOnServer)
        out << "数据库服务器 " << t.describe() << " 上已有 " << source
            << " 的完整副本（上次迁移在本工作站切换之前中断），不再复制，只完成本工作站的切换。\n";
    out << "逐表核对（行数和校验和，两边按同一方法计算）：\n";
    // The total adds the source-side row count of every table, agreeing or not. It is printed only
    // when every table agrees.
    qint64 rows = 0;
    int differing = 0;
    for (const data::TableComparison &c : result.tables) {
        rows += c.from.rows;
        if (c.agrees()) {
            out << "  " << c.table << "：" << c.from.rows << " 行，校验和 " << shortSum(c.from.checksum) << "，一致\n";
            continue;
        }
        ++differing;
        out << "  " << c.table << "：数据库文件 " << c.from.rows << " 行、服务器 " << c.to.rows << " 行，校验和 "
            << shortSum(c.from.checksum) << " / " << shortSum(c.to.checksum) << "，不一致\n";
    }
    // Without a commit, the server keeps nothing. The workstation has not been touched yet, so
    // returning 1 is enough.
    if (!result.committed) {
        err << differing << " 个数据表复制后不一致，服务器上复制的数据已全部撤销。" << nothingMoved << "\n";
        return 1;
    }

    // The copy is committed; a workstation that cannot be switched gets it
    // taken off the server again and its own settings back.
    const auto switchFailed = [&](const QString &why) {
        err << "本工作站的设置没有完成：" << why << "\n";
        bool undone = true;
        try {
            data::dropServerArchive(t);
            err << "服务器上复制的数据已撤销。\n";
        } catch (const data::DbError &e) {
            undone = false;
            err << "服务器上复制的数据没能撤销（" << e.description() << "）；请删除 " << t.describe()
                << " 中的数据表后再迁移。\n";
        }
        try {
            workstation->putBack();
        } catch (const data::DbError &e) {
            undone = false;
            err << "本工作站原来的设置没能全部恢复：" << e.description() << "\n";
        } catch (const std::runtime_error &e) {
            undone = false;
            err << "本工作站原来的设置没能全部恢复：" << QString::fromUtf8(e.what()) << "\n";
        }
        if (undone)
            err << nothingMoved << "\n";
        return 1;
    };
    // std::exception is caught here, more broadly than initServer's runtime_error, so any standard
    // failure during the switch leads to the rollback.
    try {
        ServerSwitch::to(t);
    } catch (const data::DbError &e) {
        return switchFailed(e.description());
    } catch (const std::exception &e) {
        return switchFailed(QString::fromUtf8(e.what()));
    }
    out << result.tables.size() << " 个数据表全部一致，共 " << rows << " 行。\n"
        << "档案已迁移到数据库服务器: " << t.describe() << "\n"
        << "本工作站已设为服务器模式；数据库服务器的密码保存在: "
        << QDir::toNativeSeparators(data::serverPasswordFile()) << "（只有本用户可读；请勿外传）\n"
        << "原来的数据库文件没有改动: " << source << "\n";
    return 0;
}

int init(const QStringList &args, QTextStream &out, QTextStream &err, const SecretPrompt &ask)
{
    QCommandLineParser p;
    addValueOptions(p, {QStringLiteral("admin-password"), QStringLiteral("admin-password-file"),
                        QStringLiteral("company"), QStringLiteral("server"), QStringLiteral("password-file")});
    if (!parseCommandLine(p, args, err))
        return 2;
    // The whole parser goes to initServer, so --company and the administrator password options
    // apply there too.
    if (p.isSet(QStringLiteral("server")))
        return initServer(p, out, err, ask);
    // A lone --password-file is rejected with exit 2, so a file meant for the administrator is not
    // silently ignored.
    if (p.isSet(QStringLiteral("password-file"))) {
        err << "--password-file 只用于 --server（数据库服务器的密码）；系统管理员的密码请用 --admin-password-file。\n"
            << kUsage;
        return 2;
    }
    data::InstallationOptions o;
    o.folder = data::programFolder();
    if (p.isSet(QStringLiteral("company")))
        o.companyName = p.value(QStringLiteral("company"));
    // An existing installation is never overwritten; this is a failure (1), not an argument error.
    if (data::installationExists(o.folder)) {
        err << "“" << QDir::toNativeSeparators(data::localDatabaseFile()) << "”已有数据库，不会覆盖它。\n";
        return 1;
    }
    // An interrupted installation whose database is whole is finished without
    // asking: its users are in the database already.
    const bool finishing = data::databaseState(o.folder) == data::DatabaseState::Usable;
    if (!finishing) {
        const std::optional<QString> adminPassword = adminPasswordOf(p, err, ask, "没有建立安装。");
        if (!adminPassword)
            return 1;
        o.adminPassword = *adminPassword;
    }
    try {
        data::createInstallation(o);
    } catch (const data::InstallationError &e) {
        err << e.message() << "\n";
        return 1;
    }
    out << (finishing ? "已补全安装: " : "已建立安装: ") << QDir::toNativeSeparators(o.folder) << "\n"
        << "数据库: " << QDir::toNativeSeparators(data::localDatabaseFile()) << "\n"
        << "数据库密码保存在: " << QDir::toNativeSeparators(data::passwordFileFor(data::localDatabaseFile()))
        << "（只有本用户可读；请勿外传）\n";
    return 0;
}

int seed(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser p;
    addValueOptions(p, {QStringLiteral("employees"), QStringLiteral("random-seed")});
    p.addOption(QCommandLineOption(QStringLiteral("if-empty"), QStringLiteral("only into an empty archive")));
    if (!parseCommandLine(p, args, err))
        return 2;
    bool ok = true;
    SeedOptions o;
    if (p.isSet(QStringLiteral("employees")))
        o.employees = p.value(QStringLiteral("employees")).toInt(&ok);
    if (!ok || o.employees < 0) {
        err << "--employees 需要一个不小于 0 的整数。\n";
        return 2;
    }
    if (p.isSet(QStringLiteral("random-seed")))
        o.randomSeed = p.value(QStringLiteral("random-seed")).toUInt(&ok);
    if (!ok) {
        err << "--random-seed 需要一个非负整数。\n";
        return 2;
    }
    o.today = data::today();
    try {
        auto c = openModeDatabase();
        // --if-empty on an archive with employees counts as success (0), so scripts can run seed
        // repeatedly.
        if (p.isSet(QStringLiteral("if-empty"))
            && c->scalar(data::Query("SELECT count(*) FROM 基本表")).toInteger() > 0) {
            out << "档案中已有员工，没有加入演示数据。\n";
            return 0;
        }
        QElapsedTimer t;
        t.start();
        // updateAll runs after seeding so the derived ages and lengths of service cover the new
        // employees. The timer reports the time of both steps.
        const SeedSummary s = seedDemoData(*c, o);
        data::updateAll(*c, o.today);
        out << "已加入演示数据（" << t.elapsed() << " 毫秒）: " << s.departments << " 个部门, " << s.employees
            << " 名员工, " << s.contracts << " 份合同, " << s.renewals << " 次续签, " << s.changeRecords
            << " 条变动记录, " << s.salaryChanges << " 条工资变动, " << s.trainings << " 条培训记录, " << s.rewards
            << " 条奖惩记录, " << s.familyMembers << " 位家庭成员, " << s.workHistory << " 条工作经历\n";
    } catch (const data::DbError &e) {
        err << e.description() << "\n";
        return 1;
    }
    return 0;
}

// Takes no options and no operands; any extra argument is an argument error.
int updateAllCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser p;
    if (!parseCommandLine(p, args, err))
        return 2;
    try {
        auto c = openModeDatabase();
        data::updateAll(*c, data::today());
    } catch (const data::DbError &e) {
        err << e.description() << "\n";
        return 1;
    }
    out << "已重新计算年龄、工龄和变动记录的部门名称。\n";
    return 0;
}

} // namespace

// Registers the data source for the current mode before opening. Only the first registration error
// is reported, as a CantOpen DbError, which every caller turns into exit 1.
std::unique_ptr<data::Connection> openModeDatabase()
{
    const std::vector<data::DriverError> errors = data::registerDataSourceForCurrentMode();
    if (!errors.empty())
        throw data::DbError(data::DbCondition::CantOpen, errors.front().description);
    return data::openConnection();
}

// The arguments begin with the command name. QCommandLineParser treats the first element as the
// program name, so one is prepended, and mid(1) drops the command from the positionals. operands
// is the exact count required. For example, "restore a.mbk b" with operands 1 prints "多余的参数: b".
bool parseCommandLine(QCommandLineParser &p, const QStringList &args, QTextStream &err, int operands)
{
    QStringList full = args;
    full.prepend(QStringLiteral("pelora-admin"));
    if (!p.parse(full)) {
        err << p.errorText() << "\n" << kUsage;
        return false;
    }
    const QStringList given = p.positionalArguments().mid(1);
    if (given.size() > operands) {
        err << "多余的参数: " << given.mid(operands).join(u' ') << "\n" << kUsage;
        return false;
    }
    if (given.size() < operands) {
        err << "缺少参数。\n" << kUsage;
        return false;
    }
    return true;
}

int runAdminCommand(const QStringList &args, QTextStream &out, QTextStream &err, const SecretPrompt &ask)
{
    // The engines' own words of a failure, which the terminal is not shown,
    // go to the installation's log file.
    data::startLogFile();
    // No arguments means usage on err with exit 2; an explicit help request prints it on out with
    // exit 0.
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h" || args[0] == u"help") {
        (args.isEmpty() ? err : out) << kUsage;
        return args.isEmpty() ? 2 : 0;
    }
    const QString cmd = args[0];
    if (cmd == u"init")
        return init(args, out, err, ask);
    if (cmd == u"migrate")
        return migrate(args, out, err, ask);
    if (cmd == u"seed")
        return seed(args, out, err);
    if (cmd == u"check")
        return checkCommand(args, out, err);
    if (cmd == u"backup")
        return backupCommand(args, out, err);
    if (cmd == u"restore")
        return restoreCommand(args, out, err);
    if (cmd == u"compact")
        return compactCommand(args, out, err);
    if (cmd == u"import")
        return importCommand(args, out, err);
    if (cmd == u"update-all")
        return updateAllCommand(args, out, err);
    if (cmd == u"export")
        return exportCommand(args, out, err);
    if (cmd == u"read-xls")
        return readXlsCommand(args, out, err);
    if (cmd == u"report")
        return reportCommand(args, out, err);
    err << "未知的命令: " << cmd << "\n" << kUsage;
    return 2;
}

// The prompt goes to stderr, so stdout carries only results. Echo is turned off only when stdin is
// a terminal whose settings can be read; piped input is read as it is.
QString promptSecretOnTerminal(const QString &prompt)
{
    std::cerr << prompt.toStdString() << std::flush;
    termios old{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed before the prompt, so stray keystrokes do not become
        // part of the secret.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
        // The user's Enter was not echoed, so a newline is written to keep the next output on its
        // own line. At end of input the secret is empty.
        std::cerr << "\n";
    }
    return QString::fromStdString(line);
}

} // namespace pelora::admin

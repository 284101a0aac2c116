// Workbooks land only where the person asked: a new path or a regular file,
// readable by the owner only, and the query export replaces its file only
// after its work table is committed.

#include "reports/workbook_interchange.h"
#include "reports/xls_writer.h"

#include "data/db_error.h"
#include "data/query.h"
#include "support/test_installation.h"
#include "workbook_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace pelora;
using reports::WorkbookCondition;
using reports::WorkbookError;
using reports::XlsWriter;

using test::contentOf;
using test::writeFile;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode;
}

void writeSmallWorkbook(const QString &path)
{
    XlsWriter w(path);
    w.setHeader({QStringLiteral("姓名")});
    w.addText(u"张三");
    w.endRow();
    w.finish();
}

TEST(WorkbookOutput, RefusesWhatIsNotARegularFileAndLeavesItAsItWas)
{
    QTemporaryDir dir;
    const QString regular = dir.filePath(QStringLiteral("名单.xls"));
    writeFile(regular, "earlier");
    const QString link = dir.filePath(QStringLiteral("链接.xls"));
    ASSERT_TRUE(QFile::link(regular, link));
    const QString dangling = dir.filePath(QStringLiteral("悬空.xls"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("别处.xls")), dangling));
    const QString fifo = dir.filePath(QStringLiteral("管道.xls"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("文件夹.xls"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("文件夹.xls")));

    const struct {
        const char *what;
        QString path;
        mode_t type; // what the path must still be afterwards
    } cases[] = {
        {"a symbolic link to a regular file", link, S_IFLNK},
        {"a dangling symbolic link", dangling, S_IFLNK},
        {"a pipe (would wait for a reader for good)", fifo, S_IFIFO},
        {"a folder", folder, S_IFDIR},
        {"a device", QStringLiteral("/dev/null"), S_IFCHR},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WorkbookCondition condition{};
        try {
            writeSmallWorkbook(c.path);
            ADD_FAILURE() << "written";
        } catch (const WorkbookError &e) {
            condition = e.condition();
            EXPECT_FALSE(e.description().isEmpty());
        }
        EXPECT_EQ(condition, WorkbookCondition::NotWritable);
        EXPECT_EQ(modeOf(c.path) & S_IFMT, c.type);
    }
    EXPECT_EQ(contentOf(regular), "earlier");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("别处.xls"))));
    // No part file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4);
}

TEST(WorkbookOutput, IsReadableByItsOwnerOnlyWhetherNewOrReplaced)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("新.xls"));
    const QString old = dir.filePath(QStringLiteral("旧.xls"));
    writeFile(old, "earlier");
    ASSERT_TRUE(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    for (const QString &path : {fresh, old}) {
        writeSmallWorkbook(path);
        EXPECT_EQ(modeOf(path) & 0777, 0600u) << path.toStdString();
        EXPECT_TRUE(contentOf(path).startsWith("\xD0\xCF\x11\xE0"));
    }
}

// The query export writes its workbook and its work table together: when the
// work table cannot be committed, the old workbook stays as it was.
TEST(QueryExport, ReplacesTheWorkbookOnlyAfterTheWorkTableIsCommitted)
{
    test::TestInstallation inst;
    auto c = inst.connect();
    c->execute(data::Query(QStringLiteral("CREATE TABLE 父表 (id INTEGER PRIMARY KEY)")));
    c->execute(data::Query(QStringLiteral(
        "CREATE TABLE 子表 (p INTEGER REFERENCES 父表(id) DEFERRABLE INITIALLY DEFERRED)")));
    const data::Query select(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) SELECT i AS 序号 FROM n"));
    QTemporaryDir dir;
    const QString workbook = dir.filePath(QStringLiteral("查询.xls"));
    writeFile(workbook, "earlier");

    // Part of the same transaction: a row whose reference is only checked
    // at the commit, which then fails.
    bool broken = false;
    const auto breakTheCommit = [&](qint64, qint64) {
        if (!broken)
            c->execute(data::Query(QStringLiteral("INSERT INTO 子表 (p) VALUES (?)"), {data::Value(qint64(99))}));
        broken = true;
    };
    EXPECT_THROW(reports::queryIntoWorkbook(*c, select, workbook, breakTheCommit), data::DbError);
    EXPECT_TRUE(broken);
    EXPECT_EQ(contentOf(workbook), "earlier");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Without the fault both are written.
    EXPECT_EQ(reports::queryIntoWorkbook(*c, select, workbook, {}), 1500);
    EXPECT_TRUE(contentOf(workbook).startsWith("\xD0\xCF\x11\xE0"));
    EXPECT_EQ(c->scalar(data::Query(QStringLiteral("SELECT COUNT(*) FROM Mexcel"))).toInteger(), 1500);
}

} // namespace

/*
 * Tests the settings store, the drive mapping kept in the registry, and how the data source is
 * chosen and registered. Each test starts from its own TestProfile or TestInstallation. Settings
 * are written with saveSetting and read back through getSetting, settingInt and settingYesNo, so
 * each case checks the round trip rather than the stored form. The data-source tests follow the
 * DataType setting through currentMode, then registerDataSourceForCurrentMode, then
 * openConnection, in that order.
 */
#include "data/data_source.h"
#include "data/ini_store.h"
#include "data/paths.h"
#include "data/registry.h"
#include "data/settings.h"
#include "support/test_installation.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::data;

TEST(Settings, AbsentSettingsGiveTheirDefaults)
{
    // Every call below runs while the profile exists, and settingsFile is expected to lie under
    // the profile's path.
    test::TestProfile profile;
    // With nothing saved, a text setting reads as an empty QString, and the number and yes/no
    // readers return the default passed in: 7 for the alarm days and 31 for the attendance day.
    EXPECT_EQ(getSetting(setting::DataType), QString());
    EXPECT_EQ(settingInt(setting::BirthdayDays, setting::DefaultAlarmDays), 7);
    EXPECT_EQ(settingInt(setting::AttendanceDay, setting::DefaultAttendanceDay), 31);
    EXPECT_FALSE(settingYesNo(setting::ContractAlarm, false));
    EXPECT_TRUE(settingsFile().startsWith(profile.path()));
}

TEST(Settings, SectionAndKeyNamesIgnoreLetterCase)
{
    test::TestProfile profile;
    // The first write uses mixed case and the second upper case. Both reach the one entry that
    // ContractAlarm reads, and the section, looked up in lower case, keeps a single key.
    saveSetting(QStringLiteral("ContractdateAlarm"), QStringLiteral("Alarm"), yesNoText(true));
    EXPECT_TRUE(settingYesNo(setting::ContractAlarm, false));
    saveSetting(QStringLiteral("CONTRACTDATEALARM"), QStringLiteral("alarm"), yesNoText(false));
    EXPECT_FALSE(settingYesNo(setting::ContractAlarm, true));
    EXPECT_EQ(IniStore(settingsFile()).keys(QStringLiteral("contractdatealarm")).size(), 1);
}

TEST(Settings, StoredValuesThatDoNotConvertFallBackToZeroOrNo)
{
    test::TestProfile profile;
    // Each row gives the stored text, then the integer and the yes/no expected back. A text that
    // does not convert gives 0 or no, not the 7 or true passed as default. For example, " 15 " is
    // trimmed to 15 and reads as yes, "2.6" rounds to 3, and "True" is yes but the number 0.
    const struct {
        const char *stored;
        int number;
        bool yesNo;
    } cases[] = {
        {"7", 7, true}, {"abc", 0, false}, {"", 0, false}, {" 15 ", 15, true},
        {"True", 0, true}, {"false", 0, false}, {"2.6", 3, true},
    };
    for (const auto &c : cases) {
        // The same text goes into both keys, so each row checks both conversions.
        saveSetting(setting::BirthdayDays, QString::fromUtf8(c.stored));
        saveSetting(setting::BirthdayAlarm, QString::fromUtf8(c.stored));
        EXPECT_EQ(settingInt(setting::BirthdayDays, 7), c.number) << c.stored;
        EXPECT_EQ(settingYesNo(setting::BirthdayAlarm, true), c.yesNo) << c.stored;
    }
}

TEST(Settings, TextsAreKeptWhole)
{
    test::TestProfile profile;
    // Spaces at either end, '=', ';', a backslash, line breaks, a bracketed text and a path with
    // spaces all come back unchanged.
    const QString texts[] = {QStringLiteral("  前后有空格  "), QStringLiteral("a=b;c\\d"), QStringLiteral("两行\n文字\r"),
                             QStringLiteral("[section]"), QStringLiteral("/mnt/主机 共享/database")};
    for (const QString &t : texts) {
        saveSetting(setting::BackupAddress, t);
        EXPECT_EQ(getSetting(setting::BackupAddress), t);
    }
    // Section and key names may also hold spaces, '=' and ']' and still find their value.
    saveSetting(QStringLiteral(" 奇怪=的]节 "), QStringLiteral("键=名"), QStringLiteral("值"));
    EXPECT_EQ(getSetting(QStringLiteral(" 奇怪=的]节 "), QStringLiteral("键=名")), QStringLiteral("值"));
}

TEST(Registry, TheDriveMappingKeepsChineseNamesInFull)
{
    test::TestProfile profile;
    // Before any write, drive Z has no remote path, and its key is missing, which is reported as
    // NoKey rather than NoValue.
    EXPECT_FALSE(readDriveMapping().remotePath.has_value());
    EXPECT_EQ(readValue(QStringLiteral("Network\\Z"), QStringLiteral("RemotePath")).error, RegError::NoKey);

    // The remote path is built as \\host\database. The key also gets ProviderType, ConnectionType
    // and ProviderName, and a lower-case key path finds the same key.
    writeDriveMapping(QStringLiteral("人事部主机"), QStringLiteral("张会计"));
    const DriveMapping m = readDriveMapping();
    EXPECT_EQ(m.remotePath.value_or(QString()), QStringLiteral("\\\\人事部主机\\database"));
    EXPECT_EQ(m.userName.value_or(QString()), QStringLiteral("张会计"));
    const RegRead type = readValue(QStringLiteral("network\\z"), QStringLiteral("ProviderType"));
    ASSERT_TRUE(type.ok());
    EXPECT_EQ(type.value.type, RegType::Number);
    EXPECT_EQ(type.value.number, 0x20000u);
    EXPECT_EQ(readValue(QStringLiteral("Network\\Z"), QStringLiteral("ConnectionType")).value.number, 1u);
    EXPECT_EQ(readValue(QStringLiteral("Network\\Z"), QStringLiteral("ProviderName")).value.text,
              QStringLiteral("Microsoft Windows Network"));
    // Inside an existing key, an absent value gives NoValue.
    EXPECT_EQ(readValue(QStringLiteral("Network\\Z"), QStringLiteral("Nothing")).error, RegError::NoValue);
}

// Each test of this fixture gets a fresh TestInstallation member, constructed before the test body
// runs.
class DataSourceTest : public ::testing::Test {
protected:
    test::TestInstallation inst;
};

TEST_F(DataSourceTest, TheModeFollowsDataType)
{
    // Only absence, an empty text or exactly "Local" selects Local mode. Any other text, even
    // "local" in lower case, selects Lan. The rows run in order on one installation, and the
    // nullptr row writes nothing, so it must come first while the setting is still absent.
    const struct {
        const char *dataType; // nullptr: absent
        DataMode mode;
    } cases[] = {{nullptr, DataMode::Local}, {"", DataMode::Local}, {"Local", DataMode::Local},
                 {"Remote", DataMode::Lan},  {"local", DataMode::Lan}, {"Anything", DataMode::Lan}};
    for (const auto &c : cases) {
        if (c.dataType)
            saveSetting(setting::DataType, QString::fromUtf8(c.dataType));
        EXPECT_EQ(currentMode(), c.mode) << (c.dataType ? c.dataType : "(absent)");
    }
    // The caption offers the other mode: Local mode offers the network database, Lan mode the
    // local one.
    EXPECT_EQ(databaseMenuCaption(DataMode::Local), QStringLiteral("选择网络数据库"));
    EXPECT_EQ(databaseMenuCaption(DataMode::Lan), QStringLiteral("选择本地数据库"));
}

TEST_F(DataSourceTest, StartUpRegistersTheLocalFileWithItsAttributeRecord)
{
    // An empty result means registration reported nothing. The DBQ is the installation's database
    // file in native separators.
    ASSERT_TRUE(registerDataSourceForCurrentMode().empty());
    const auto r = registeredDataSource();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(QDir::fromNativeSeparators(r->dbq), inst.databaseFile());
    // The attribute record joins DBQ, Description, OemToAnsi and Server with carriage returns, in
    // that order.
    EXPECT_EQ(r->attributes(), QStringLiteral("DBQ=") + r->dbq
                                   + QStringLiteral("\rDescription=朔岚数据本机ODBC配置\rOemToAnsi=No\rServer=Server1"));
    EXPECT_EQ(r->driver, QStringLiteral("Driver do Microsoft Access (*.mdb)"));
    EXPECT_NO_THROW(openConnection());
}

TEST_F(DataSourceTest, LanModeRegistersDriveZEvenWhenItIsNotConnected)
{
    // In Lan mode the source points at Z:\pelora.mdb whether or not a drive is connected.
    // Registering succeeds, and the failure shows only on opening, as a CantOpen DbError that
    // names the path.
    saveSetting(setting::DataType, QStringLiteral("Remote"));
    ASSERT_TRUE(registerDataSourceForCurrentMode().empty());
    EXPECT_EQ(registeredDataSource()->dbq, QStringLiteral("Z:\\pelora.mdb"));
    try {
        openConnection();
        ADD_FAILURE() << "opened a database on a drive that is not connected";
    } catch (const DbError &e) {
        EXPECT_EQ(e.condition(), DbCondition::CantOpen);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Z:\\pelora.mdb")));
    }
}

// A client reaches the host's shared database folder where it is mounted,
// with the host's password copied into its own private folder.
TEST_F(DataSourceTest, LanModeOpensTheHostDatabaseThroughTheMountedFolder)
{
    // The copy in the temporary folder is the host database. DriveZ maps Z: onto that folder, so
    // resolvePath matches the drive letter in either case and drops a trailing backslash.
    QTemporaryDir host;
    ASSERT_TRUE(QFile::copy(inst.databaseFile(), host.path() + QStringLiteral("/pelora.mdb")));
    saveSetting(setting::DataType, QStringLiteral("Remote"));
    saveSetting(setting::DriveZ, host.path());
    EXPECT_EQ(resolvePath(QStringLiteral("Z:\\pelora.mdb")), host.path() + QStringLiteral("/pelora.mdb"));
    EXPECT_EQ(resolvePath(QStringLiteral("z:\\backup\\")), host.path() + QStringLiteral("/backup"));

    // Opening fails until the copied database's password is written to the file that
    // passwordFileFor gives for the Z: path, which ends in private/lan.key.
    EXPECT_THROW(openConnection(), DbError) << "no password for the host's database yet";
    writePasswordFile(passwordFileFor(QStringLiteral("Z:\\pelora.mdb")), readDatabasePassword(inst.databaseFile()));
    EXPECT_TRUE(passwordFileFor(QStringLiteral("Z:\\pelora.mdb")).endsWith(QStringLiteral("/private/lan.key")));
    auto c = openConnection();
    EXPECT_EQ(c->file(), host.path() + QStringLiteral("/pelora.mdb"));
}

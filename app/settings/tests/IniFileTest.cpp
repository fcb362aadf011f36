/*
 * Checks IniFile on a file in a temporary folder: creation of a missing file, exact bytes and CR
 * LF line ends, keys that are prefixes of each other, replacement of repeated lines, multi-line
 * values, and that a failed write leaves the file as it was.
 */
#include "app/settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vellora::settings::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QByteArray Contents() const {
        QFile f(file.Path());
        // "<missing>" tells a missing file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void SetContents(const QByteArray& bytes) {
        QFile f(file.Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList Files() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    // dir is declared first, so the folder exists when file takes its paths.
    IniFile file{dir.path()};
};

} // namespace

TEST_F(IniFileTest, AMissingFileIsCreatedAndAMissingKeyReadsEmpty) {
    // The first call creates the file and reports false; the later one reports true.
    EXPECT_FALSE(file.EnsureSettingsFile());
    EXPECT_EQ(file.ReadSetting(QStringLiteral("Main"), QStringLiteral("Text1")), QString());
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Vellora.ini")});
    EXPECT_TRUE(file.EnsureSettingsFile());
}

TEST_F(IniFileTest, ValuesKeepEqualsSignsAndLinesEndInCrLf) {
    ASSERT_TRUE(file.WriteSetting(QStringLiteral("Main"), QStringLiteral("LastProjectPath"),
                                  QStringLiteral("/home/a=b/M\u00e4rz.vel")));
    // The value's own '=' is kept, and the accented letter appears as its two UTF-8 bytes.
    EXPECT_EQ(Contents(), QByteArray("[Main][LastProjectPath]=/home/a=b/M\xc3\xa4rz.vel\r\n"));
    EXPECT_EQ(file.ReadSetting(QStringLiteral("Main"), QStringLiteral("LastProjectPath")),
              QStringLiteral("/home/a=b/M\u00e4rz.vel"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Vellora.ini")}); // no Temp.ini left behind
}

TEST_F(IniFileTest, BracketedKeysThatArePrefixesOfEachOtherStaySeparate) {
    const std::pair<const char*, const char*> keys[] = {{"Main", "Check1"},
                                                        {"Main", "Check1(1)"},
                                                        {"Main", "Check"},
                                                        {"MainX", "Check1"},
                                                        {"Main", "Frame1.Check1(1)"}};
    int n = 0;
    for (const auto& [section, key] : keys)
        ASSERT_TRUE(file.WriteSetting(section, key, QString::number(++n)));
    n = 0;
    for (const auto& [section, key] : keys)
        EXPECT_EQ(file.ReadSetting(section, key), QString::number(++n)) << section << key;
}

TEST_F(IniFileTest, EveryLineOfTheKeyIsReplacedAndOtherLinesAreCopied) {
    SetContents("some other line\r\n[Main][A]=1\r\n[Main][AB]=x\r\n[Main][A]=2\r\nlast");
    // With two lines for the key, the last one's value is read.
    EXPECT_EQ(file.ReadSetting(QStringLiteral("Main"), QStringLiteral("A")), QStringLiteral("2"));
    ASSERT_TRUE(
        file.WriteSetting(QStringLiteral("Main"), QStringLiteral("A"), QStringLiteral("3")));
    EXPECT_EQ(
        Contents(),
        QByteArray("some other line\r\n[Main][A]=3\r\n[Main][AB]=x\r\n[Main][A]=3\r\nlast\r\n"));
}

TEST_F(IniFileTest, OnlyTheFirstLineOfAMultiLineValueReadsBack) {
    ASSERT_TRUE(file.WriteSetting(QStringLiteral("Main"), QStringLiteral("Text1"),
                                  QStringLiteral("first\r\nsecond")));
    // The value's CR LF is written as is, so "second" lands on its own line and is not read back.
    EXPECT_EQ(file.ReadSetting(QStringLiteral("Main"), QStringLiteral("Text1")),
              QStringLiteral("first"));
}

TEST_F(IniFileTest, AFailedWriteLeavesTheSettingsFileAsItWas) {
    ASSERT_TRUE(
        file.WriteSetting(QStringLiteral("Main"), QStringLiteral("A"), QStringLiteral("1")));
    const QByteArray before = Contents();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Temp.ini"))); // the work file cannot be made
    // WriteSetting fails before any rename, so the settings file keeps its bytes.
    EXPECT_FALSE(
        file.WriteSetting(QStringLiteral("Main"), QStringLiteral("A"), QStringLiteral("2")));
    EXPECT_EQ(Contents(), before);
}

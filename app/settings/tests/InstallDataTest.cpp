/*
 * Tests the install-data record: its encoding as a two-byte length followed by the path's UTF-8
 * bytes, the refusal of damaged records, and loading, which leaves the caller's record unchanged
 * whenever the file is missing or damaged.
 */
#include "app/settings/InstallData.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vellora::settings;

TEST(InstallData, IsALengthAndThePathBytes) {
    const InstallData data{QStringLiteral("/opt/vell\u00f6ra")};
    const std::optional<QByteArray> bytes = EncodeInstallData(data);
    ASSERT_TRUE(bytes);
    // The path has 12 characters but 13 bytes, since ö takes two in UTF-8, and the length comes
    // low byte first: 13 gives 0x0d then 0x00.
    EXPECT_EQ(*bytes, QByteArray("\x0d\x00/opt/vell\xc3\xb6ra", 15));
    EXPECT_EQ(DecodeInstallData(*bytes)->InstallPath, data.InstallPath);
    EXPECT_EQ(*EncodeInstallData(InstallData{}), QByteArray("\x00\x00", 2));
    // 70000 bytes cannot be counted in two bytes, whose largest value is 65535, so encoding
    // refuses the path.
    EXPECT_FALSE(EncodeInstallData(InstallData{QString(70000, QLatin1Char('a'))}));
}

TEST(InstallData, DamagedRecordsAreRefused) {
    // Empty input, a lone length byte, a length of 5 with only 4 bytes after it, and a length of 1
    // with 2 bytes after it: short and surplus data are both refused.
    const QByteArray damaged[] = {QByteArray(), QByteArray("\x05", 1),
                                  QByteArray("\x05\x00/opt", 6), QByteArray("\x01\x00/x", 4)};
    for (const QByteArray& bytes : damaged)
        EXPECT_FALSE(DecodeInstallData(bytes)) << bytes.toHex().data();
}

TEST(InstallData, LoadKeepsTheRecordWhenThereIsNoSoundFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("InstallData.bin"));
    InstallData data{QStringLiteral("/before")};
    EXPECT_FALSE(LoadInstallData(data, file));
    EXPECT_EQ(data.InstallPath, QStringLiteral("/before"));

    ASSERT_TRUE(SaveInstallData(InstallData{QStringLiteral("/opt/vellora/bin")}, file));
    EXPECT_TRUE(LoadInstallData(data, file));
    EXPECT_EQ(data.InstallPath, QStringLiteral("/opt/vellora/bin"));

    // One extra byte appended to a good file is enough for the load to fail and keep the previous
    // path.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("x");
    f.close();
    EXPECT_FALSE(LoadInstallData(data, file));
    EXPECT_EQ(data.InstallPath, QStringLiteral("/opt/vellora/bin"));
}

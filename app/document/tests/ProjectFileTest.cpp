/*
 * Tests ReadProjectFile and WriteProjectFile on real files in a temporary folder. Each fixture
 * test starts from a saved rich record. The tests check that a failed save, whether the disk fills
 * or the folder is read-only, leaves the old bytes and no other file behind. They also check that
 * unreadable paths fail with a message.
 */
#include "app/document/ProjectFile.h"

#include "SampleRecords.h"
#include "app/document/ProjectFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vellora::document;
using vellora::testing::EmptyRecord;
using vellora::testing::RichRecord;

namespace {

QByteArray Contents(const QString& path) {
    QFile f(path);
    // A file that cannot be opened compares as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CalendarRecord LargeRecord() {
    CalendarRecord c = RichRecord();
    c.PagePreview = vellora::testing::MakePicture(200, 200, 3); // about 480 000 bytes stored
    return c;
}

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(WriteProjectFile(path, RichRecord(), error)) << error.toStdString();
        old = Contents(path);
    }

    void ExpectOldFileUntouched() {
        EXPECT_EQ(Contents(path), old);
        // Only the project file may remain, so any other file a save leaves behind, hidden ones
        // included, fails the check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("cal.vel")});
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("cal.vel"));
    QByteArray old;
};

} // namespace

TEST_F(ProjectFile, ReadsBackWhatWasWritten) {
    QString error;
    std::optional<CalendarRecord> read = ReadProjectFile(path, error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(*read, RichRecord());
}

TEST_F(ProjectFile, SavingASmallerRecordLeavesExactlyThatRecord) {
    QString error;
    ASSERT_TRUE(WriteProjectFile(path, EmptyRecord(), error));
    // 1944 bytes is the empty record alone, so the longer old file must have been cut to size
    // rather than overwritten in place with its tail kept.
    EXPECT_EQ(Contents(path).size(), 1944);
}

TEST_F(ProjectFile, AWriteThatFailsHalfwayLeavesTheOldFile) {
    // Limit the size of files this process may write, like a disk that fills up mid-save. A
    // small record fails only when its buffered bytes are flushed at the end.
    const struct {
        CalendarRecord record;
        rlim_t limit;
    } cases[] = {{LargeRecord(), 100000}, {EmptyRecord(), 1000}};
    for (const auto& c : cases) {
        // Ignored so that going over the limit makes the write return an error instead of ending
        // the test process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        limited.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        QString error;
        const bool written = WriteProjectFile(path, c.record, error);
        // Restored before any check, so later saves and the fixture run without the limit.
        setrlimit(RLIMIT_FSIZE, &saved);

        EXPECT_FALSE(written) << c.limit;
        EXPECT_FALSE(error.isEmpty());
        ExpectOldFileUntouched();
    }
}

TEST_F(ProjectFile, AReadOnlyFolderLeavesTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write into read-only folders";
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    const bool written = WriteProjectFile(path, LargeRecord(), error);
    // Write access is given back so QTemporaryDir can delete the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    ExpectOldFileUntouched();
}

TEST_F(ProjectFile, MissingFilesFoldersAndPipesAreReadErrors) {
    const QString pipe = dir.filePath(QStringLiteral("pipe.vel"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0); // would wait for a writer
    // A missing file, the folder itself and the FIFO must each return nothing and set an error
    // text.
    for (const QString& path : {dir.filePath(QStringLiteral("none.vel")), dir.path(), pipe}) {
        QString error;
        EXPECT_FALSE(ReadProjectFile(path, error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

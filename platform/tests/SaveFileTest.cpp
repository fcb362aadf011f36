/*
 * Checks SaveWholeFile, which writes a byte array to a path and reports failure as text in an
 * error string. Regular files are replaced with their permission bits kept, while a symbolic link
 * stays a link and the file it points to gets the bytes. Character devices and FIFOs are written
 * into and keep their file type. ReadFile and TypeOf inspect the results; TypeOf uses lstat unless
 * told to follow, so a link is seen as a link.
 */
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vellora::platform {
namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A failed open returns a marker rather than empty bytes, so it cannot match an expected empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

mode_t TypeOf(const QString& path, bool follow = false) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if ((follow ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return 0;
    return info.st_mode & S_IFMT;
}

TEST(SaveWholeFile, ReplacesRegularFilesKeepingTheirModeAndLinks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    QString error;
    ASSERT_TRUE(SaveWholeFile(path, "first", error)) << error.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(SaveWholeFile(path, "second", error)) << error.toStdString();
    EXPECT_EQ(ReadFile(path), "second");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // 07777 keeps only the permission bits, so the 0640 set after the first save has to survive
    // the second.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // Through a link: the link stays, the file it leads to gets the bytes.
    const QString link = dir.filePath("link.pdf");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(SaveWholeFile(link, "third", error)) << error.toStdString();
    EXPECT_EQ(TypeOf(link), mode_t(S_IFLNK));
    EXPECT_EQ(ReadFile(path), "third");

    // A name so long that a temporary name made by adding to it would not fit.
    const QString longName = dir.filePath(QString(250, QLatin1Char('n')));
    ASSERT_TRUE(SaveWholeFile(longName, "long", error)) << error.toStdString();
    ASSERT_TRUE(SaveWholeFile(longName, "longer", error)) << error.toStdString();
    EXPECT_EQ(ReadFile(longName), "longer");

    // Failures say why and leave nothing behind.
    EXPECT_FALSE(SaveWholeFile(dir.filePath("missing/out.pdf"), "x", error));
    // The error holds the system's message for the failure.
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(SaveWholeFile(dir.path(), "x", error));
    EXPECT_EQ(error, "Is a directory");
    // Only out.pdf, link.pdf and the long name may remain; QDir::Hidden makes dot-named
    // temporaries count too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).size(), 3); // no leftovers
}

TEST(SaveWholeFile, WritesIntoDevicesAndPipesWithoutReplacingThem) {
    QTemporaryDir dir;
    QString error;

    // A null device of our own, never the system's.
    const QString device = dir.filePath("null");
    // These are the null device's numbers, so writes are discarded; making the node needs
    // privilege, and without it the test skips.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (not root)";
    EXPECT_TRUE(SaveWholeFile(device, QByteArray(100000, 'x'), error)) << error.toStdString();
    EXPECT_EQ(TypeOf(device), mode_t(S_IFCHR));

    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The write blocks once the pipe is full, and opening a FIFO for writing waits for a reader,
    // so the reader has to run on another thread.
    const QByteArray bytes(300000, 'p'); // more than a pipe buffers
    QByteArray received;
    std::thread reader([&] { received = ReadFile(fifo); });
    EXPECT_TRUE(SaveWholeFile(fifo, bytes, error)) << error.toStdString();
    reader.join();
    EXPECT_EQ(received, bytes);
    // The FIFO must still be a FIFO, not replaced by a regular file.
    EXPECT_EQ(TypeOf(fifo), mode_t(S_IFIFO));
}

} // namespace
} // namespace vellora::platform

/*
 * Tests the three helpers that need no window, using tables of cases. For the file check it writes
 * real files in a temporary directory, reads back their modification dates, then alters one
 * remembered value at a time. Each altered value is restored before the next case, so every
 * expectation tests one change alone.
 */
#include "app/main/MainLogic.h"

#include "app/document/OleDate.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vellora;
using namespace vellora::mainwindow;

TEST(ReplaceFirstTemp, ReplacesOnlyTheFirstTempAndLeavesOtherPathsAlone) {
    // The cases show that the match is case-sensitive and works on substrings. "Temporary" loses
    // its "Temp" too, and of two "Temp"s only the first is replaced.
    const struct {
        const char* path;
        const char* folder;
        const char* expected;
    } cases[] = {
        {"C:/Temp/a.jpg", "D:/Pics", "C:/D:/Pics/a.jpg"},
        {"/home/Temp/Temp/b.jpg", "x", "/home/x/Temp/b.jpg"},
        {"Temp", "/new", "/new"},
        {"/photos/temp/c.jpg", "x", "/photos/temp/c.jpg"}, // the case must match
        {"/photos/c.jpg", "x", "/photos/c.jpg"},
        {"", "x", ""},
        {"/a/Temporary/d.jpg", "", "/a/orary/d.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceFirstTemp(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)),
                  QString::fromUtf8(c.expected))
            << c.path;
}

TEST(KindOfDroppedFile, GoesByTheExtensionInAnyCase) {
    // Only the text after the last dot counts as the suffix, so "b.vel.txt" is Other. A name with
    // no dot, such as "jpg", has no suffix at all.
    const std::pair<const char*, DroppedFile> cases[] = {
        {"/a/b.jpg", DroppedFile::Picture},
        {"/a/b.JPG", DroppedFile::Picture},
        {"/a/b.jpeg", DroppedFile::Picture},
        {"/a/b.Bmp", DroppedFile::Picture},
        {"/a/b.vel", DroppedFile::Project},
        {"/a/b.VEL", DroppedFile::Project},
        {"/a/b.png", DroppedFile::Other},
        {"/a/jpg", DroppedFile::Other},
        {"", DroppedFile::Other},
        {"/a/b.vel.txt", DroppedFile::Other},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(KindOfDroppedFile(QString::fromUtf8(path)), kind) << path;
}

TEST(MonthFilesChanged, ComparesBothFilesWithTheirRememberedTimes) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("p.jpg"), art = dir.filePath("art.jpg");
    for (const QString& f : {photo, art}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const document::OleDate photoDate = *document::FileModificationDate(photo);
    const document::OleDate artDate = *document::FileModificationDate(art);

    document::CalendarRecord c;
    // A new document is expected to name no files, so neither check should report a change.
    document::NewDocument(c, 2005);
    EXPECT_FALSE(MonthFilesChanged(c, 0)) << "no files named";

    c.SourceFile[0] = photo;
    c.SourceFileDate[0] = photoDate;
    c.BackArtFile[0] = art;
    c.BackArtFileDate[0] = artDate;
    EXPECT_FALSE(MonthFilesChanged(c, 0));

    // The comparison is exact: a remembered date that differs in either direction, by however
    // little, counts as a change.
    c.SourceFileDate[0] = photoDate - 1;
    EXPECT_TRUE(MonthFilesChanged(c, 0)) << "the picture was replaced";
    c.SourceFileDate[0] = photoDate;

    c.BackArtFileDate[0] = artDate + 1.0 / 86400;
    EXPECT_TRUE(MonthFilesChanged(c, 0)) << "the art changed";
    c.BackArtFileDate[0] = artDate;

    // A missing file yields no date, and because its name is not empty it counts as changed.
    c.SourceFile[0] = dir.filePath("gone.jpg");
    EXPECT_TRUE(MonthFilesChanged(c, 0)) << "a named picture that is gone";
    c.SourceFile[0] = photo;
    c.BackArtFile[0] = dir.filePath("gone.jpg");
    EXPECT_TRUE(MonthFilesChanged(c, 0)) << "named art that is gone";
}

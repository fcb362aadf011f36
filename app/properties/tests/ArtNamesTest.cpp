/*
 * Checks that ArtFileNamePart keeps what follows the last slash of either kind, and that
 * ArtDisplayName drops the last four characters of that part, giving "UnSet" when it has three or
 * fewer.
 */
#include "app/properties/ArtNames.h"

#include <gtest/gtest.h>

using namespace vellora::properties;

// Each case pairs a path with its expected file part and display name. For example, "photo.jpeg"
// loses only its last four characters and becomes "photo.".
TEST(ArtNames, FileNamePartAndDisplayName) {
    struct Case {
        const char* path;
        const char* part;
        const char* display;
    };
    const Case cases[] = {
        {"/home/user/Masks/heart.jpg", "heart.jpg", "heart"},
        {"C:\\Program Files\\Art\\BackGrounds\\sky.bmp", "sky.bmp", "sky"},
        {"/mixed\\folders/stars.jpg", "stars.jpg", "stars"},
        {"D:\\old/style\\moon.jpg", "moon.jpg", "moon"},
        {"plain.jpg", "plain.jpg", "plain"},
        {"/pics/abc", "abc", "UnSet"}, // three characters or fewer
        {"C:\\x\\ab", "ab", "UnSet"},
        {"/pics/a.jp", "a.jp", ""}, // exactly four: the whole name is the extension
        {"/pics/", "", "UnSet"},
        {"", "", "UnSet"},
        {"/pics/photo.jpeg", "photo.jpeg", "photo."},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        // Streaming c.path into each expectation makes a failing case report the path it came
        // from.
        EXPECT_EQ(ArtFileNamePart(path), QString::fromUtf8(c.part)) << c.path;
        EXPECT_EQ(ArtDisplayName(path), QString::fromUtf8(c.display)) << c.path;
    }
}

// "äöü.jpg" has seven characters but ten UTF-8 bytes, so cutting four characters must leave "äöü".
// A three-character name must give "UnSet" even though it is six bytes long.
TEST(ArtNames, CountsCharactersNotBytes) {
    EXPECT_EQ(ArtDisplayName(QStringLiteral("/p/\u00e4\u00f6\u00fc.jpg")),
              QStringLiteral("\u00e4\u00f6\u00fc"));
    EXPECT_EQ(ArtDisplayName(QStringLiteral("/p/\u00e4\u00f6\u00fc")), QStringLiteral("UnSet"));
}

// Loading and caching of the source picture, mask and background art; placeholders and the
// picture error list.
#include "Fixture.h"

#include "app/document/TimeModule.h"
#include "platform/PictureLoader.h"

#include <cerrno>
#include <cstring>

namespace vellora::composition::testing {
namespace {

using platform::MsgIcon;

// Pixels read back through PixelAt come in red, green, blue order. Green is the placeholder for a
// month with no picture, and red is the placeholder for one that failed.
constexpr Rgb Green{0, 255, 0};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Blue{0, 0, 255};

// The system's text for a missing file in the local 8-bit encoding; a failed load of a missing
// file must report exactly this after the path.
const QString NoSuchFile = QString::fromLocal8Bit(std::strerror(ENOENT));

using LoaderTestF = CompositionTest;

// With no source file, the month gets a 300 x 200 green work picture and a 150 x 100 green
// preview, its rotation and view window go back to defaults, and no message is shown. Starting
// from rotation 2 and a cropped window makes the reset visible.
TEST_F(LoaderTestF, NoPictureGivesGreenPlaceholdersAndResetsTheView) {
    calendar.Rotation[3] = 2;
    calendar.ViewWindow[3] = {0.2f, 0.3f, 0.5f, 0.6f};
    views.LoadMonthPicture(3);

    EXPECT_EQ(views.SourceImage().Width(), 300);
    EXPECT_EQ(views.SourceImage().Height(), 200);
    EXPECT_TRUE(AllPixels(views.SourceImage(), Green));
    EXPECT_EQ(views.PreviewSourceImage().Width(), 150);
    EXPECT_EQ(views.PreviewSourceImage().Height(), 100);
    EXPECT_TRUE(AllPixels(views.PreviewSourceImage(), Green));
    EXPECT_EQ(calendar.Rotation[3], 0);
    EXPECT_EQ(calendar.ViewWindow[3], (document::ViewRect{0, 0, 1, 1}));

    // The centre pixel (150, 100) of the 300-pixel-wide inspection surface must be green as well.
    views.FillTempForm(); // the inspection surfaces show the work pictures
    EXPECT_EQ(views.Form().MasterFrontPic.PixelWidth(), 300);
    EXPECT_EQ(views.Form().MasterFrontPic.Image().pixelColor(150, 100), QColor(Qt::green));

    // Compared by address: the preview is current until high quality is switched on, then the
    // full-size picture is.
    EXPECT_EQ(&views.CurrentSourceImage(), &views.PreviewSourceImage());
    views.SetHighQuality(true);
    EXPECT_TRUE(views.GetHighQuality());
    EXPECT_EQ(&views.CurrentSourceImage(), &views.SourceImage());
    EXPECT_TRUE(dialogs->messages.empty());
}

// ---- Files that cannot be loaded ----

enum class Loader { Picture, Mask, BackArt };

// One parameter row: which loader gets the bad path, and whether that file is missing or exists
// with content that is not a picture.
struct FailureCase {
    const char* name;
    Loader loader;
    bool exists; // false: missing; true: present but not a picture
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FailingFileTest : public CompositionTest,
                        public ::testing::WithParamInterface<FailureCase> {};

// An unloadable file gives a red placeholder and one critical message, however often the month is
// composed. Once ClearPictureErrors empties the list, the next compose reports the error again.
TEST_P(FailingFileTest, GivesRedPlaceholderAndOneErrorPerClearing) {
    const FailureCase& c = GetParam();
    const QString path = PathOf(QStringLiteral("bad.jpg"));
    // The file exists, so opening succeeds and only decoding can fail.
    if (c.exists) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 this is no picture");
    }
    const int m = 4;
    // Non-default rotation and window, so the picture case can check that a failed load resets
    // them.
    calendar.Rotation[m] = 1;
    calendar.ViewWindow[m] = {0.1f, 0.1f, 0.9f, 0.9f};
    QString title;
    switch (c.loader) {
    case Loader::Picture:
        calendar.SourceFile[m] = path;
        title = PictureErrorTitle;
        break;
    case Loader::Mask:
        calendar.MaskFile[m] = path;
        title = MaskErrorTitle;
        break;
    case Loader::BackArt:
        calendar.BackArtFile[m] = path;
        title = BackArtErrorTitle;
        break;
    }
    // One second early, so a date written by the loaders within the same second still compares as
    // not older.
    const document::OleDate before =
        document::FromDateTime(QDateTime::currentDateTime().addSecs(-1));

    // Composing three times repeats the same text and title; the error list must drop the second
    // and third report.
    for (int i = 0; i < 3; ++i)
        ComposeLikeLayout(m);

    ASSERT_EQ(dialogs->messages.size(), 1u);
    const platform::testing::ShownMessage shown = dialogs->messages[0];
    const QString month = document::NameOfMonth(m);
    EXPECT_EQ(shown.icon, MsgIcon::Critical);
    // The title is the loader's error title, " in " and the month name. The text is a fixed head,
    // the path, CRLF and then the reason.
    EXPECT_EQ(shown.title, title + " in " + month);
    const QString head = "Initialise of month " + month + " encountered error:\r\n" + path + "\r\n";
    EXPECT_TRUE(shown.text.startsWith(head)) << shown.text.toStdString();
    const QString description = shown.text.mid(head.size());
    // A missing file must give exactly the ENOENT text; for an undecodable file any non-empty
    // reason is accepted.
    if (c.exists)
        EXPECT_FALSE(description.isEmpty());
    else
        EXPECT_EQ(description, NoSuchFile);
    // The list keeps the title without the month and the text without the head: for path P and
    // reason R, Text is "P\r\nR".
    ASSERT_EQ(views.PictureErrors().size(), 1u);
    EXPECT_EQ(views.PictureErrors()[0].Title, title);
    EXPECT_EQ(views.PictureErrors()[0].Text, path + "\r\n" + description);

    switch (c.loader) {
    case Loader::Picture:
        // The red placeholders have the same sizes as the green ones (300 full, 150 preview), and
        // rotation and view window are reset.
        EXPECT_TRUE(AllPixels(views.SourceImage(), Red));
        EXPECT_EQ(views.SourceImage().Width(), 300);
        EXPECT_TRUE(AllPixels(views.PreviewSourceImage(), Red));
        EXPECT_EQ(views.PreviewSourceImage().Width(), 150);
        EXPECT_EQ(calendar.Rotation[m], 0);
        EXPECT_EQ(calendar.ViewWindow[m], (document::ViewRect{0, 0, 1, 1}));
        break;
    // The mask placeholder has the preview's 150 x 100 size, and the mask date is written even
    // though the load failed.
    case Loader::Mask:
        EXPECT_TRUE(AllPixels(views.MaskSourceImage(), Red));
        EXPECT_EQ(views.MaskSourceImage().Width(), 150);
        EXPECT_EQ(views.MaskSourceImage().Height(), 100);
        EXPECT_GE(calendar.MaskFileDate[m], before);
        break;
    // Background art gets a full-size and a preview placeholder, 300 and 150 wide, and its date is
    // written too.
    case Loader::BackArt:
        EXPECT_TRUE(AllPixels(views.BackArtImage(), Red));
        EXPECT_EQ(views.BackArtImage().Width(), 300);
        EXPECT_TRUE(AllPixels(views.BackArtPreviewImage(), Red));
        EXPECT_EQ(views.BackArtPreviewImage().Width(), 150);
        EXPECT_GE(calendar.BackArtFileDate[m], before);
        break;
    }

    // After clearing, two more composes add exactly one message, identical to the first.
    views.ClearPictureErrors();
    ComposeLikeLayout(m);
    ComposeLikeLayout(m);
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_EQ(dialogs->messages[1].text, shown.text);
}

// Each loader is run with a missing file and with an undecodable one, and the lambda names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(Loaders, FailingFileTest,
                         ::testing::Values(FailureCase{"MissingPicture", Loader::Picture, false},
                                           FailureCase{"UndecodablePicture", Loader::Picture, true},
                                           FailureCase{"MissingMask", Loader::Mask, false},
                                           FailureCase{"UndecodableMask", Loader::Mask, true},
                                           FailureCase{"MissingBackArt", Loader::BackArt, false},
                                           FailureCase{"UndecodableBackArt", Loader::BackArt,
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The system's own reason, not "No such file or directory" for every file that cannot be
// opened.
TEST_F(LoaderTestF, FilesThatCannotBeOpenedSayWhy) {
    // A link pointing at itself makes opening fail with ELOOP, and the system's text for that code
    // must follow the path.
    const QString loop = PathOf(QStringLiteral("loop.jpg"));
    ASSERT_TRUE(QFile::link(loop, loop));
    calendar.SourceFile[2] = loop;
    ComposeLikeLayout(2);
    ASSERT_EQ(views.PictureErrors().size(), 1u);
    EXPECT_EQ(views.PictureErrors()[0].Text,
              loop + "\r\n" + QString::fromLocal8Bit(std::strerror(ELOOP)));
}

// A dialog appears only for a text and title pair not already in the list. Of the four calls, the
// repeated ("a", "T") is dropped, while ("a", "U") and ("b", "T") each differ in one part and are
// shown. The month in titles and heads comes from PreViewDateIndex.
TEST_F(LoaderTestF, ErrorListKeepsEachDistinctTextAndTitleOnce) {
    calendar.PreViewDateIndex = 1;
    views.AddPictureError("a", "T");
    views.AddPictureError("a", "T");
    views.AddPictureError("a", "U");
    views.AddPictureError("b", "T");
    const QString month = document::NameOfMonth(1);
    ASSERT_EQ(dialogs->messages.size(), 3u);
    EXPECT_EQ(dialogs->messages[0].title, "T in " + month);
    EXPECT_EQ(dialogs->messages[0].text,
              "Initialise of month " + month + " encountered error:\r\na");
    EXPECT_EQ(dialogs->messages[1].title, "U in " + month);
    EXPECT_EQ(dialogs->messages[2].text,
              "Initialise of month " + month + " encountered error:\r\nb");

    // Clearing forgets the pairs, so the same pair is shown again as a fourth message.
    views.ClearPictureErrors();
    EXPECT_TRUE(views.PictureErrors().empty());
    views.AddPictureError("a", "T");
    EXPECT_EQ(dialogs->messages.size(), 4u);
}

// The NoPictureSelected marker gets the red placeholder but neither a dialog nor a list entry.
TEST_F(LoaderTestF, PictureNamedNoPictureSelectedIsRedWithoutAnError) {
    calendar.SourceFile[0] = NoPictureSelected;
    views.LoadMonthPicture(0);
    EXPECT_TRUE(AllPixels(views.SourceImage(), Red));
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(views.PictureErrors().empty());
}

// ---- Caching by name and time stamp ----

TEST_F(LoaderTestF, PictureIsDecodedOncePerNameAndTimeStamp) {
    // A stamp an hour back, apart from the time each save sets, so SetModified alone decides what
    // the cache sees.
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-3600);
    const QString path = WritePicture("photo.bmp", 8, 6, Qt::blue);
    SetModified(path, stamp);
    calendar.SourceFile[0] = path;
    views.LoadMonthPicture(0);
    EXPECT_TRUE(AllPixels(views.SourceImage(), Blue));
    EXPECT_TRUE(AllPixels(views.PreviewSourceImage(), Blue));
    // The file's modification time is stored in SourceFileDate through FromDateTime.
    EXPECT_EQ(calendar.SourceFileDate[0], document::FromDateTime(stamp));

    // New pixels under the old time stamp: the cached picture stays.
    WritePicture("photo.bmp", 8, 6, Qt::red);
    // Rewriting moved the modification time; putting it back makes name and stamp match the cache,
    // so the decoded blue picture is kept.
    SetModified(path, stamp);
    views.LoadMonthPicture(0);
    EXPECT_TRUE(AllPixels(views.SourceImage(), Blue));

    // Touched: reloaded although the name is the same (the screen copy follows).
    SetModified(path, stamp.addSecs(60));
    views.LoadMonthPicture(0);
    EXPECT_TRUE(AllPixels(views.SourceImage(), Red));
    EXPECT_TRUE(AllPixels(views.PreviewSourceImage(), Red));
    EXPECT_EQ(calendar.SourceFileDate[0], document::FromDateTime(stamp.addSecs(60)));

    // Another month with the same file and an older date reloads it too (its date is stale).
    calendar.SourceFile[1] = path;
    WritePicture("photo.bmp", 8, 6, Qt::green);
    SetModified(path, stamp.addSecs(60));
    // The name and stamp equal the cached entry, so only month 1's older SourceFileDate can cause
    // the reload that makes the picture green.
    views.LoadMonthPicture(1);
    EXPECT_TRUE(AllPixels(views.SourceImage(), Green));
    EXPECT_TRUE(dialogs->messages.empty());
}

// The picture as decoded and then warped with the border n.
void ExpectWarpOf(const QString& path, int32_t n, image::cDIBSection& actual) {
    // Builds the expected picture on its own by decoding the file and calling DIBWarp with n. It
    // then compares the size and every pixel, stopping at the first mismatch with its coordinates.
    image::cDIBSection decoded, expected;
    decoded.CreateFromPicture(platform::LoadPicture(path));
    decoded.DIBWarp(n, expected);
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
            ASSERT_EQ(PixelAt(actual, x, y), PixelAt(expected, x, y)) << x << ", " << y;
}

TEST_F(LoaderTestF, OverZoomBorderIsRedoneFromTheDecodedPicture) {
    const QString path = WritePicture("zoom.bmp", 40, 30, Qt::blue, [](QImage& p) {
        // A multiply-add sequence seeded at 1 gives every pixel its own value, so any misplaced
        // pixel shows. The red top row is a known colour to follow outward.
        uint32_t s = 1;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                p.setPixel(x, y, (s = s * 1664525u + 1013904223u));
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, 0, qRgb(255, 0, 0));
    });
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-100);
    SetModified(path, stamp);
    calendar.SourceFile[0] = path;
    calendar.Settings[0].OverZoom = 0;
    views.LoadMonthPicture(0);
    // Zero still warps, with no border.
    EXPECT_EQ(views.SourceImage().Width(), 40);
    EXPECT_EQ(views.SourceImage().Height(), 30);
    ExpectWarpOf(path, 0, views.SourceImage());
    // The preview is a quarter of the work picture each way: 40 x 30 gives 10 x 7.5.
    EXPECT_EQ(views.PreviewSourceImage().Width(), 10);
    EXPECT_EQ(views.PreviewSourceImage().Height(), 8); // 7.5 to even

    // From here the file holds other pixels under the same stamp: the border must be redone
    // from the picture decoded before.
    const QString original = PathOf("original.bmp");
    // Keeps the first pixels for the expected warps, since the file is then overwritten with
    // green.
    ASSERT_TRUE(QFile::copy(path, original));
    WritePicture("zoom.bmp", 40, 30, Qt::green);
    SetModified(path, stamp);

    // Diagonal 50, border 40 x 50 / 400 = 5 along the longer side.
    calendar.Settings[0].OverZoom = 40;
    // Only OverZoom changed, so the border is made from the cached decoded picture. The width
    // grows by 5 on each side, from 40 to 50, and the height grows in proportion, by 3.75 on each
    // side.
    views.LoadMonthPicture(0);
    EXPECT_EQ(views.SourceImage().Width(), 50);
    EXPECT_EQ(views.SourceImage().Height(), 38); // 30 + 7.5, to even
    ExpectWarpOf(original, 5, views.SourceImage());
    EXPECT_EQ(PixelAt(views.SourceImage(), 25, 0), Red); // the top row stretched outward
    EXPECT_EQ(views.PreviewSourceImage().Width(), 12);   // 12.5 to even
    // 38 / 4 = 9.5, which rounds to even, 10.
    EXPECT_EQ(views.PreviewSourceImage().Height(), 10);

    // Going back to zero warps the same cached original again with no border, not the green file.
    calendar.Settings[0].OverZoom = 0;
    views.LoadMonthPicture(0);
    ExpectWarpOf(original, 0, views.SourceImage());
    EXPECT_TRUE(dialogs->messages.empty());
}

// ---- Mask ----

TEST_F(LoaderTestF, MaskOfTheEditedMonthIsThresholdedAndCached) {
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-100);
    // Each channel is pinned to 0 or 255: pixels 1 and 4 swap 25 and 26 between red and green,
    // showing that 25 goes to 0 and 26 goes to 255.
    const QString path = WritePicture("mask.bmp", 5, 1, Qt::black, [](QImage& p) {
        p.setPixel(0, 0, qRgb(20, 30, 200));
        p.setPixel(1, 0, qRgb(25, 26, 0));
        p.setPixel(2, 0, qRgb(255, 255, 255));
        p.setPixel(3, 0, qRgb(0, 0, 0));
        p.setPixel(4, 0, qRgb(26, 25, 255));
    });
    SetModified(path, stamp);
    calendar.MaskFile[2] = path;
    // The mask comes from the edited month, 2, although LoadMonthMask is given 0.
    calendar.PreViewDateIndex = 2;

    EXPECT_TRUE(views.LoadMonthMask(0));
    EXPECT_EQ(PixelAt(views.MaskSourceImage(), 0, 0), (Rgb{0, 255, 255}));
    EXPECT_EQ(PixelAt(views.MaskSourceImage(), 1, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(PixelAt(views.MaskSourceImage(), 2, 0), White);
    EXPECT_EQ(PixelAt(views.MaskSourceImage(), 3, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(views.MaskSourceImage(), 4, 0), (Rgb{255, 0, 255}));
    EXPECT_EQ(calendar.MaskFileDate[2], document::FromDateTime(stamp));

    // False means the held name and stamp match the file; a new stamp makes it load again and
    // return true.
    EXPECT_FALSE(views.LoadMonthMask(0));
    SetModified(path, stamp.addSecs(10));
    EXPECT_TRUE(views.LoadMonthMask(0));

    // The month being edited decides, not the month being composed.
    calendar.PreViewDateIndex = 3;
    // Month 3 has no mask, so a white mask 16 pixels wide is made. The call keeps returning true,
    // so the placeholder never counts as cached.
    EXPECT_TRUE(views.LoadMonthMask(0));
    EXPECT_EQ(views.MaskSourceImage().Width(), 16);
    EXPECT_TRUE(AllPixels(views.MaskSourceImage(), White));
    EXPECT_TRUE(views.LoadMonthMask(0));
}

// The red placeholders left by month 1's missing files must not pass for month 0's real files, so
// going back reloads them. The two messages come from the two missing files.
TEST_F(LoaderTestF, PlaceholderNeverPassesForTheFileLoadedBefore) {
    const QString mask = WritePicture("mask.bmp", 4, 4, Qt::white);
    const QString art = WritePicture("art.bmp", 4, 4, Qt::blue);
    calendar.MaskFile[0] = mask;
    calendar.BackArtFile[0] = art;
    calendar.MaskFile[1] = PathOf("missing-mask.bmp");
    calendar.BackArtFile[1] = PathOf("missing-art.bmp");

    ComposeLikeLayout(0);
    EXPECT_TRUE(AllPixels(views.MaskSourceImage(), White));
    EXPECT_TRUE(AllPixels(views.BackArtImage(), Blue));
    ComposeLikeLayout(1);
    EXPECT_TRUE(AllPixels(views.MaskSourceImage(), Red));
    EXPECT_TRUE(AllPixels(views.BackArtImage(), Red));
    calendar.PreViewDateIndex = 0;
    // True here because the mask held before was a placeholder.
    EXPECT_TRUE(views.LoadMonthMask(0));
    ComposeLikeLayout(0);
    EXPECT_TRUE(AllPixels(views.MaskSourceImage(), White));
    EXPECT_TRUE(AllPixels(views.BackArtImage(), Blue));
    EXPECT_EQ(dialogs->messages.size(), 2u);
}

// Loading art for a month other than PreViewDateIndex shows this text but still loads the art, and
// its preview is a quarter size: 8 x 4 becomes 2 x 1.
TEST_F(LoaderTestF, BackArtForAnotherMonthThanTheEditedOneIsReportedAndLoaded) {
    calendar.BackArtFile[5] = WritePicture("art.bmp", 8, 4, Qt::blue);
    calendar.PreViewDateIndex = 2;
    views.LoadMonthBackArt(5);
    EXPECT_EQ(dialogs->Texts(), std::vector<QString>{"not PicIndex = Calendar.PreViewDateIndex"});
    EXPECT_TRUE(AllPixels(views.BackArtImage(), Blue));
    EXPECT_EQ(views.BackArtPreviewImage().Width(), 2);
    EXPECT_EQ(views.BackArtPreviewImage().Height(), 1);
}

// Months outside 0 to 11 throw MonthIndexError, whether passed as an argument or, for the mask,
// taken from PreViewDateIndex.
TEST_F(LoaderTestF, MonthOutsideTheYearIsRejected) {
    EXPECT_THROW(views.LoadMonthPicture(12), document::MonthIndexError);
    EXPECT_THROW(views.LoadMonthBackArt(-1), document::MonthIndexError);
    EXPECT_THROW(views.ComposeMonthPage(true, views.Form().ZozTempPreview, 12),
                 document::MonthIndexError);
    calendar.PreViewDateIndex = 12;
    EXPECT_THROW(views.LoadMonthMask(0), document::MonthIndexError);
}

} // namespace
} // namespace vellora::composition::testing

// What one composition keeps for the next (the mask at the view's size, its outline, the frame,
// the faded art) never changes a page: after every change of settings or files, the page of a
// long-lived composition has the bytes of the page a new composition makes.
#include "Fixture.h"

#include <QPainter>

#include <cstring>
#include <vector>

namespace vellora::composition::testing {
namespace {

std::vector<uint8_t> Bytes(const image::cDIBSection& image) {
    const uint8_t* p = image.DIBSectionBitsPtr();
    if (!p) return {};
    return {p, p + static_cast<std::size_t>(image.BytesPerScanLine()) * image.Height()};
}

// A picture with detail everywhere: the nearest-neighbour pastes and fades would show any
// pixel taken from the wrong place.
void Gradient(QImage& p) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x * y) & 255));
}

// An oval with a hole, black around it.
void Shape(QImage& p) {
    p.fill(Qt::black);
    QPainter painter(&p);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(2, 2, p.width() - 4, p.height() - 4));
    painter.setBrush(Qt::black);
    painter.drawEllipse(
        QRectF(p.width() / 3.0, p.height() / 3.0, p.width() / 5.0, p.height() / 4.0));
}

class ReuseTest : public CompositionTest {
protected:
    // The month-0 page of `views` and of a composition that has seen nothing before.
    void ExpectSameAsNew(const char* step) {
        SCOPED_TRACE(step);
        // Composing writes the record (time stamps; a failed picture resets its view): the new
        // composition starts from the record as it was.
        calendar.PreViewDateIndex = 0;
        document::CalendarRecord copy = calendar;
        ComposeLikeLayout(0);
        MakeViews fresh{copy};
        fresh.SetHighQuality(views.GetHighQuality());
        ComposeMonth(fresh, 0);
        ASSERT_EQ(views.PageImage().Width(), fresh.PageImage().Width());
        ASSERT_EQ(views.PageImage().Height(), fresh.PageImage().Height());
        EXPECT_FALSE(Bytes(views.PageImage()).empty());
        EXPECT_TRUE(Bytes(views.PageImage()) == Bytes(fresh.PageImage()));
        EXPECT_TRUE(Bytes(views.ViewImage()) == Bytes(fresh.ViewImage()));
    }
};

TEST_F(ReuseTest, EveryChangeShowsAndNothingElseDoes) {
    const QString photo = WritePicture("photo.png", 803, 601, Qt::black, Gradient);
    const QString tall = WritePicture("tall.png", 451, 799, Qt::black, Gradient);
    const QString oval = WritePicture("oval.png", 41, 31, Qt::black, Shape);
    const QString wide = WritePicture("wide.png", 90, 20, Qt::black, Shape);
    const QString art = WritePicture("art.png", 61, 43, Qt::black, Gradient);
    const QString bigArt = WritePicture("big-art.png", 900, 1300, Qt::black, Gradient);
    const QString strip = WritePicture("strip.png", 400, 7, Qt::black, Gradient);

    document::PageSettings& s = calendar.Settings[0];
    document::PageEffects& e = calendar.Effects[0];
    calendar.SourceFile[0] = photo;
    calendar.MaskFile[0] = oval;
    calendar.BackArtFile[0] = art;
    s.BackArtBrightness = 60;
    s.DoColourOutline = true;
    s.OutlineColour = 0x3060C0;
    s.OutlineBrushSize = 40;
    s.OutlineFluffiness = 10;
    e.DoScaleFrame = true;
    e.DropShadowLight = true;
    ExpectSameAsNew("first page");
    ExpectSameAsNew("the same page again");

    s.DoColourOutline = false;
    ExpectSameAsNew("grey outline");
    s.DoColourOutline = true;
    e.DoScaleFrame = false;
    e.DropShadowLight = false;
    e.DropShadowHard = true;
    ExpectSameAsNew("coloured outline, hard shadow, no frame");
    e.DoScaleFrame = true;
    ExpectSameAsNew("frame again");
    e.DropShadowHard = false;
    ExpectSameAsNew("no shadow");

    for (const int b : {128, 0, 1, 255, 254, 60}) {
        s.BackArtBrightness = b;
        ExpectSameAsNew(qPrintable(QStringLiteral("brightness %1").arg(b)));
    }
    calendar.BackArtFile[0] = bigArt; // the preview page shrinks it: faded after
    ExpectSameAsNew("art larger than the page");
    calendar.BackArtFile[0] = strip; // wider, lower: stretched one way, shrunk the other
    ExpectSameAsNew("art strip");
    calendar.BackArtFile[0] = QString();
    ExpectSameAsNew("no art");
    calendar.BackArtFile[0] = PathOf("missing-art.png");
    ExpectSameAsNew("missing art");
    calendar.BackArtFile[0] = art;
    ExpectSameAsNew("art again");
    // The same name, other pixels, a new time stamp.
    WritePicture("art.png", 61, 43, Qt::darkCyan);
    SetModified(art, QDateTime::currentDateTime().addSecs(30));
    ExpectSameAsNew("art file changed");

    s.OutlineBrushSize = 60;
    ExpectSameAsNew("larger brush");
    s.OutlineFluffiness = 50;
    ExpectSameAsNew("fluffier brush");
    calendar.MaskFile[0] = wide;
    ExpectSameAsNew("other mask");
    WritePicture("wide.png", 90, 20, Qt::black, [](QImage& p) {
        Shape(p);
        p.setPixel(45, 10, qRgb(255, 255, 255));
    });
    SetModified(wide, QDateTime::currentDateTime().addSecs(60));
    ExpectSameAsNew("mask file changed");
    calendar.MaskFile[0] = QString();
    ExpectSameAsNew("no mask");
    ExpectSameAsNew("still no mask");
    calendar.MaskFile[0] = PathOf("missing-mask.png");
    ExpectSameAsNew("missing mask");
    calendar.MaskFile[0] = oval;
    ExpectSameAsNew("mask again");

    calendar.SourceFile[0] = tall;
    ExpectSameAsNew("other picture size");
    calendar.Rotation[0] = 1;
    ExpectSameAsNew("quarter turn");
    calendar.Rotation[0] = 2;
    calendar.ViewWindow[0] = {0.1f, 0.2f, 0.7f, 0.9f};
    ExpectSameAsNew("half turn, cropped");
    s.OverZoom = 5;
    ExpectSameAsNew("over-zoom");
    calendar.SourceFile[0] = PathOf("missing-photo.png");
    ExpectSameAsNew("missing picture");
    calendar.SourceFile[0] = photo;
    s.OverZoom = 0;
    ExpectSameAsNew("picture again");

    views.SetHighQuality(true);
    ExpectSameAsNew("printing quality");
    // Printed pages keep the mask layers past the release for the page after.
    views.ReleasePrintImages();
    ExpectSameAsNew("the next printed page");
    e.DoScaleFrame = false;
    e.DropShadowHard = true;
    views.ReleasePrintImages();
    ExpectSameAsNew("the next printed page, hard shadow, no frame");
    calendar.MaskFile[0] = wide;
    views.ReleasePrintImages();
    ExpectSameAsNew("the next printed page, another mask");
    calendar.MaskFile[0] = oval;
    s.OutlineBrushSize = 30;
    views.ReleasePrintImages();
    ExpectSameAsNew("the next printed page, another brush");
    views.ReleasePrintImages();
    views.SetHighQuality(false);
    ExpectSameAsNew("after a print");
    views.ReleasePrintImages();
    ExpectSameAsNew("released again");
}

TEST_F(ReuseTest, TheBrushDrawnOverChangesTheOutline) {
    // The outline follows the brush's pixels, whoever drew them.
    calendar.SourceFile[0] = WritePicture("photo.png", 400, 300, Qt::black, Gradient);
    calendar.MaskFile[0] = WritePicture("oval.png", 41, 31, Qt::black, Shape);
    calendar.Settings[0].DoColourOutline = true;
    calendar.Settings[0].OutlineColour = 0x0000FF;
    calendar.Settings[0].OutlineBrushSize = 40;
    ComposeLikeLayout(0);
    const std::vector<uint8_t> before = Bytes(views.PageImage());
    platform::PictureBox& brush = views.Form().BrushPic;
    for (int y = 0; y < brush.PixelHeight(); ++y)
        for (int x = 0; x < brush.PixelWidth(); ++x)
            brush.PSet(x * 15, y * 15, 0xFFFFFF);
    ComposeLikeLayout(0);
    EXPECT_FALSE(Bytes(views.PageImage()) == before);
}

TEST_F(ReuseTest, TheEditedMonthsMaskDecidesForEveryMonth) {
    // The mask follows PreViewDateIndex; twelve months in a row with masks, brushes and sizes
    // changing in between.
    const QString photos[] = {WritePicture("a.png", 401, 300, Qt::black, Gradient),
                              WritePicture("b.png", 300, 401, Qt::black, Gradient)};
    const QString masks[] = {WritePicture("m1.png", 41, 31, Qt::black, Shape),
                             WritePicture("m2.png", 20, 40, Qt::black, Shape), QString()};
    for (int m = 0; m < 12; ++m) {
        calendar.SourceFile[m] = photos[(m / 3) % 2];
        calendar.MaskFile[m] = masks[m % 3 == 2 ? 2 : (m / 4) % 2];
        calendar.Rotation[m] = m % 4 == 3 ? 1 : 0;
        calendar.Settings[m].DoColourOutline = m % 2 == 0;
        calendar.Settings[m].OutlineBrushSize = m < 6 ? 30 : 50;
        calendar.Settings[m].BackArtBrightness = m * 20;
        calendar.Effects[m].DoScaleFrame = m % 3 != 1;
        calendar.Effects[m].DropShadowHard = m % 2 == 1;
    }
    for (int m = 0; m < 12; ++m) {
        SCOPED_TRACE(m);
        calendar.PreViewDateIndex = m;
        document::CalendarRecord copy = calendar;
        ComposeLikeLayout(m);
        MakeViews fresh{copy};
        ComposeMonth(fresh, m);
        EXPECT_TRUE(Bytes(views.PageImage()) == Bytes(fresh.PageImage()));
    }
}

} // namespace
} // namespace vellora::composition::testing

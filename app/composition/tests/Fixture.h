// A calendar record, a composition working on it, a recording dialog service and a folder for
// fixture pictures.
#pragma once

#include "app/composition/ComposeMonth.h"
#include "app/composition/MakeViews.h"
#include "platform/Colour.h"
#include "platform/PixelBuffer.h"
#include "platform/testing/RecordingDialogs.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace vellora::composition::testing {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Pixel (x, y) counted from the picture's top-left.
inline Rgb PixelAt(const image::cDIBSection& image, int x, int y) {
    const uint8_t* p =
        image.DIBSectionBitsPtr() + platform::DibPixelOffset(x, y, image.Width(), image.Height());
    return {p[2], p[1], p[0]};
}

// True when every pixel has the colour.
inline bool AllPixels(const image::cDIBSection& image, Rgb colour) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (!(PixelAt(image, x, y) == colour)) return false;
    return image.Width() > 0 && image.Height() > 0;
}

class CompositionTest : public ::testing::Test {
protected:
    document::CalendarRecord calendar;
    MakeViews views{calendar};
    platform::testing::ScopedRecorder dialogs;
    QTemporaryDir dir;

    CompositionTest() {
        document::NewDocument(calendar, 2005);
        for (document::ViewRect& v : calendar.ViewWindow)
            v = {0, 0, 1, 1};
    }

    QString PathOf(const QString& name) const { return dir.filePath(name); }

    // A picture file of one colour, or drawn by paint.
    QString WritePicture(const QString& name, int w, int h, QColor colour,
                         const std::function<void(QImage&)>& paint = {}) {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(colour);
        if (paint) paint(picture);
        const QString path = PathOf(name);
        EXPECT_TRUE(picture.save(path, nullptr, 95));
        return path;
    }

    static void SetModified(const QString& path, const QDateTime& when) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    // What the page layout does for month m.
    void ComposeLikeLayout(int m) {
        calendar.PreViewDateIndex = m;
        ComposeMonth(views, m);
    }
};

} // namespace vellora::composition::testing

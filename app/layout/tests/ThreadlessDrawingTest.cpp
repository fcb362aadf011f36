// Pages drawn while no thread can be started, as when address space runs short: drawing must
// finish on the calling thread instead of waiting for workers that never run.
#include "app/layout/PaginatedDevice.h"

#include <QBuffer>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <pthread.h>

namespace {
std::atomic<bool> threadsFail{false};
}

// Every thread the process starts comes through here; when told to, creation fails as it does
// when a new thread's stack cannot be mapped.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (threadsFail) return EAGAIN;
    return real(thread, attr, start, arg);
}

namespace vellora::layout {
namespace {

struct NoThreads {
    NoThreads() { threadsFail = true; }
    ~NoThreads() { threadsFail = false; }
};

QImage Stripes(int w, int h) {
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, x < w / 2 ? qRgb(250, 0, 0) : qRgb(0, 0, 250));
    return picture;
}

TEST(ThreadlessDrawing, PicturesAreScaledOntoAnImagePage) {
    QImage page = PaginatedDevice::NewPageImage(150);
    const QImage picture = Stripes(3000, 2000);
    NoThreads noThreads;
    PaginatedDevice device(page);
    device.PaintPicture(picture, 1440, 1440, 1440 * 6, 1440 * 4); // 900 x 600 dots
    ASSERT_TRUE(device.EndPage());
    EXPECT_FALSE(device.OutOfMemory());
    EXPECT_EQ(page.pixel(150 + 10, 150 + 300), qRgb(250, 0, 0));
    EXPECT_EQ(page.pixel(150 + 890, 150 + 300), qRgb(0, 0, 250));
    EXPECT_EQ(page.pixel(150 + 900 + 5, 150 + 300), qRgb(255, 255, 255));
    // The middle column averages both halves.
    EXPECT_EQ(qRed(page.pixel(150 + 449, 150 + 300)), 250);
    EXPECT_EQ(qBlue(page.pixel(150 + 450, 150 + 300)), 250);
}

TEST(ThreadlessDrawing, PicturesAreShrunkForAPdf) {
    // Overlapped drawing asks for a thread of its own: without one it draws on the caller's.
    for (const bool overlap : {false, true}) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setResolution(300);
        const QImage picture = Stripes(4000, 3000);
        {
            NoThreads noThreads;
            PaginatedDevice device(writer, 100, overlap);
            device.SetPortraitA4();
            device.PaintPicture(picture, 0, 0, 1440 * 4, 1440 * 3);
            ASSERT_TRUE(device.EndPage());
            EXPECT_TRUE(device.Finish());
        }
        EXPECT_TRUE(pdf.data().startsWith("%PDF-"));
    }
}

} // namespace
} // namespace vellora::layout

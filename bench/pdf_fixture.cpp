// Writes a twelve-month project for timing exports: one made-up photo per month (its size in
// megapixels is the second argument, 12 by default), an oval mask, background art and effects
// on, and the file calendar.vel that names them. The photos are a smooth plasma, or with a
// third argument "photo" they carry the fine detail of camera photos, which decode about three
// times slower.
#include "app/document/CalendarRecord.h"
#include "app/document/OleDate.h"
#include "app/document/ProjectFile.h"
#include "bench/BenchPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

using namespace vellora;

int main(int argc, char** argv) {
    const bool photoLike = argc == 4 && std::strcmp(argv[3], "photo") == 0;
    if (argc < 2 || argc > 4 || (argc == 4 && !photoLike)) {
        std::fprintf(stderr, "usage: %s FOLDER [MEGAPIXELS [photo]]\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const double megapixels = argc >= 3 ? std::atof(argv[2]) : 12.0;
    if (!(megapixels > 0 && megapixels <= 100) || !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "bad folder or size\n");
        return 2;
    }
    // Photos in 4:3, as most cameras take them.
    const int h = static_cast<int>(std::lround(std::sqrt(megapixels * 1e6 * 3 / 4)));
    const int w = h * 4 / 3;

    document::CalendarRecord calendar;
    document::NewDocument(calendar, 2027);
    try {
        const QString mask = folder.filePath("oval.jpg");
        const QString art = folder.filePath("art.jpg");
        bench::WriteMask(mask, 800, 600);
        bench::WriteJpeg(art, 1600, 2260, 99);
        for (int month = 0; month < 12; ++month) {
            const QString photo = folder.filePath(QString::asprintf("month%02d.jpg", month + 1));
            const auto seed = static_cast<uint32_t>(month + 1);
            if (photoLike)
                bench::WritePhotoJpeg(photo, w, h, seed);
            else
                bench::WriteJpeg(photo, w, h, seed);
            calendar.SourceFile[month] = photo;
            calendar.SourceFileDate[month] = document::FileModificationDate(photo).value_or(0);
            calendar.Rotation[month] = month % 4 == 3 ? 1 : 0;
            calendar.ViewWindow[month] = {0.05f, 0.05f, 0.95f, 0.95f};
            auto& settings = calendar.Settings[month];
            settings.OutlineColour = 0x2060C0;
            settings.DoColourOutline = true;
            settings.OutlineBrushSize = 20;
            settings.OutlineFluffiness = 0.5f;
            settings.BackArtBrightness = 60;
            settings.OverZoom = month % 2 == 0 ? 0.05f : 0;
            calendar.Effects[month].DropShadowLight = month % 3 == 0;
            calendar.Effects[month].DropShadowHard = month % 3 == 1;
            calendar.Effects[month].DoScaleFrame = month % 2 == 1;
            calendar.MaskFile[month] = mask;
            calendar.MaskFileDate[month] = document::FileModificationDate(mask).value_or(0);
            calendar.BackArtFile[month] = art;
            calendar.BackArtFileDate[month] = document::FileModificationDate(art).value_or(0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QString error;
    const QString project = folder.filePath("calendar.vel");
    if (!document::WriteProjectFile(project, calendar, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s: 12 photos of %d x %d\n", qPrintable(project), w, h);
    return 0;
}

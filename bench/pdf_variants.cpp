// Writes two twelve-month projects (DIR/a.vel, DIR/b.vel) whose months between them take the
// composition through its cases: every rotation, over-zoom 0 and above, full and cropped view
// windows, coloured outline on and off, light, hard and no shadow, scale frame on and off,
// brightness 0 to 255, no mask, no art, a missing picture, pictures of odd and tiny sizes in
// both orientations, and art that the page enlarges, shrinks or both. For comparing the PDFs
// of two builds of vellora-cli.
#include "app/document/CalendarRecord.h"
#include "app/document/OleDate.h"
#include "app/document/ProjectFile.h"
#include "bench/BenchPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <exception>
#include <vector>

using namespace vellora;

namespace {

struct Photo {
    int w, h;
};

struct MonthCase {
    Photo photo; // {0, 0}: a picture file that does not exist
    int rotation;
    document::ViewRect view;
    float overZoom;
    bool colourOutline;
    bool light, hard, frame;
    int brightness;
    int mask; // 0 none, 1 oval, 2 small odd oval
    int art;  // 0 none, 1 taller than A4, 2 small, 3 a wide strip
};

// Three view windows shared by both tables, each given as four fractions between 0 and 1.
constexpr document::ViewRect Full{0, 0, 1, 1};
constexpr document::ViewRect Crop{0.1f, 0.2f, 0.7f, 0.9f};
constexpr document::ViewRect Sliver{0.33f, 0.05f, 0.41f, 0.95f};

// Exactly twelve entries, one per month from index 0; WriteProject reads cases[0] to cases[11]
// with no size check, so each table must keep twelve.
const std::vector<MonthCase> ProjectA = {
    {{1201, 899}, 0, Full, 0, true, false, false, false, 0, 1, 1},
    {{1201, 899}, 1, Crop, 5, false, true, false, true, 60, 1, 1},
    {{899, 1201}, 2, Full, 0, true, false, true, true, 255, 1, 2},
    {{899, 1201}, 3, Crop, 0, true, true, true, false, 128, 0, 2},
    {{2000, 1500}, 0, Crop, 0, false, false, false, true, 60, 1, 0},
    {{0, 0}, 0, Full, 0, true, true, false, true, 60, 1, 1},
    {{1, 480}, 1, Full, 0, true, false, true, false, 254, 1, 1},
    {{641, 3}, 0, Full, 0, true, true, false, true, 1, 2, 3},
    {{3001, 2001}, 0, Full, 10, true, false, true, true, 1, 2, 3},
    {{3001, 2001}, 2, Sliver, 0, false, false, true, false, 60, 2, 3},
    {{1201, 899}, 0, Full, 0, true, true, false, true, 60, 1, 1},
    {{500, 500}, 1, Crop, 0, false, false, false, true, 0, 1, 1},
};

// Months 5 to 8 repeat 1599 x 1201 with Crop, brightness 128 and the strip art, changing only the
// rotation from 0 to 3, so those four pages differ by rotation alone.
const std::vector<MonthCase> ProjectB = {
    {{1201, 899}, 3, Full, 0, true, false, false, true, 60, 1, 1},
    {{1201, 899}, 3, Full, 0, true, false, false, true, 60, 1, 1},
    {{777, 333}, 2, Crop, 0, false, true, false, false, 0, 0, 0},
    {{333, 777}, 1, Sliver, 3, true, false, true, true, 255, 2, 2},
    {{2, 2}, 0, Full, 0, true, true, true, true, 60, 1, 1},
    {{1599, 1201}, 0, Crop, 0, true, false, false, false, 128, 1, 3},
    {{1599, 1201}, 1, Crop, 0, true, false, false, false, 128, 1, 3},
    {{1599, 1201}, 2, Crop, 0, true, false, false, false, 128, 1, 3},
    {{1599, 1201}, 3, Crop, 0, true, false, false, false, 128, 1, 3},
    {{0, 0}, 2, Crop, 5, false, false, true, true, 0, 0, 0},
    {{2400, 1800}, 0, Full, 0, false, true, false, true, 254, 1, 2},
    {{1800, 2400}, 0, Full, 0, true, false, true, true, 60, 1, 1},
};

// Generated photos are named by size and written only when absent, so a size used in several
// months or in both projects shares one file and one write. The seed is w + h, e.g. 2100 for 1201
// x 899.
QString PhotoFile(const QDir& folder, Photo p) {
    // A zero width selects missing.jpg whatever the height, and nothing is written for it.
    if (p.w == 0) return folder.filePath("missing.jpg");
    const QString path = folder.filePath(QString::asprintf("photo%dx%d.jpg", p.w, p.h));
    if (!QFileInfo::exists(path))
        bench::WriteJpeg(path, p.w, p.h, static_cast<uint32_t>(p.w + p.h));
    return path;
}

// Starts from a new 2027 calendar and fills all twelve months from cases. It writes the project to
// folder/name, then prints that path on success or the error on failure.
bool WriteProject(const QDir& folder, const QString& name, const std::vector<MonthCase>& cases) {
    document::CalendarRecord calendar;
    document::NewDocument(calendar, 2027);
    // Index 0 of masks and arts is an empty string, meaning no file. MonthCase::mask must stay
    // within 0 to 2 and art within 0 to 3, or the lookups below run off these arrays.
    const QString masks[] = {QString(), folder.filePath("oval.jpg"), folder.filePath("small.jpg")};
    const QString arts[] = {QString(), folder.filePath("art.jpg"), folder.filePath("art-small.jpg"),
                            folder.filePath("art-strip.jpg")};
    // Empty paths get date 0. Otherwise the file's modification date is used, or 0 when that date
    // has no value, as can happen for missing.jpg.
    const auto stamp = [](const QString& f) {
        return f.isEmpty() ? 0.0 : document::FileModificationDate(f).value_or(0);
    };
    for (int month = 0; month < 12; ++month) {
        const MonthCase& c = cases[static_cast<std::size_t>(month)];
        const QString photo = PhotoFile(folder, c.photo);
        calendar.SourceFile[month] = photo;
        calendar.SourceFileDate[month] = stamp(photo);
        calendar.Rotation[month] = c.rotation;
        calendar.ViewWindow[month] = c.view;
        auto& settings = calendar.Settings[month];
        // These derive from the month so every month differs even where two cases match. Month 11
        // gives colour 0x2060C0 + 0x0B1621 = 0x2B76E1, with no byte carrying into the next, brush
        // size 43 and fluffiness 5.5.
        settings.OutlineColour = 0x2060C0 + 0x010203 * month;
        settings.DoColourOutline = c.colourOutline;
        settings.OutlineBrushSize = 10 + 3 * month;
        settings.OutlineFluffiness = 0.5f * month;
        settings.BackArtBrightness = c.brightness;
        settings.OverZoom = c.overZoom;
        calendar.Effects[month].DropShadowLight = c.light;
        calendar.Effects[month].DropShadowHard = c.hard;
        calendar.Effects[month].DoScaleFrame = c.frame;
        calendar.MaskFile[month] = masks[c.mask];
        calendar.MaskFileDate[month] = stamp(masks[c.mask]);
        calendar.BackArtFile[month] = arts[c.art];
        calendar.BackArtFileDate[month] = stamp(arts[c.art]);
    }
    QString error;
    // On failure the error goes to stderr and nothing goes to stdout, so stdout lists only
    // projects that were written.
    if (!document::WriteProjectFile(folder.filePath(name), calendar, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    std::printf("%s\n", qPrintable(folder.filePath(name)));
    return true;
}

} // namespace

// Exits with 2 for a wrong argument count or a folder that cannot be made, 1 for a failed fixture
// or project, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "bad folder\n");
        return 2;
    }
    try {
        // The mask and art fixtures are written before either project, because WriteProject
        // records their modification dates as it fills the months.
        bench::WriteMask(folder.filePath("oval.jpg"), 800, 600);
        bench::WriteMask(folder.filePath("small.jpg"), 333, 221);
        bench::WriteJpeg(folder.filePath("art.jpg"), 1600, 2260, 99);
        bench::WriteJpeg(folder.filePath("art-small.jpg"), 101, 67, 98);
        bench::WriteJpeg(folder.filePath("art-strip.jpg"), 3000, 300, 97);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // a.vel is written first; if it fails, && skips b.vel entirely.
    return WriteProject(folder, "a.vel", ProjectA) && WriteProject(folder, "b.vel", ProjectB) ? 0
                                                                                              : 1;
}

// Writes valid project files as the fuzz target's starting corpus.
#include "app/document/ProjectFormat.h"
#include "app/document/tests/SampleRecords.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace vellora::document;

// Exits 2 unless exactly one folder argument is given, 1 on a failed write and 0 once all three
// seeds are written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());

    // A record with the first month's preview, thumbnail and source path filled, so the corpus
    // holds picture data as well as the two sample records.
    CalendarRecord withPreviews = vellora::testing::EmptyRecord(2037);
    withPreviews.MonthPreview[0] = vellora::testing::MakePicture(3, 2, 5);
    withPreviews.MonthThumb[0] = vellora::testing::MakePicture(1, 1, 9);
    withPreviews.SourceFile[0] = QStringLiteral("/pics/jan.jpg");

    const std::pair<const char*, CalendarRecord> seeds[] = {
        {"empty.vel", vellora::testing::EmptyRecord()},
        {"rich.vel", vellora::testing::RichRecord()},
        {"previews.vel", withPreviews},
    };
    for (const auto& [name, record] : seeds) {
        QString error;
        const std::optional<QByteArray> bytes = EncodeProject(record, error);
        QFile file(folder.filePath(QString::fromLatin1(name)));
        // The first refused encoding, unopenable file or short write stops the run with 1, leaving
        // earlier files in place.
        if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}

// Writes valid library files as the library fuzz target's starting corpus.
#include "app/properties/ArtLibrary.h"
#include "app/properties/tests/SampleLibraries.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace vellora::properties;

// Exits 2 on a wrong argument count, 1 on a failed write and 0 once all four seeds are written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());

    ArtLibrary full = EmptyArtLibrary();
    // Fills every slot from 1 to MaxArtSlot so one seed sits at the slot bound; for i = 5 the
    // first two arguments are 5 % 4 + 1 = 2 and 5 % 3 + 1 = 3.
    for (int i = 1; i <= MaxArtSlot; ++i) {
        full.Slots.push_back(
            vellora::testing::MakeSlot(i % 4 + 1, i % 3 + 1, static_cast<unsigned>(i),
                                       QStringLiteral("/art/slot%1.jpg").arg(i), 40000.0 + i));
    }

    const std::pair<const char*, ArtLibrary> seeds[] = {
        {"empty.bin", EmptyArtLibrary()},
        {"rich.bin", vellora::testing::RichLibrary()},
        {"full.bin", full},
        {"none.bin", ArtLibrary{}},
    };
    for (const auto& [name, library] : seeds) {
        QString error;
        const std::optional<QByteArray> bytes = EncodeArtLibrary(library, error);
        QFile file(folder.filePath(QString::fromLatin1(name)));
        // The first refused encoding, unopenable file or short write stops the run with 1, leaving
        // the seeds already written in place.
        if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}

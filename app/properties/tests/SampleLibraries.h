// Art libraries for tests and for the fuzz target's seed files.
#pragma once

#include "app/document/tests/SampleRecords.h"
#include "app/properties/ArtLibrary.h"

namespace vellora::testing {

inline properties::ArtSlot MakeSlot(int width, int height, unsigned seed, const QString& name,
                                    document::OleDate date) {
    properties::ArtSlot slot;
    static_cast<document::PictureData&>(slot) = MakePicture(width, height, seed);
    slot.FileName = name;
    slot.FileDate = date;
    return slot;
}

// Every kind of slot: the unused slot 0, thumbnails, a name with non-ASCII letters, a name
// from another system, a named slot without a thumbnail, a pixel array without the valid flag.
inline properties::ArtLibrary RichLibrary() {
    properties::ArtLibrary library = properties::EmptyArtLibrary();
    library.Slots.push_back(
        MakeSlot(3, 2, 5, QStringLiteral("/home/user/Bilder/Gr\u00fcn.jpg"), 45000.25));
    library.Slots.push_back(MakeSlot(1, 1, 9, QStringLiteral("C:\\Art\\sky.bmp"), -3.5));
    properties::ArtSlot named;
    named.FileName = QStringLiteral("/pics/only-a-name.jpg");
    named.FileDate = 38353.0;
    library.Slots.push_back(named);
    library.Slots.push_back({}); // unused slot within the library
    properties::ArtSlot notValid = MakeSlot(2, 2, 1, {}, 0);
    notValid.Valid = false;
    library.Slots.push_back(notValid);
    return library;
}

} // namespace vellora::testing

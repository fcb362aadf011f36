// The background-art and mask libraries: numbered slots, each remembering a picture file, the
// file's modification time when it was last read and a small thumbnail of it, kept in a library
// file so the pickers show the thumbnails without opening the pictures again.
#pragma once

#include "app/document/CalendarRecord.h"
#include "app/document/OleDate.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace vellora::properties {

// One slot: the thumbnail (the stored-picture fields, so PictureFromDib / PictureToDib work on
// a slot), then the picture file and its time. An unused slot has no pixels and no name.
struct ArtSlot : document::PictureData {
    QString FileName;
    document::OleDate FileDate = 0;

    bool operator==(const ArtSlot&) const = default;
};

// The pickers offer slots 1 to this; slot 0 is never used.
inline constexpr int MaxArtSlot = 16;

struct ArtLibrary {
    std::vector<ArtSlot> Slots;

    // The index of the last slot; -1 for no slots at all.
    int UpperBound() const { return static_cast<int>(Slots.size()) - 1; }

    bool operator==(const ArtLibrary&) const = default;
};

// A library holding only the unused slot 0: what a missing library file starts as.
ArtLibrary EmptyArtLibrary();

// The library file's bytes: the slot array as a dynamic array of one dimension (slot 0 first),
// each slot its width, height, pixel array, valid flag, file name and file time, little-endian
// with no padding. Nothing (with the reason in `error`) when a slot cannot be stored, such as a
// name longer than 65535 bytes.
std::optional<QByteArray> EncodeArtLibrary(const ArtLibrary& library, QString& error);

// The library, or nothing (with the reason in `error`) when the bytes are not exactly one
// library: truncated, trailing bytes, more slots than the pickers offer, impossible counts or
// pictures that do not fit their pixel arrays. Counts are checked against the bytes that remain
// before anything is allocated.
std::optional<ArtLibrary> DecodeArtLibrary(QByteArrayView bytes, QString& error);

// A copy of the library slot by slot with every file time zero, so that the next verify reads
// every picture again.
ArtLibrary ConvertLibrary(const ArtLibrary& library);

} // namespace vellora::properties

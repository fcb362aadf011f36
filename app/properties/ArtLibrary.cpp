/*
 * Converts an ArtLibrary to and from the bytes of its library file, and makes the empty and
 * time-cleared copies the store writes. Encoding writes a dimension count (0 for no slots, else
 * 1), the slot count and a zero lower bound, then each slot's picture fields, file name and file
 * time. Decoding reads the same fields in the same order and refuses anything else. Both report
 * failure the same way: they catch the error thrown by the byte writer or reader and return
 * nothing, with the error's description in `error`.
 */
#include "app/properties/ArtLibrary.h"

#include "app/document/ByteReader.h"
#include "app/document/ByteWriter.h"
#include "app/document/RecordFields.h"

#include <cstdint>

namespace vellora::properties {
namespace {

using document::ByteReader;
using document::ByteWriter;
using document::Member;

// The smallest slot record: width, height, an empty pixel array, the flag, an empty name and
// the time.
constexpr qsizetype MinSlotBytes = 4 + 4 + 2 + 2 + 2 + 8;

} // namespace

ArtLibrary EmptyArtLibrary() {
    // A single default-constructed slot, slot 0, which the pickers never show, so slot 1 can be
    // added next to it.
    return ArtLibrary{std::vector<ArtSlot>(1)};
}

std::optional<QByteArray> EncodeArtLibrary(const ArtLibrary& library, QString& error) {
    QByteArray out;
    ByteWriter w(out);
    try {
        // No slots at all is written as a zero dimension count with no bounds after it; the
        // decoder reads that back as an empty library, which Load then replaces with
        // EmptyArtLibrary.
        if (library.Slots.empty()) {
            w.UInt16(0);
            return out;
        }
        w.UInt16(1);
        w.Int32(static_cast<std::int32_t>(library.Slots.size()));
        // The lower bound; the decoder accepts only zero.
        w.Int32(0);
        for (std::size_t i = 0; i < library.Slots.size(); ++i) {
            const ArtSlot& slot = library.Slots[i];
            // The member label carries the slot index, so an encode error names the slot it came
            // from.
            const Member m{"Slots", static_cast<int>(i)};
            document::WritePicture(w, slot, m);
            document::WriteText(w, slot.FileName, {m.name, m.month, "FileName"});
            w.Double(slot.FileDate);
        }
    } catch (const document::EncodeError& e) {
        error = e.description;
        return std::nullopt;
    }
    return out;
}

std::optional<ArtLibrary> DecodeArtLibrary(QByteArrayView bytes, QString& error) {
    ByteReader r(bytes);
    ArtLibrary library;
    try {
        const Member array{"Slots"};
        const std::uint16_t dimensions = r.UInt16(array);
        // A count above one is refused; zero skips the bounds entirely and gives an empty library,
        // provided no bytes follow.
        if (dimensions > 1) {
            r.Fail(
                array,
                QStringLiteral("an array of %1 dimensions; the slots have one.").arg(dimensions));
        }
        if (dimensions == 1) {
            const std::int32_t count = r.Int32(array);
            const std::int32_t lowerBound = r.Int32(array);
            // The count covers slot 0 plus the picker's slots, so 1 to 17 is accepted and 18 fails
            // here.
            if (count <= 0 || count > MaxArtSlot + 1) {
                r.Fail(array, QStringLiteral("%1 slots; a library holds 1 to %2.")
                                  .arg(count)
                                  .arg(MaxArtSlot + 1));
            }
            if (lowerBound != 0) {
                r.Fail(array, QStringLiteral("a lower bound of %1.").arg(lowerBound));
            }
            // Dividing the remaining bytes instead of multiplying the count keeps a huge count
            // from overflowing and rejects it before resize allocates; for example, 10 slots with
            // 200 bytes left fail, since 200 / 22 is 9.
            if (count > r.Remaining() / MinSlotBytes) {
                r.Fail(array, QStringLiteral("%1 slots need at least %2 bytes but only %3 remain.")
                                  .arg(count)
                                  .arg(count * MinSlotBytes)
                                  .arg(r.Remaining()));
            }
            library.Slots.resize(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                ArtSlot& slot = library.Slots[static_cast<std::size_t>(i)];
                const Member m{"Slots", i};
                // Only the PictureData base of the slot is assigned; the name and time follow in
                // encoder order.
                static_cast<document::PictureData&>(slot) = document::ReadPicture(r, m);
                slot.FileName = document::ReadText(r, {m.name, m.month, "FileName"});
                slot.FileDate = r.Double({m.name, m.month, "FileDate"});
            }
        }
        // Trailing bytes are an error, so the input must be exactly one library and nothing more.
        if (r.Remaining() != 0) {
            throw document::FormatError{
                QStringLiteral("Damaged file: %1 unexpected bytes follow the last slot at byte "
                               "%2.")
                    .arg(r.Remaining())
                    .arg(r.Offset())};
        }
    } catch (const document::FormatError& e) {
        error = e.description;
        return std::nullopt;
    }
    return library;
}

ArtLibrary ConvertLibrary(const ArtLibrary& library) {
    ArtLibrary copy;
    // Resizing default-constructs every slot with FileDate zero, and only the picture part and
    // name are copied over, so the next verify compares every named slot against a zero time.
    copy.Slots.resize(library.Slots.size());
    for (std::size_t i = 0; i < library.Slots.size(); ++i) {
        static_cast<document::PictureData&>(copy.Slots[i]) = library.Slots[i];
        copy.Slots[i].FileName = library.Slots[i].FileName;
        // FileDate stays zero.
    }
    return copy;
}

} // namespace vellora::properties

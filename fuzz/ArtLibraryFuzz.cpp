// The art-library reader on arbitrary bytes: it must never crash, read out of bounds or
// allocate more than the input can back, every refusal must say why, and whatever it accepts
// must write back to bytes that read back to the same bytes.
#include "app/properties/ArtLibrary.h"

#include <cstdint>
#include <cstdlib>

using namespace vellora::properties;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString error;
    const std::optional<ArtLibrary> library =
        DecodeArtLibrary(QByteArrayView(data, static_cast<qsizetype>(size)), error);
    if (!library) {
        if (error.isEmpty()) std::abort();
        return 0;
    }
    if (library->UpperBound() > MaxArtSlot) std::abort();
    // Names that are not UTF-8 come back with replacement characters and may then outgrow
    // what the format holds, which the writer refuses.
    const std::optional<QByteArray> bytes = EncodeArtLibrary(*library, error);
    if (!bytes) return 0;
    const std::optional<ArtLibrary> again = DecodeArtLibrary(*bytes, error);
    if (!again) std::abort();
    const std::optional<QByteArray> bytesAgain = EncodeArtLibrary(*again, error);
    if (!bytesAgain || *bytesAgain != *bytes) std::abort();
    return 0;
}

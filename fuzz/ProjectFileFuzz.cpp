// The project-file reader on arbitrary bytes: it must never crash, read out of bounds or
// allocate more than the input can back, and whatever it accepts must write back to a file
// that reads back to the same bytes (records hold NaNs, so bytes are compared, not values).
#include "app/document/ProjectFormat.h"

#include <cstdint>
#include <cstdlib>

using namespace vellora::document;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString error;
    const std::optional<CalendarRecord> record =
        DecodeProject(QByteArrayView(data, static_cast<qsizetype>(size)), error);
    if (!record) {
        if (error.isEmpty()) std::abort(); // every refusal says why
        return 0;
    }
    // Texts that are not UTF-8 are read with replacement characters; one may then grow past
    // what the format can hold, which the writer refuses.
    const std::optional<QByteArray> bytes = EncodeProject(*record, error);
    if (!bytes) return 0;
    const std::optional<CalendarRecord> again = DecodeProject(*bytes, error);
    if (!again) std::abort();
    const std::optional<QByteArray> bytesAgain = EncodeProject(*again, error);
    if (!bytesAgain || *bytesAgain != *bytes) std::abort();
    return 0;
}

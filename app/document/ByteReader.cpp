/*
 * Reads fixed-size little-endian values from a byte buffer at a moving offset, and each read names
 * the record member it serves. Take is the one place that checks the bounds and advances the
 * offset. A short or damaged file therefore ends in a FormatError that gives the member, the byte
 * where the read began and the reason. Typed reads copy their bytes out with memcpy, so any offset
 * works.
 */
#include "app/document/ByteReader.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace vellora::document {

// Copying bytes straight into integers and floats gives the file's values only when the machine's
// byte order matches the file's, so other targets do not compile.
static_assert(std::endian::native == std::endian::little,
              "the project file is little-endian and is read by copying");

// A name "N", month 3 and part "P" give "N(3).P"; a negative month or a null part drops that
// piece.
QString Member::Text() const {
    QString text = QString::fromLatin1(name);
    if (month >= 0) text += QStringLiteral("(%1)").arg(month);
    if (part) text += QLatin1Char('.') + QString::fromLatin1(part);
    return text;
}

// The offset reported is where the failing read began, because Take checks before it advances.
void ByteReader::Fail(const Member& m, const QString& what) const {
    throw FormatError{
        QStringLiteral("Damaged file: %1 at byte %2: %3").arg(m.Text()).arg(offset_).arg(what)};
}

const char* ByteReader::Take(qsizetype count, const Member& m) {
    if (count < 0 || count > Remaining()) {
        Fail(m, QStringLiteral("needs %1 bytes but the file ends after %2 more (input past end "
                               "of file).")
                    .arg(count)
                    .arg(Remaining()));
    }
    const char* at = bytes_.data() + offset_;
    offset_ += count;
    return at;
}

std::uint16_t ByteReader::UInt16(const Member& m) {
    std::uint16_t v;
    std::memcpy(&v, Take(sizeof v, m), sizeof v);
    return v;
}

std::int32_t ByteReader::Int32(const Member& m) {
    std::int32_t v;
    std::memcpy(&v, Take(sizeof v, m), sizeof v);
    return v;
}

float ByteReader::Float(const Member& m) {
    float v;
    std::memcpy(&v, Take(sizeof v, m), sizeof v);
    return v;
}

double ByteReader::Double(const Member& m) {
    double v;
    std::memcpy(&v, Take(sizeof v, m), sizeof v);
    return v;
}

bool ByteReader::Boolean(const Member& m) {
    // The program writes -1 for true; any other non-zero value still reads as true.
    return UInt16(m) != 0;
}

QByteArray ByteReader::Bytes(qsizetype count, const Member& m) {
    const char* at = Take(count, m);
    return QByteArray(at, count);
}

void ByteReader::Int32Array(std::vector<std::int32_t>& out, qsizetype count, const Member& m) {
    // Comparing count with Remaining() / 4 before multiplying keeps count * 4 in range for huge
    // counts.
    if (count < 0 || count > Remaining() / 4) {
        Fail(m, QStringLiteral("%1 elements need %2 bytes but only %3 remain.")
                    .arg(count)
                    .arg(count * 4)
                    .arg(Remaining()));
    }
    const char* at = Take(count * 4, m);
    out.resize(static_cast<std::size_t>(count));
    // With zero elements nothing is copied and out is left empty.
    if (count > 0) std::memcpy(out.data(), at, static_cast<std::size_t>(count) * 4);
}

} // namespace vellora::document

// Little-endian appends to a byte buffer, no padding.
#pragma once

#include <QByteArray>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vellora::document {

// Values are appended by copying their memory, so the file comes out little-endian only on a
// little-endian host; any other host fails to build.
static_assert(std::endian::native == std::endian::little,
              "the project file is little-endian and is written by copying");

class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : out_(out) {}

    void UInt16(std::uint16_t v) { Raw(&v, sizeof v); }
    void Int32(std::int32_t v) { Raw(&v, sizeof v); }
    void Float(float v) { Raw(&v, sizeof v); }
    void Double(double v) { Raw(&v, sizeof v); }
    // True is stored as the two bytes 0xFF 0xFF, and ByteReader::Boolean reads any non-zero value
    // as true.
    void Boolean(bool v) { UInt16(v ? 0xFFFF : 0); }
    void Bytes(const QByteArray& bytes) { out_.append(bytes); }
    void Int32Array(const std::vector<std::int32_t>& values) {
        Raw(values.data(), values.size() * sizeof(std::int32_t));
    }

private:
    void Raw(const void* data, std::size_t size) {
        // Skipping a zero size keeps an empty vector's data pointer, which may be null, away from
        // append.
        if (size > 0) out_.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

    QByteArray& out_;
};

} // namespace vellora::document

// Little-endian reads from a byte buffer that never step past its end: a read that does not fit
// throws FormatError naming the member and the offset.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace vellora::document {

struct FormatError {
    QString description;
};

// The member being read, for error texts: a name and, for per-month members, the month.
struct Member {
    const char* name;
    int month = -1;
    const char* part = nullptr; // e.g. "Pixels" of a picture

    QString Text() const;
};

class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype Offset() const { return offset_; }
    qsizetype Remaining() const { return bytes_.size() - offset_; }

    std::uint16_t UInt16(const Member& m);
    std::int32_t Int32(const Member& m);
    // Any bit pattern, NaN and infinities included: users of the values clamp them, and a file
    // read and saved again keeps its bytes.
    float Float(const Member& m);
    double Double(const Member& m);
    bool Boolean(const Member& m); // 0 is false, anything else true
    QByteArray Bytes(qsizetype count, const Member& m);
    void Int32Array(std::vector<std::int32_t>& out, qsizetype count, const Member& m);

    [[noreturn]] void Fail(const Member& m, const QString& what) const;

private:
    const char* Take(qsizetype count, const Member& m);

    QByteArrayView bytes_;
    qsizetype offset_ = 0;
};

} // namespace vellora::document

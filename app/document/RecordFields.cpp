/*
 * Writes and reads the members that the project and art-library files share: texts as a 16-bit
 * byte length plus locally encoded bytes, and pictures as width, height, an optional
 * one-dimensional Int32 array and a valid flag. The writers and readers mirror each other field
 * for field, so a change to one order must also be made in the other. Readers report bad values
 * through ByteReader::Fail, naming the member at fault.
 */
#include "app/document/RecordFields.h"

#include "app/document/ProjectFormat.h"

#include <limits>

namespace vellora::document {
namespace {

// 65535 is the largest length the 16-bit prefix can hold. The limit counts bytes of the local
// encoding, not characters.
constexpr qsizetype MaxStringBytes = std::numeric_limits<std::uint16_t>::max();

void ReadPixels(ByteReader& r, std::vector<std::int32_t>& pixels, const Member& m) {
    const std::uint16_t dimensions = r.UInt16(m);
    // Zero dimensions means no array was stored. The vector is left untouched, so the fresh
    // PictureData in ReadPicture keeps no pixels.
    if (dimensions == 0) return;
    if (dimensions != 1) {
        r.Fail(m, QStringLiteral("an array of %1 dimensions; pixels have one.").arg(dimensions));
    }
    const std::int32_t count = r.Int32(m);
    const std::int32_t lowerBound = r.Int32(m);
    // A count of zero is rejected too, because the writer stores an empty array as zero dimensions
    // and never as a zero count.
    if (count <= 0) r.Fail(m, QStringLiteral("an element count of %1.").arg(count));
    if (lowerBound != 0) r.Fail(m, QStringLiteral("a lower bound of %1.").arg(lowerBound));
    r.Int32Array(pixels, count, m);
}

} // namespace

void WriteText(ByteWriter& w, const QString& text, const Member& m) {
    const QByteArray bytes = text.toLocal8Bit();
    if (bytes.size() > MaxStringBytes) {
        throw EncodeError{QStringLiteral("%1 is %2 bytes long; the file holds at most %3 bytes "
                                         "per text.")
                              .arg(m.Text())
                              .arg(bytes.size())
                              .arg(MaxStringBytes)};
    }
    w.UInt16(static_cast<std::uint16_t>(bytes.size()));
    w.Bytes(bytes);
}

void WritePicture(ByteWriter& w, const PictureData& p, const Member& m) {
    w.Int32(p.Width);
    w.Int32(p.Height);
    if (p.Pixels.empty()) {
        w.UInt16(0);
    } else {
        if (p.Pixels.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw EncodeError{QStringLiteral("%1 is too large for the file.").arg(m.Text())};
        }
        w.UInt16(1);
        w.Int32(static_cast<std::int32_t>(p.Pixels.size()));
        // A lower bound of 0 is the only one ReadPixels accepts.
        w.Int32(0);
        w.Int32Array(p.Pixels);
    }
    w.Boolean(p.Valid);
}

QString ReadText(ByteReader& r, const Member& m) {
    const std::uint16_t length = r.UInt16(m);
    if (length > r.Remaining()) {
        r.Fail(m, QStringLiteral("a text of %1 bytes, but only %2 bytes remain.")
                      .arg(length)
                      .arg(r.Remaining()));
    }
    return QString::fromLocal8Bit(r.Bytes(length, m));
}

PictureData ReadPicture(ByteReader& r, const Member& m) {
    PictureData p;
    p.Width = r.Int32({m.name, m.month, "Width"});
    p.Height = r.Int32({m.name, m.month, "Height"});
    if (p.Width < 0 || p.Height < 0) {
        r.Fail({m.name, m.month, "Height"},
               QStringLiteral("a picture of %1 x %2 pixels.").arg(p.Width).arg(p.Height));
    }
    ReadPixels(r, p.Pixels, {m.name, m.month, "Pixels"});
    p.Valid = r.Boolean({m.name, m.month, "Valid"});
    if (p.Valid) {
        // A stored picture must hold every byte of its rows, or restoring it would read past
        // the array.
        const qint64 available = static_cast<qint64>(p.Pixels.size()) * 4;
        const qint64 row = BytesPerRow(p.Width);
        // Dividing means Height times the row length is never formed, so it cannot overflow. For
        // example, one element gives 4 bytes, so any row longer than 4 bytes fails for every
        // Height of 1 or more.
        const bool fits = row == 0 || p.Height <= available / row;
        if (p.Pixels.empty() || !fits) {
            r.Fail({m.name, m.month, "Valid"},
                   QStringLiteral("a %1 x %2 picture does not fit in its %3 stored bytes.")
                       .arg(p.Width)
                       .arg(p.Height)
                       .arg(available));
        }
    }
    return p;
}

} // namespace vellora::document

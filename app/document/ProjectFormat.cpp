/*
 * Turns a CalendarRecord into project-file bytes and back. The encoder and decoder walk the
 * members in one fixed order, and nothing in the bytes marks where a member ends, so the two
 * sequences must match step for step. A per-month member is twelve entries in a row, January
 * first. Each read or write gets a Member carrying its name, month and part, for error texts.
 * Decoding also rejects a wrong version, a year outside 100..9999, a bad preview month, a rotation
 * outside 0..3, and leftover bytes. Each failure is a FormatError, caught once at the end.
 */
#include "app/document/ProjectFormat.h"

#include "app/document/ByteReader.h"
#include "app/document/ByteWriter.h"
#include "app/document/RecordFields.h"

namespace vellora::document {
namespace {

// ---- writing ----

void WriteSettings(ByteWriter& w, const PageSettings& s, const Member& m) {
    // This order must match ReadSettings exactly; changing one side shifts every later member.
    // Before SpareText come 22 fixed bytes: three Int32, a 2-byte Boolean and two floats.
    w.Int32(s.MaskSlot);
    w.Int32(s.OutlineColour);
    w.Int32(s.BackArtBrightness);
    w.Boolean(s.DoColourOutline);
    w.Float(s.OutlineBrushSize);
    w.Float(s.OutlineFluffiness);
    // The part name lets an error point at SpareText inside that month's Settings.
    WriteText(w, s.SpareText, {m.name, m.month, "SpareText"});
    w.Float(s.OverZoom);
}

void WriteEffects(ByteWriter& w, const PageEffects& e) {
    w.Boolean(e.DropShadowLight);
    w.Boolean(e.DropShadowHard);
    w.Boolean(e.DoScaleFrame);
    // The ten reserved values are written back as loaded, so each month's effects take 6 + 40 = 46
    // bytes.
    for (std::int32_t r : e.Reserved)
        w.Int32(r);
}

template <class T, class F> void EachMonth(const MonthArray<T>& values, const char* name, F f) {
    for (int m = 0; m < MonthCount; ++m)
        f(values[m], Member{name, m});
}

// ---- reading ----

PageSettings ReadSettings(ByteReader& r, const Member& m) {
    // Reads in the same order that WriteSettings writes.
    PageSettings s;
    s.MaskSlot = r.Int32(m);
    s.OutlineColour = r.Int32(m);
    s.BackArtBrightness = r.Int32(m);
    s.DoColourOutline = r.Boolean(m);
    s.OutlineBrushSize = r.Float(m);
    s.OutlineFluffiness = r.Float(m);
    s.SpareText = ReadText(r, {m.name, m.month, "SpareText"});
    s.OverZoom = r.Float(m);
    return s;
}

PageEffects ReadEffects(ByteReader& r, const Member& m) {
    PageEffects e;
    e.DropShadowLight = r.Boolean(m);
    e.DropShadowHard = r.Boolean(m);
    e.DoScaleFrame = r.Boolean(m);
    // All ten reserved values are read, although no field here uses them, so the offset stays in
    // step with the file.
    for (std::int32_t& v : e.Reserved)
        v = r.Int32(m);
    return e;
}

template <class T, class F> void ReadMonths(MonthArray<T>& values, const char* name, F f) {
    // A throw part way through leaves the record half filled, but DecodeProject then discards it.
    for (int m = 0; m < MonthCount; ++m)
        values[m] = f(Member{name, m});
}

} // namespace

// Bytes are appended in place. On an EncodeError the partial buffer is dropped and only the reason
// is returned.
std::optional<QByteArray> EncodeProject(const CalendarRecord& c, QString& error) {
    QByteArray out;
    ByteWriter w(out);
    try {
        // The record's own Version is written, not CurrentVersion.
        w.Int32(c.Version);
        w.Int32(c.Year);
        WritePicture(w, c.PagePreview, {"PagePreview"});
        EachMonth(c.MonthThumb, "MonthThumb", [&](auto& p, Member m) { WritePicture(w, p, m); });
        EachMonth(c.SourceFile, "SourceFile", [&](auto& s, Member m) { WriteText(w, s, m); });
        w.Int32(c.PreViewDateIndex);
        EachMonth(c.Rotation, "Rotation", [&](auto v, Member) { w.Int32(v); });
        // The fractions are written as stored, NaN included, and are not clamped here.
        EachMonth(c.ViewWindow, "ViewWindow", [&](auto& v, Member) {
            w.Float(v.X1);
            w.Float(v.Y1);
            w.Float(v.X2);
            w.Float(v.Y2);
        });
        EachMonth(c.Settings, "Settings", [&](auto& s, Member m) { WriteSettings(w, s, m); });
        EachMonth(c.SpareImage, "SpareImage", [&](auto& p, Member m) { WritePicture(w, p, m); });
        EachMonth(c.BackArtFile, "BackArtFile", [&](auto& s, Member m) { WriteText(w, s, m); });
        EachMonth(c.MonthPreview, "MonthPreview",
                  [&](auto& p, Member m) { WritePicture(w, p, m); });
        EachMonth(c.Effects, "Effects", [&](auto& e, Member) { WriteEffects(w, e); });
        // Dates go out as raw doubles, without clamping.
        EachMonth(c.SourceFileDate, "SourceFileDate", [&](auto d, Member) { w.Double(d); });
        EachMonth(c.MaskFile, "MaskFile", [&](auto& s, Member m) { WriteText(w, s, m); });
        EachMonth(c.BackArtFileDate, "BackArtFileDate", [&](auto d, Member) { w.Double(d); });
        EachMonth(c.MaskFileDate, "MaskFileDate", [&](auto d, Member) { w.Double(d); });
    } catch (const EncodeError& e) {
        error = e.description;
        return std::nullopt;
    }
    return out;
}

std::optional<CalendarRecord> DecodeProject(QByteArrayView bytes, QString& error) {
    ByteReader r(bytes);
    CalendarRecord c;
    try {
        // A Member without a month leaves the month out of the error text. Version and Year take 8
        // bytes, so PagePreview starts at byte 8.
        c.Version = r.Int32({"Version"});
        // Checked first: a later version may lay out the rest differently.
        if (c.Version != CurrentVersion) {
            throw FormatError{QStringLiteral("Wrong Version Number.\r\nFile = %1\r\nVellora = %2")
                                  .arg(c.Version)
                                  .arg(CurrentVersion)};
        }
        c.Year = r.Int32({"Year"});
        // Dates hold the years 100 to 9999; any other would print as one of those ends.
        if (c.Year < MinYear || c.Year > MaxYear) {
            throw FormatError{QStringLiteral("The calendar's year %1 is outside the years %2 to "
                                             "%3 that the calendar can show.")
                                  .arg(c.Year)
                                  .arg(MinYear)
                                  .arg(MaxYear)};
        }
        c.PagePreview = ReadPicture(r, {"PagePreview"});
        ReadMonths(c.MonthThumb, "MonthThumb", [&](Member m) { return ReadPicture(r, m); });
        ReadMonths(c.SourceFile, "SourceFile", [&](Member m) { return ReadText(r, m); });
        c.PreViewDateIndex = r.Int32({"PreViewDateIndex"});
        // Fail throws a FormatError naming the member and the offset, which ends decoding.
        if (c.PreViewDateIndex < 0 || c.PreViewDateIndex >= MonthCount) {
            r.Fail({"PreViewDateIndex"},
                   QStringLiteral("month %1 is not 0 to 11.").arg(c.PreViewDateIndex));
        }
        ReadMonths(c.Rotation, "Rotation", [&](Member m) {
            const std::int32_t v = r.Int32(m);
            if (v < 0 || v > 3) r.Fail(m, QStringLiteral("rotation %1 is not 0 to 3.").arg(v));
            return v;
        });
        // The view window is kept as read, with any bit pattern; ClampViewWindow is a separate
        // step.
        ReadMonths(c.ViewWindow, "ViewWindow", [&](Member m) {
            ViewRect v;
            v.X1 = r.Float(m);
            v.Y1 = r.Float(m);
            v.X2 = r.Float(m);
            v.Y2 = r.Float(m);
            return v;
        });
        ReadMonths(c.Settings, "Settings", [&](Member m) { return ReadSettings(r, m); });
        ReadMonths(c.SpareImage, "SpareImage", [&](Member m) { return ReadPicture(r, m); });
        ReadMonths(c.BackArtFile, "BackArtFile", [&](Member m) { return ReadText(r, m); });
        ReadMonths(c.MonthPreview, "MonthPreview", [&](Member m) { return ReadPicture(r, m); });
        ReadMonths(c.Effects, "Effects", [&](Member m) { return ReadEffects(r, m); });
        ReadMonths(c.SourceFileDate, "SourceFileDate", [&](Member m) { return r.Double(m); });
        ReadMonths(c.MaskFile, "MaskFile", [&](Member m) { return ReadText(r, m); });
        ReadMonths(c.BackArtFileDate, "BackArtFileDate", [&](Member m) { return r.Double(m); });
        ReadMonths(c.MaskFileDate, "MaskFileDate", [&](Member m) { return r.Double(m); });
        // The layout has a fixed member order, so any bytes left after the last date mean the file
        // does not match it.
        if (r.Remaining() != 0) {
            throw FormatError{QStringLiteral("Damaged file: %1 unexpected bytes follow the end "
                                             "of the calendar at byte %2.")
                                  .arg(r.Remaining())
                                  .arg(r.Offset())};
        }
    } catch (const FormatError& e) {
        // The partly filled record is discarded, and only the reason reaches the caller.
        error = e.description;
        return std::nullopt;
    }
    return c;
}

} // namespace vellora::document

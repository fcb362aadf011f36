/*
 * Describes a project as a JSON object: its version, year, preview index and page preview, plus
 * one object per month. Month gathers each month's files, dates, rotation, view window, settings,
 * effects and picture sizes. Small helpers turn floats, file dates, colours and pictures into JSON
 * values.
 */
#include "app/cli/ProjectInfo.h"

#include "app/document/CalendarRecord.h"
#include "platform/Colour.h"

#include <QJsonArray>

#include <cmath>

namespace vellora::cli {
namespace {

// Single-precision values at the precision they hold, not with a double's noise digits.
QJsonValue Number(float value) {
    // The value is rounded through 7-significant-digit text. For example, 0.1f widened to double
    // would print as 0.100000001490116, but comes out as 0.1.
    return QString::number(value, 'g', 7).toDouble();
}

// A file date in ISO 8601 with the offset from UTC; null for a file never read (date 0).
QJsonValue Date(document::OleDate date) {
    // A damaged file's NaN or infinity is no date either.
    if (date == 0 || !std::isfinite(date)) return QJsonValue::Null;
    const QDateTime local = document::ToDateTime(date);
    if (!local.isValid()) return QJsonValue::Null;
    // Converting to a fixed offset makes the ISO text carry an explicit "+hh:mm" rather than a
    // bare local time.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QJsonObject Picture(const document::PictureData& picture) {
    // Only the size and validity flag of a picture are reported, never its pixels.
    return {{"width", picture.Width}, {"height", picture.Height}, {"valid", picture.Valid}};
}

QString Colour(int32_t colour) {
    // The colour comes out in the hex "#rrggbb" form.
    return platform::ToQColor(colour).name(); // "#rrggbb"
}

QJsonObject Month(const document::CalendarRecord& c, int m) {
    const document::ViewRect& view = c.ViewWindow[m];
    const document::PageSettings& s = c.Settings[m];
    const document::PageEffects& e = c.Effects[m];
    return {
        {"month", m + 1},
        {"sourceFile", c.SourceFile[m]},
        {"sourceFileDate", Date(c.SourceFileDate[m])},
        {"maskFile", c.MaskFile[m]},
        {"maskFileDate", Date(c.MaskFileDate[m])},
        {"backArtFile", c.BackArtFile[m]},
        {"backArtFileDate", Date(c.BackArtFileDate[m])},
        {"rotation", c.Rotation[m]},
        {"viewWindow", QJsonObject{{"x1", Number(view.X1)},
                                   {"y1", Number(view.Y1)},
                                   {"x2", Number(view.X2)},
                                   {"y2", Number(view.Y2)}}},
        {"settings", QJsonObject{{"maskSlot", s.MaskSlot},
                                 {"outlineColour", Colour(s.OutlineColour)},
                                 {"backArtBrightness", s.BackArtBrightness},
                                 {"doColourOutline", s.DoColourOutline},
                                 {"outlineBrushSize", Number(s.OutlineBrushSize)},
                                 {"outlineFluffiness", Number(s.OutlineFluffiness)},
                                 {"overZoom", Number(s.OverZoom)}}},
        {"effects", QJsonObject{{"dropShadowLight", e.DropShadowLight},
                                {"dropShadowHard", e.DropShadowHard},
                                {"doScaleFrame", e.DoScaleFrame}}},
        {"monthThumb", Picture(c.MonthThumb[m])},
        {"monthPreview", Picture(c.MonthPreview[m])},
        {"spareImage", Picture(c.SpareImage[m])},
    };
}

} // namespace

QJsonObject ProjectInfo(const document::CalendarRecord& calendar) {
    QJsonArray months;
    // Months are appended in index order, so the array position matches "month" minus 1.
    for (int m = 0; m < document::MonthCount; ++m)
        months.append(Month(calendar, m));
    return {
        {"version", calendar.Version},
        {"year", calendar.Year},
        {"preViewDateIndex", calendar.PreViewDateIndex},
        {"pagePreview", Picture(calendar.PagePreview)},
        {"months", months},
    };
}

} // namespace vellora::cli

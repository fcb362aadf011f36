// The one calendar design: the year and, per month, the pictures and how they are cut, turned,
// framed and stored. The project file is this record written out member by member.
#pragma once

#include "app/document/MonthArray.h"
#include "app/document/OleDate.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace vellora::document {

// A stored picture. `Pixels` holds the image's rows byte for byte in its first
// BytesPerScanLine x Height bytes; it is either empty (nothing stored) or has S + 1 elements.
struct PictureData {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::int32_t> Pixels;
    bool Valid = false;

    bool operator==(const PictureData&) const = default;
};

// Fractions 0..1 of the (turned) source picture; Y counts from the bottom edge.
struct ViewRect {
    float X1 = 0;
    float Y1 = 0;
    float X2 = 0;
    float Y2 = 0;

    bool operator==(const ViewRect&) const = default;
};

struct PageSettings {
    std::int32_t MaskSlot = 0;
    std::int32_t OutlineColour = 0; // red + 256 x green + 65536 x blue
    std::int32_t BackArtBrightness = 0;
    bool DoColourOutline = false;
    float OutlineBrushSize = 0;
    float OutlineFluffiness = 0;
    QString SpareText;
    float OverZoom = 0;

    bool operator==(const PageSettings&) const = default;
};

struct PageEffects {
    bool DropShadowLight = false;
    bool DropShadowHard = false;
    bool DoScaleFrame = false;
    std::array<std::int32_t, 10> Reserved{}; // kept as loaded

    bool operator==(const PageEffects&) const = default;
};

struct CalendarRecord {
    std::int32_t Version = 0;
    std::int32_t Year = 0;
    PictureData PagePreview;
    MonthArray<PictureData> MonthThumb;
    MonthArray<QString> SourceFile;
    std::int32_t PreViewDateIndex = 0;
    MonthArray<std::int32_t> Rotation;
    MonthArray<ViewRect> ViewWindow;
    MonthArray<PageSettings> Settings;
    MonthArray<PictureData> SpareImage;
    MonthArray<QString> BackArtFile;
    MonthArray<PictureData> MonthPreview;
    MonthArray<PageEffects> Effects;
    MonthArray<OleDate> SourceFileDate;
    MonthArray<QString> MaskFile;
    MonthArray<OleDate> BackArtFileDate;
    MonthArray<OleDate> MaskFileDate;

    bool operator==(const CalendarRecord&) const = default;
};

inline constexpr std::int32_t CurrentVersion = 1;
// The years a calendar can have: those its dates can hold.
inline constexpr std::int32_t MinYear = 100;
inline constexpr std::int32_t MaxYear = 9999;

// The process-wide document. New and Load replace it whole.
extern CalendarRecord Calendar;

// Replaces the record with an all-empty one of the current version for the given year.
void NewDocument(CalendarRecord& calendar, std::int32_t year);

// Clamps the four fractions of one month's view window to 0..1 (a value that is not a number
// becomes 0).
void ClampViewWindow(CalendarRecord& calendar, int month);

} // namespace vellora::document

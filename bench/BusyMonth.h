// The month the composition benchmarks time: every effect on, a photo, a mask and art.
#pragma once

#include "app/document/CalendarRecord.h"

#include <QString>

namespace vellora::bench {

inline void SetUpBusyMonth(document::CalendarRecord& calendar, int month, const QString& photo,
                           const QString& mask, const QString& art) {
    calendar.SourceFile[month] = photo;
    calendar.MaskFile[month] = mask;
    calendar.BackArtFile[month] = art;
    calendar.ViewWindow[month] = {0.05f, 0.05f, 0.95f, 0.95f};
    document::PageSettings& s = calendar.Settings[month];
    s.OutlineColour = 0x3060C0;
    s.DoColourOutline = true;
    s.OutlineBrushSize = 10;
    s.OutlineFluffiness = 20;
    s.OverZoom = 10;
    s.BackArtBrightness = 125;
    document::PageEffects& e = calendar.Effects[month];
    e.DoScaleFrame = true;
    e.DropShadowHard = true;
}

} // namespace vellora::bench

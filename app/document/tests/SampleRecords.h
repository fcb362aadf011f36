// Calendar records for tests and for the fuzz target's seed files.
#pragma once

#include "app/document/CalendarRecord.h"
#include "app/document/ProjectFormat.h"

#include <cstring>

namespace vellora::testing {

// A stored picture as the program stores one: S + 1 elements, S pattern bytes, the rest zero.
inline document::PictureData MakePicture(int width, int height, unsigned seed) {
    document::PictureData p;
    p.Width = width;
    p.Height = height;
    const auto bytes = static_cast<std::size_t>(document::BytesPerRow(width) * height);
    p.Pixels.assign(bytes + 1, 0);
    auto* out = reinterpret_cast<unsigned char*>(p.Pixels.data());
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(seed + i * 7);
    p.Valid = true;
    return p;
}

inline document::CalendarRecord EmptyRecord(int year = 2005) {
    document::CalendarRecord c;
    document::NewDocument(c, year);
    return c;
}

// Every kind of member holds something: pictures, texts with non-ASCII letters, dates before
// and after day 0, set flags and reserved values.
inline document::CalendarRecord RichRecord() {
    document::CalendarRecord c = EmptyRecord(2024);
    c.PagePreview = MakePicture(2, 1, 1);
    c.MonthThumb[3] = MakePicture(1, 2, 40);
    c.SourceFile[0] = QStringLiteral("/home/user/Bilder/M\u00e4rz.jpg");
    c.SourceFile[11] = QStringLiteral("C:\\Temp\\dec.bmp");
    c.PreViewDateIndex = 11;
    c.Rotation[2] = 3;
    c.ViewWindow[0] = {0.1f, 0.2f, 0.9f, 0.8f};
    c.Settings[5].MaskSlot = 2;
    c.Settings[5].OutlineColour = 0x123456;
    c.Settings[5].BackArtBrightness = 70;
    c.Settings[5].DoColourOutline = true;
    c.Settings[5].OutlineBrushSize = 12.5f;
    c.Settings[5].OutlineFluffiness = 0.25f;
    c.Settings[5].SpareText = QStringLiteral("spare");
    c.Settings[5].OverZoom = 3.0f;
    c.SpareImage[7] = MakePicture(3, 3, 9);
    c.BackArtFile[6] = QStringLiteral("/art/clouds.jpg");
    c.MonthPreview[11] = MakePicture(5, 2, 77);
    c.Effects[1].DropShadowLight = true;
    c.Effects[1].DoScaleFrame = true;
    c.Effects[1].Reserved[9] = -7;
    c.SourceFileDate[0] = 38718.5;
    c.MaskFile[4] = QStringLiteral("mask.bmp");
    c.BackArtFileDate[6] = -1.25;
    c.MaskFileDate[11] = 45000.999988425923;
    return c;
}

} // namespace vellora::testing

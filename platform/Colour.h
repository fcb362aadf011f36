// Colour values of the program: red + 256 x green + 65536 x blue (the top byte is ignored).
#pragma once

#include <QColor>

#include <cstdint>

namespace vellora::platform {

constexpr int32_t RGB(int r, int g, int b) {
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}
constexpr int ColourRed(int32_t c) {
    return c & 0xFF;
}
constexpr int ColourGreen(int32_t c) {
    return (c >> 8) & 0xFF;
}
constexpr int ColourBlue(int32_t c) {
    return (c >> 16) & 0xFF;
}

inline QColor ToQColor(int32_t c) {
    return QColor(ColourRed(c), ColourGreen(c), ColourBlue(c));
}
inline int32_t FromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace vellora::platform

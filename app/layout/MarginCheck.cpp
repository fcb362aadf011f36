#include "app/layout/MarginCheck.h"

namespace vellora::layout {

bool CheckMargins(Margins& m) {
    const Margins before = m;
    if (m.Right <= m.Left) m.Left = 0;
    if (m.Bottom <= m.Top) m.Top = 0;
    if (m.Left >= m.Right) m.Right = 100;
    if (m.Top >= m.Bottom) m.Bottom = 100;
    return m == before;
}

std::optional<int> MarginValue(const QString& text) {
    if (text.isEmpty()) return 0;
    // At most "100" and a few leading zeros; longer digit runs would overflow before comparing.
    if (text.size() > 6) return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > 100) return std::nullopt;
    return value;
}

} // namespace vellora::layout

#include "app/settings/NumberText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace vellora::settings {
namespace {
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;

    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    qsizetype digits = 0;
    while (i < n && IsDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && IsDigit(text[i]))
            ++i, ++digits;
    }
    // A sign or point without digits gives 0: "- 3", "." and "x12" all end here.
    if (digits == 0) return 0.0;
    qsizetype end = i;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) ++j;
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j]))
                ++j;
            // Without exponent digits, end stays before the 'e': "1e" and "2e+" read as 1 and 2.
            end = j;
        }
    }
    QString number = text.mid(start, end - start);
    if (number.endsWith(QLatin1Char('.'))) number.chop(1);
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (ok) return value;
    // Only an exponent too large for a double gets here.
    return number.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                               : std::numeric_limits<double>::infinity();
}

std::optional<int> LeadingInteger(const QString& text) {
    // nearbyint rounds in the current mode, to nearest-even by default: 2.5 gives 2, 3.5 gives 4.
    const double rounded = std::nearbyint(LeadingNumber(text));
    // Infinities and values such as 1e20 lie outside the int range and give nothing.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(rounded);
}

} // namespace vellora::settings

// Reading a number from the start of a stored text.
#pragma once

#include <QString>

#include <optional>

namespace vellora::settings {

// The leading decimal number of the text: leading spaces are skipped, reading stops at the
// first character that cannot continue a number, and a text without one gives 0.
double LeadingNumber(const QString& text);

// The leading number rounded to a whole number (halves to even); nothing when it does not fit
// an int.
std::optional<int> LeadingInteger(const QString& text);

} // namespace vellora::settings

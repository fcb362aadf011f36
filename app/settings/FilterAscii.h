// Key filter for numeric input fields.
#pragma once

#include <cstdint>

namespace vellora::settings {

// Keeps backspace and the digits "0" to "9"; turns every other key code into 0 (dropped).
void FilterDigits(std::int16_t& keyAscii);

bool IsBackspace(const std::int16_t& keyAscii);

} // namespace vellora::settings

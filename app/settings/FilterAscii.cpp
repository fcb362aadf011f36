/*
 * Digit-only key filter: code 8 (backspace) passes, every other non-digit code becomes 0.
 */
#include "app/settings/FilterAscii.h"

namespace vellora::settings {

void FilterDigits(std::int16_t& keyAscii) {
    if (IsBackspace(keyAscii)) return;
    if (keyAscii < '0' || keyAscii > '9') keyAscii = 0;
}

bool IsBackspace(const std::int16_t& keyAscii) {
    return keyAscii == 8;
}

} // namespace vellora::settings

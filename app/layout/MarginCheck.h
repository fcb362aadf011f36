// The printer margins of the margins window: the print area in percent of the paper, and the
// check that corrects values that cannot make a print area.
#pragma once

#include <QString>

#include <optional>

namespace vellora::layout {

struct Margins {
    double Left = 0;
    double Top = 0;
    double Right = 97;
    double Bottom = 94;

    bool operator==(const Margins&) const = default;
};

// A right edge not past the left one sets the left to 0, a bottom not below the top sets the
// top to 0; then a left still not before the right sets the right to 100, and likewise the
// bottom. False, with the values corrected, when anything had to change.
bool CheckMargins(Margins& margins);

inline const QString MarginErrorText = QStringLiteral("Margin values not valid");
inline const QString MarginErrorTitle = QStringLiteral("Error Setting Margins");

// The value of a margin field's text: whole digits 0..100. An empty field (being retyped)
// counts as 0; anything else is not a margin.
std::optional<int> MarginValue(const QString& text);

} // namespace vellora::layout

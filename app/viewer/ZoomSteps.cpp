#include "app/viewer/ZoomSteps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vellora::viewer {
namespace {

constexpr std::array<double, 8> Steps{25, 50, 75, 100, 150, 200, 300, 400};

} // namespace

double ZoomStep(double zoom, int steps) {
    if (!std::isfinite(zoom)) zoom = 100;
    zoom = std::clamp(zoom, MinViewZoom, MaxViewZoom);
    const int last = int(Steps.size()) - 1;
    // The index of the step at or below zoom, and of the one at or above it.
    int below = 0;
    while (below < last && Steps[std::size_t(below + 1)] <= zoom + 1e-9)
        ++below;
    const int above = Steps[std::size_t(below)] >= zoom - 1e-9 ? below : below + 1;
    const int index = steps > 0 ? below + steps : above + steps;
    return Steps[std::size_t(std::clamp(index, 0, last))];
}

} // namespace vellora::viewer

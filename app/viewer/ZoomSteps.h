// The zoom steps of the full-size view, in percent.
#pragma once

namespace vellora::viewer {

inline constexpr double MinViewZoom = 25;
inline constexpr double MaxViewZoom = 400;

// The step steps away from zoom (positive: larger, negative: smaller), within the limits.
// A zoom between two steps counts as the step below it for zooming in and the step above it
// for zooming out.
double ZoomStep(double zoom, int steps);

} // namespace vellora::viewer

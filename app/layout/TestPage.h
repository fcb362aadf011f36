// The printer test page: the print area framed by a red and a green band, inset boxes every
// 1 % of the paper (black every 5 %) with scale numbers, and labels of the bands, so that a
// printout shows which part of the paper the printer reaches.
#pragma once

#include "app/layout/MarginCheck.h"

namespace vellora::layout {

class DrawingDevice;
class OutputDevice;

// The band labels of the test page: "0% to 5%" .. "15% to 20%".
QString TestPageBandLabel(int percent);

// Draws the test page over the whole device, its frame on the print area (percent of the
// device). A printer's page is not ended here.
void DrawTestPage(OutputDevice& output, DrawingDevice& device, const Margins& printArea);

} // namespace vellora::layout

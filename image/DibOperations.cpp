// Colour changes, masks, pastes, rectangles, lines and circles: each converts its caller's
// coordinates into kernel columns and memory rows and calls one kernel.
//
// The kernels clip positions themselves but trust sizes. These members therefore skip a call
// that would make a kernel read or write outside an image (an empty image, a mask of the wrong
// size) instead of corrupting memory.
#include "image/cDIBSection.h"

#include "image/Kernels.h"
#include "image/UndoSlot.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <QtGlobal>

#include <algorithm>

namespace vellora::image {
namespace {

using platform::RoundToInt32;

// A mask (or source) that the kernels address with this image's stride must be as wide as
// this image and no taller.
bool SameWidthNotTaller(const char* member, const cDIBSection& image, const cDIBSection& other) {
    if (image.DIBSectionBitsPtr() && other.DIBSectionBitsPtr() && other.Width() == image.Width() &&
        other.Height() <= image.Height())
        return true;
    qWarning("%s: an image of %d x %d does not fit one of %d x %d; nothing done", member,
             other.Width(), other.Height(), image.Width(), image.Height());
    return false;
}

} // namespace

void cDIBSection::DIBPasteAlphaMask(const cDIBSection& MaskClass, int32_t BackColour) {
    if (!SameWidthNotTaller("DIBPasteAlphaMask", *this, MaskClass)) return;
    const DibInfo dest = GetDibInfo();
    const DibInfo mask = MaskClass.GetDibInfo();
    kernels::PasteAlphaMask(&dest, &mask, BackColour);
}

void cDIBSection::DIBOrAlphaMask(const cDIBSection& MaskClass) {
    if (!SameWidthNotTaller("DIBOrAlphaMask", *this, MaskClass)) return;
    const DibInfo dest = GetDibInfo();
    const DibInfo source = MaskClass.GetDibInfo();
    kernels::OrAlphaMask(&dest, &source);
}

void cDIBSection::DIBHighLightEdges(cDIBSection& DestClass, const cDIBSection& BrushClass) const {
    if (!SameWidthNotTaller("DIBHighLightEdges", *this, DestClass) || BrushClass.IsEmpty()) return;
    const DibInfo source = GetDibInfo();
    const DibInfo dest = DestClass.GetDibInfo();
    const DibInfo brush = BrushClass.GetDibInfo();
    kernels::HighLightEdges(&source, &dest, &brush);
}

void cDIBSection::DIBAdjustBrightness(int32_t Percent255) {
    DIBAdjustRGB(Percent255, Percent255, Percent255);
}

void cDIBSection::DIBAdjustRGB(int32_t Ra, int32_t Ga, int32_t Ba) {
    if (IsEmpty()) return;
    const DibInfo image = GetDibInfo();
    kernels::AdjustRGB(&image, Ra, Ga, Ba);
}

void cDIBSection::DIBAddRGB(int32_t Ra, int32_t Ga, int32_t Ba) {
    if (IsEmpty()) return;
    const DibInfo image = GetDibInfo();
    kernels::AddRGB(&image, Ra, Ga, Ba);
}

void cDIBSection::DIBInvert() {
    if (IsEmpty()) return;
    const DibInfo image = GetDibInfo();
    kernels::InvertRGB(&image);
}

void cDIBSection::DIBSetColour(int32_t RGBAColour) {
    if (IsEmpty()) return;
    const DibInfo image = GetDibInfo();
    kernels::SetColour(&image, RGBAColour);
}

void cDIBSection::DIBPasteDIB(const cDIBSection& SourceClass, const cDIBSection& MaskClass,
                              double xpos, double ypos) {
    // The mask's centre lands on the twips position.
    const double x = xpos / platform::TwipsPerPixelX() - MaskClass.Width() / 2.0;
    const double y = Height() - (ypos / platform::TwipsPerPixelY() + MaskClass.Height() / 2.0);
    DIBPasteDIB_PixelPos(SourceClass, MaskClass, x, y);
}

void cDIBSection::DIBPasteDIB_PixelPos(const cDIBSection& SourceClass, const cDIBSection& MaskClass,
                                       double xpos, double ypos) {
    const DibPoint pos{RoundToInt32(xpos), RoundToInt32(ypos)};
    if (IsEmpty()) return;
    // The source is read with the mask's stride.
    if (!SameWidthNotTaller("DIBPasteDIB", SourceClass, MaskClass)) return;
    const DibInfo dest = GetDibInfo();
    const DibInfo source = SourceClass.GetDibInfo();
    const DibInfo mask = MaskClass.GetDibInfo();
    kernels::PastePicAlpha(&dest, &source, &mask, &pos);
}

void cDIBSection::DIBRectangleFill(double Colour, int32_t Alpha, double x1, double y1, double x2,
                                   double y2) {
    DibPoint p1{RoundToInt32(Width() * x1 / 100), RoundToInt32(Height() * (100 - y1) / 100)};
    DibPoint p2{RoundToInt32(Width() * x2 / 100), RoundToInt32(Height() * (100 - y2) / 100)};
    const int32_t colour = RoundToInt32(Colour);
    for (DibPoint* p : {&p1, &p2}) {
        p->X = std::clamp(p->X, 0, std::max(Width(), 0));
        p->Y = std::clamp(p->Y, 0, std::max(Height(), 0));
    }
    if (p1.X > p2.X) std::swap(p1.X, p2.X);
    if (p1.Y > p2.Y) std::swap(p1.Y, p2.Y);
    if (IsEmpty()) return;
    const DibInfo image = GetDibInfo();
    kernels::PaintRectangle(&image, &p1, &p2, colour, Alpha);
}

void cDIBSection::DIBDrawLine(double x1, double y1, double x2, double y2, double LineColour) {
    const double tx = platform::TwipsPerPixelX();
    const double ty = platform::TwipsPerPixelY();
    const DibPoint start{RoundToInt32(x1 / tx), RoundToInt32(Height() - y1 / ty)};
    const DibPoint end{RoundToInt32(x2 / tx), RoundToInt32(Height() - y2 / ty)};
    const int32_t colour = RoundToInt32(LineColour);
    if (IsEmpty()) return;
    const DibInfo image = GetDibInfo();
    kernels::DrawLine(&image, &start, &end, colour);
}

void cDIBSection::DIBDrawCircle(double X, double Y, double r, double LineColour) {
    const DibPoint centre{RoundToInt32(X / platform::TwipsPerPixelX()),
                          RoundToInt32(Height() - Y / platform::TwipsPerPixelY())};
    const int32_t radius = RoundToInt32(r); // pixels, not twips
    const int32_t colour = RoundToInt32(LineColour);
    if (IsEmpty()) return;
    const DibInfo image = GetDibInfo();
    kernels::DrawCircle(&image, &centre, radius, colour);
}

// ---- Brushes ----

void cDIBSection::DIBPasteBrush(int32_t BrushColour, const cDIBSection& MaskClass, double xpos,
                                double ypos, bool CreateUndo) {
    const double x = xpos / platform::TwipsPerPixelX() - MaskClass.Width() / 2.0;
    const double y = Height() - (ypos / platform::TwipsPerPixelY() + MaskClass.Height() / 2.0);
    DIBPasteBrushPixr(BrushColour, 0, MaskClass, x, y, CreateUndo);
}

void cDIBSection::DIBPasteBrushPix(int32_t BrushColour, const cDIBSection& MaskClass, double xpos,
                                   double ypos, bool CreateUndo) {
    // The brush's lowest memory row is Height - ypos: it lies just above top-down row ypos.
    DIBPasteBrushPixr(BrushColour, 0, MaskClass, xpos, Height() - ypos, CreateUndo);
}

void cDIBSection::DIBPasteBrushPixr(int32_t BrushColour, int32_t BrushAlpha,
                                    const cDIBSection& MaskClass, double xpos, double ypos,
                                    bool CreateUndo) {
    const DibPoint pos{RoundToInt32(xpos), RoundToInt32(ypos)};
    if (IsEmpty() || MaskClass.IsEmpty()) {
        // Nothing lands; a stamp with undo still puts the previous stamp's pixels back first.
        if (CreateUndo) DIBDoUndo();
        return;
    }
    const DibInfo dest = GetDibInfo();
    const DibInfo mask = MaskClass.GetDibInfo();
    // True converts to -1, as the flag has always been passed.
    kernels::PasteBrushAlpha(&dest, BrushColour, BrushAlpha, &mask, &pos, CreateUndo ? -1 : 0);
    if (CreateUndo) undo::Saved(pixels_.data());
}

void cDIBSection::DIBDoUndo() {
    kernels::DoUndo();
    undo::Restored();
}

} // namespace vellora::image

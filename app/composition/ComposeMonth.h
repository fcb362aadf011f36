// The one road from a month's settings to its page picture, shared by the page layout, the
// properties editor's preview, the command-line tool and the benchmarks.
#pragma once

#include "app/composition/MakeViews.h"

namespace vellora::composition {

// An A4 portrait page in twips.
inline constexpr double A4WidthTwips = 11904;
inline constexpr double A4HeightTwips = 16836;

struct ComposeOptions {
    // True paints the page picture into ZozTempPreview; false leaves it in PageImage for a caller
    // that draws on it first.
    bool paint = true;
    // The largest page picture in pixels (A4 at about 800 dpi): a finer picture is shrunk first,
    // as no printer or PDF uses more detail and memory would run out.
    double maxPagePixels = 64e6;
    // False composes PageImage at the fitted page size without sizing or painting
    // ZozTempPreview, for a caller that outputs PageImage itself (paint must be false).
    bool sizeTarget = true;
};

// Composes the page picture of `month`, which must be the record's PreViewDateIndex (the mask
// and the art follow it): loads the picture and mask, cuts and turns the view window (one that
// is not a number or has no width or height shows the whole picture), sizes ZozTempPreview to
// the A4 page fitted around the view, and composes. A view that cannot be made (a size beyond
// the image arithmetic) shows the red placeholder and becomes a picture error. Returns the page
// size in twips.
FloatPair ComposeMonth(MakeViews& views, int month, const ComposeOptions& options = {});

// The A4 page size, in twips, that a view image of this size needs.
FloatPair PageForView(const image::cDIBSection& view);

} // namespace vellora::composition

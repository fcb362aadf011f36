/*
 * Turns a month's settings into its page picture. MakeView loads the month's picture and mask,
 * resamples the rotated view window into ViewImage, shrinks it when its fitted page would pass the
 * pixel bound, and returns the page size. Compose then either composes PageImage at that size or
 * sizes ZozTempPreview to it and composes, and optionally paints, there. ComposeMonth runs both in
 * that order; a failure other than MonthIndexError becomes a view failure, and the placeholder
 * ViewImage is composed at its own page size instead.
 */
#include "app/composition/ComposeMonth.h"

#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace vellora::composition {
namespace {

document::ViewRect UsableWindow(const document::ViewRect& view) {
    const bool usable = std::isfinite(view.X1) && std::isfinite(view.Y1) &&
                        std::isfinite(view.X2) && std::isfinite(view.Y2) && view.X1 != view.X2 &&
                        view.Y1 != view.Y2;
    // A window with a coordinate that is not finite, or with no width or height, falls back to the
    // whole picture.
    return usable ? view : document::ViewRect{0, 0, 1, 1};
}

// ViewImage for the month, shrunk to the pixel bound; returns the size of its page.
FloatPair MakeView(MakeViews& views, int month, double maxPagePixels) {
    document::CalendarRecord& calendar = views.Calendar();
    const document::ViewRect view = UsableWindow(calendar.ViewWindow[month]);
    views.LoadMonthPicture(month);
    views.LoadMonthMask(calendar.Settings[month].MaskSlot);
    image::cDIBSection& viewImage = views.ViewImage();
    viewImage.DIBReSamplePicPercentPos(views.CurrentSourceImage(), calendar.Rotation[month],
                                       view.X1, view.Y1, view.X2, view.Y2, true);
    FloatPair page = PageForView(viewImage);
    // The page's size in screen pixels, from its size in twips.
    const double pixels =
        double(page.X) / platform::TwipsPerPixelX() * double(page.Y) / platform::TwipsPerPixelY();
    if (pixels > maxPagePixels) {
        // The pixel count scales with the square of the side factor: 256e6 pixels against a bound
        // of 64e6 gives f = 0.5, halving each side.
        const double f = std::sqrt(maxPagePixels / pixels);
        image::cDIBSection shrunk;
        // At least one pixel each way, however small f gets.
        shrunk.CreateStretched(std::max(1, platform::RoundToInt32(viewImage.Width() * f)),
                               std::max(1, platform::RoundToInt32(viewImage.Height() * f)),
                               viewImage);
        shrunk.Copy(viewImage);
        // The shrunk view now fills ViewImage, so the page is fitted again to its new size.
        page = PageForView(viewImage);
    }
    return page;
}

void Compose(MakeViews& views, int month, const ComposeOptions& options, FloatPair page) {
    if (!options.sizeTarget) {
        views.ComposePageImage(true, page, month);
        return;
    }
    platform::PictureBox& target = views.Form().ZozTempPreview;
    MakeViews::SetBoxSize(target, page);
    if (options.paint)
        views.ComposeMonthPage(true, target, month);
    else
        views.ComposePageImage(true, target, month);
}

} // namespace

FloatPair PageForView(const image::cDIBSection& view) {
    const FloatPair picture{static_cast<float>(view.TwipWidth()),
                            static_cast<float>(view.TwipHeight())};
    // Fitted straight from the A4 size: sizing the target to A4 first would reallocate a
    // page-sized surface twice for nothing.
    const FloatPair a4{static_cast<float>(A4WidthTwips), static_cast<float>(A4HeightTwips)};
    return MakeViews::FitPageSize(a4, {100, 50}, picture);
}

FloatPair ComposeMonth(MakeViews& views, int month, const ComposeOptions& options) {
    try {
        const FloatPair page = MakeView(views, month, options.maxPagePixels);
        Compose(views, month, options, page);
        return page;
    } catch (const document::MonthIndexError&) {
        // A bad month index is not a picture error, so it goes to the caller untouched.
        throw;
    } catch (const std::exception& error) {
        views.ViewFailed(month, QString::fromLocal8Bit(error.what()));
    }
    // ViewFailed has left a placeholder in ViewImage, so the page is fitted to that.
    const FloatPair page = PageForView(views.ViewImage());
    Compose(views, month, options, page);
    return page;
}

} // namespace vellora::composition

// Sizes of picture boxes and of the page around the view picture.
#include "app/composition/MakeViews.h"

namespace vellora::composition {

void MakeViews::ClampUnit(float& value) {
    if (!(value >= 0)) // also a value that is not a number
        value = 0;
    else if (value >= 1)
        value = 1;
}

FloatPair MakeViews::GetBoxSize(const platform::PictureBox& box) {
    return {static_cast<float>(box.Width()), static_cast<float>(box.Height())};
}

void MakeViews::SetBoxSize(platform::PictureBox& box, FloatPair size) {
    box.SetSize(size.X, size.Y);
}

FloatPair MakeViews::FitPageSize(FloatPair box, FloatPair share, FloatPair picture) {
    const double w = box.X, h = box.Y;
    const double px = share.X, py = share.Y;
    const double pw = picture.X, ph = picture.Y;
    // Nothing to divide by or nothing to fit: the page keeps the box's size.
    if (!(w > 0 && h > 0 && px > 0 && py > 0 && pw > 0 && ph > 0)) return box;
    double pageH = ph * 100 / py;
    double pageW = w / h * pageH;
    if (pageW < pw) {
        pageW = pw * 100 / px;
        pageH = h / w * pageW;
    }
    return {static_cast<float>(pageW), static_cast<float>(pageH)};
}

} // namespace vellora::composition

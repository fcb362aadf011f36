// The first filter of every open dialog for pictures: all the picture types this build reads.
#pragma once

#include <QString>

namespace vellora::platform {

// "All pictures (JPEG, PNG, ...)|*.jpg;*.jpeg;*.png;..." for the types Qt's image reader (with
// its plugins as installed) and our own JPEG decoder read, in a fixed order.
QString AllPicturesFilter();

// filter ("description|pattern|...") with AllPicturesFilter in front of it.
QString WithAllPicturesFilter(const QString& filter);

} // namespace vellora::platform

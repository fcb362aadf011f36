// Poppler's renders of a PDF's pages, for tests that compare printed pages pixel for pixel.
#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace vellora::platform::testing {

// The PDF's pages as 32-bit images, rendered by pdftoppm at dpi into PNG files named after the
// prefix; nothing when pdftoppm is not installed.
std::optional<std::vector<QImage>> RenderPdfPages(const QString& pdf, const QString& prefix,
                                                  int dpi = 30);

// The pixels of a page that are strongly red, as the placeholder of a picture that could not be
// loaded shows.
int PlaceholderRedPixels(const QImage& page);

} // namespace vellora::platform::testing

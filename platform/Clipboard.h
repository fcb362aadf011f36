#pragma once

class QImage;

namespace vellora::platform {

// Puts a picture on the system clipboard; false without a GUI or for an empty picture.
bool SetClipboardImage(const QImage& image);

} // namespace vellora::platform

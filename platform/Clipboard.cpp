/*
 * Puts a picture on the system clipboard through Qt. It refuses a null picture, refuses when
 * HasGui() is false, and refuses when Qt returns no clipboard.
 */
#include "platform/Clipboard.h"

#include "platform/Screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace vellora::platform {

bool SetClipboardImage(const QImage& image) {
    if (!HasGui() || image.isNull()) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setImage(image);
    return true;
}

} // namespace vellora::platform

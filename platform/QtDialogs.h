// The dialog service of the windows: Qt's message box and common dialogs, owned by the active
// window. Only the windows install it; nothing below them opens a dialog of its own.
#pragma once

#include "platform/Dialogs.h"

namespace vellora::platform {

class QtDialogs final : public Dialogs {
public:
    MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title) override;
    std::optional<QString> OpenFile(const FileDialogRequest& request) override;
    std::optional<QString> SaveFile(const FileDialogRequest& request) override;
    std::optional<QColor> PickColour(const QColor& initial) override;
    // printer is a QPrinter.
    bool ShowPrinter(QPrinter* printer) override;
};

} // namespace vellora::platform

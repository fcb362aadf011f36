// The dialog service of the command-line tool (and the default until a window installs its
// own): messages go to a stream, each prefixed by its title; every question is declined and
// every dialog cancelled, since nobody is there to answer.
#pragma once

#include "platform/Dialogs.h"

#include <cstdio>

namespace vellora::platform {

class StderrDialogs final : public Dialogs {
public:
    explicit StderrDialogs(std::FILE* out = stderr) : out_(out) {}

    MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title) override;
    std::optional<QString> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QColor> PickColour(const QColor&) override { return std::nullopt; }
    bool ShowPrinter(QPrinter*) override { return false; }

private:
    std::FILE* out_;
};

} // namespace vellora::platform

#include "platform/Dialogs.h"

#include <cstdio>

namespace vellora::platform {
namespace {

// Used until a window or tool installs its own: says what it would have shown, on stderr, and
// declines every choice.
class QuietDialogs final : public Dialogs {
public:
    MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon,
                     const QString& title) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title.isEmpty() ? "Vellora" : title),
                     qUtf8Printable(text));
        switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::OkCancel:
            return MsgAnswer::Cancel;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        case MsgButtons::YesNoCancel:
            return MsgAnswer::Cancel;
        }
        return MsgAnswer::Cancel;
    }
    std::optional<QString> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QColor> PickColour(const QColor&) override { return std::nullopt; }
    bool ShowPrinter(void*) override { return false; }
};

std::unique_ptr<Dialogs>& Slot() {
    static std::unique_ptr<Dialogs> current = std::make_unique<QuietDialogs>();
    return current;
}

} // namespace

Dialogs& ui() {
    return *Slot();
}

std::unique_ptr<Dialogs> SetDialogs(std::unique_ptr<Dialogs> dialogs) {
    if (!dialogs) dialogs = std::make_unique<QuietDialogs>();
    Slot().swap(dialogs);
    return dialogs;
}

} // namespace vellora::platform

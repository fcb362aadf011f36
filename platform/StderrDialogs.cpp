#include "platform/StderrDialogs.h"

namespace vellora::platform {
namespace {

const char* Severity(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical:
        return "error: ";
    case MsgIcon::Exclamation:
        return "warning: ";
    case MsgIcon::None:
    case MsgIcon::Question:
    case MsgIcon::Information:
        break;
    }
    return "";
}

} // namespace

MsgAnswer StderrDialogs::MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                const QString& title) {
    std::fprintf(out_, "%s: %s%s\n", qUtf8Printable(title.isEmpty() ? "Vellora" : title),
                 Severity(icon), qUtf8Printable(text));
    std::fflush(out_);
    return DeclinedAnswer(buttons);
}

} // namespace vellora::platform

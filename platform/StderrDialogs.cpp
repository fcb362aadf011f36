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
    // Messages are written with CR LF line breaks for the message box; a terminal wants LF.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    std::fprintf(out_, "%s: %s%s\n", qUtf8Printable(title.isEmpty() ? "Vellora" : title),
                 Severity(icon), qUtf8Printable(lines));
    std::fflush(out_);
    return DeclinedAnswer(buttons);
}

} // namespace vellora::platform

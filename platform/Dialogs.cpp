/*
 * Holds the one process-wide Dialogs service in a function-local slot that starts as a
 * StderrDialogs, and maps each button set to the answer of a box closed without choosing.
 */
#include "platform/Dialogs.h"

#include "platform/StderrDialogs.h"

namespace vellora::platform {
namespace {

std::unique_ptr<Dialogs>& Slot() {
    static std::unique_ptr<Dialogs> current = std::make_unique<StderrDialogs>();
    return current;
}

} // namespace

MsgAnswer DeclinedAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
        break;
    }
    return MsgAnswer::Cancel;
}

Dialogs& ui() {
    return *Slot();
}

std::unique_ptr<Dialogs> SetDialogs(std::unique_ptr<Dialogs> dialogs) {
    // A null argument reinstalls the stderr service, so the slot is never left empty for ui() to
    // dereference.
    if (!dialogs) dialogs = std::make_unique<StderrDialogs>();
    Slot().swap(dialogs);
    return dialogs;
}

} // namespace vellora::platform

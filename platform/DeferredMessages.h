// Holds back informing message boxes while a pixel operation runs inside a mouse drag: a modal
// box would run the event loop mid-drag and deliver the rest of the drag to a half-done state.
// Boxes with a lone Ok are queued and shown, in order, when the guard ends; questions and
// dialogs are shown at once, since their answers are needed.
#pragma once

#include "platform/Dialogs.h"

#include <memory>

namespace vellora::platform {

class DeferredMessages {
public:
    DeferredMessages();
    // Puts the previous service back, then shows what was held back through it.
    ~DeferredMessages();
    DeferredMessages(const DeferredMessages&) = delete;
    DeferredMessages& operator=(const DeferredMessages&) = delete;

private:
    class Queue;
    Queue* queue_; // owned by the dialog service while installed
};

} // namespace vellora::platform

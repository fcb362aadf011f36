/*
 * A Queue replaces the dialog service for as long as a guard lives. It wraps the service it
 * replaced, keeps boxes whose only button is Ok in the order they arrive, and hands every other
 * call straight to the wrapped service. The destructor puts that service back and then shows the
 * held boxes.
 */
#include "platform/DeferredMessages.h"

#include <vector>

namespace vellora::platform {

class DeferredMessages::Queue final : public Dialogs {
public:
    struct Held {
        QString text;
        MsgIcon icon;
        QString title;
    };

    explicit Queue(std::unique_ptr<Dialogs> inner) : inner(std::move(inner)) {}

    MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title) override {
        // Any other buttons need a real answer, so only boxes with a lone Ok are held; the caller
        // gets Ok at once.
        if (buttons != MsgButtons::Ok) return inner->MsgBox(text, buttons, icon, title);
        held.push_back({text, icon, title});
        return MsgAnswer::Ok;
    }
    std::optional<QString> OpenFile(const FileDialogRequest& request) override {
        return inner->OpenFile(request);
    }
    std::optional<QString> SaveFile(const FileDialogRequest& request) override {
        return inner->SaveFile(request);
    }
    std::optional<QColor> PickColour(const QColor& initial) override {
        return inner->PickColour(initial);
    }
    bool ShowPrinter(QPrinter* printer) override { return inner->ShowPrinter(printer); }

    std::unique_ptr<Dialogs> inner;
    std::vector<Held> held;
};

DeferredMessages::DeferredMessages() {
    // Created with no inner service, because SetDialogs returns the service it replaces only once
    // the queue is installed. That returned service then becomes the queue's inner one.
    auto queue = std::make_unique<Queue>(nullptr);
    queue_ = queue.get();
    queue_->inner = SetDialogs(std::move(queue));
}

DeferredMessages::~DeferredMessages() {
    // Guards nest, so the service in place is this guard's queue.
    std::unique_ptr<Dialogs> mine = SetDialogs(std::move(queue_->inner));
    auto* queue = static_cast<Queue*>(mine.get());
    // The held boxes are shown only after the swap back, in the order they were queued.
    for (const Queue::Held& h : queue->held)
        ui().MsgBox(h.text, MsgButtons::Ok, h.icon, h.title);
}

} // namespace vellora::platform

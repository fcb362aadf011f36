/*
 * Stores each request in the matching recorded list and answers from the front of the matching
 * script. Once a script is empty, it falls back to a fixed default. ScopedRecorder installs a new
 * recorder as the dialog service and puts the previous service back when it is destroyed.
 */
#include "platform/testing/RecordingDialogs.h"

namespace vellora::platform::testing {
namespace {

// unscripted is taken by value and replaced by the popped answer, so an empty script returns the
// default unchanged.
template <typename T> T Next(std::deque<T>& script, T unscripted) {
    if (!script.empty()) {
        unscripted = script.front();
        script.pop_front();
    }
    return unscripted;
}

MsgAnswer FirstButton(MsgButtons buttons) {
    // YesNo and YesNoCancel default to Yes; every other button set defaults to Ok.
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes
                                                                              : MsgAnswer::Ok;
}

} // namespace

std::vector<QString> RecordingDialogs::Texts() const {
    std::vector<QString> texts;
    for (const ShownMessage& m : messages)
        texts.push_back(m.text);
    return texts;
}

MsgAnswer RecordingDialogs::MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                   const QString& title) {
    // Recorded before the answer is chosen, so the message is listed even when the script is
    // empty.
    messages.push_back({text, title, icon, buttons});
    return Next(msgAnswers, FirstButton(buttons));
}

std::optional<QString> RecordingDialogs::OpenFile(const FileDialogRequest& request) {
    openRequests.push_back(request);
    // The explicit template argument is needed because nullopt alone could not deduce T.
    return Next<std::optional<QString>>(openAnswers, std::nullopt);
}

std::optional<QString> RecordingDialogs::SaveFile(const FileDialogRequest& request) {
    saveRequests.push_back(request);
    return Next<std::optional<QString>>(saveAnswers, std::nullopt);
}

std::optional<QColor> RecordingDialogs::PickColour(const QColor& initial) {
    colourRequests.push_back(initial);
    return Next<std::optional<QColor>>(colourAnswers, std::nullopt);
}

bool RecordingDialogs::ShowPrinter(QPrinter*) {
    ++printerRequests;
    return Next(printerAnswers, false);
}

ScopedRecorder::ScopedRecorder() {
    auto recorder = std::make_unique<RecordingDialogs>();
    // The raw pointer is taken before ownership moves into the service, which keeps the recorder
    // alive while it is installed.
    recorder_ = recorder.get();
    previous_ = SetDialogs(std::move(recorder));
}

ScopedRecorder::~ScopedRecorder() {
    // The service returned here, the recorder, is dropped, so references obtained through
    // operator* must not outlive this object.
    SetDialogs(std::move(previous_));
}

} // namespace vellora::platform::testing

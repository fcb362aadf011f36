// A dialog service for tests: answers come from scripts, and everything shown is recorded.
// Unscripted message boxes answer with their first button (Ok or Yes); unscripted dialogs are
// cancelled.
#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <vector>

namespace vellora::platform::testing {

struct ShownMessage {
    QString text;
    QString title;
    MsgIcon icon;
    MsgButtons buttons;
};

class RecordingDialogs final : public Dialogs {
public:
    // Scripts, consumed front first.
    std::deque<MsgAnswer> msgAnswers;
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QColor>> colourAnswers;
    std::deque<bool> printerAnswers;

    // What was shown, in order.
    std::vector<ShownMessage> messages;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<QColor> colourRequests;
    int printerRequests = 0;

    // The texts of the messages shown, in order.
    std::vector<QString> Texts() const;

    MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title) override;
    std::optional<QString> OpenFile(const FileDialogRequest& request) override;
    std::optional<QString> SaveFile(const FileDialogRequest& request) override;
    std::optional<QColor> PickColour(const QColor& initial) override;
    bool ShowPrinter(QPrinter* printer) override;
};

// Installs a fresh recorder for its lifetime and then puts back the service it replaced.
class ScopedRecorder {
public:
    ScopedRecorder();
    ~ScopedRecorder();
    ScopedRecorder(const ScopedRecorder&) = delete;
    ScopedRecorder& operator=(const ScopedRecorder&) = delete;

    RecordingDialogs& operator*() { return *recorder_; }
    RecordingDialogs* operator->() { return recorder_; }

private:
    RecordingDialogs* recorder_; // owned by the dialog service while installed
    std::unique_ptr<Dialogs> previous_;
};

} // namespace vellora::platform::testing

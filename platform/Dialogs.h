// Message boxes and common dialogs behind one interface. The windows install the Qt
// implementation; tests install a recorder that scripts the answers; the command-line tool
// prints messages to stderr. Code below the windows only ever talks to this interface.
#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

class QPrinter;

namespace vellora::platform {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// A file filter as description and pattern pairs separated by "|", e.g.
// "JPEG files (*.jpg)|*.jpg|BMP files (*.bmp)|*.bmp".
struct FileDialogRequest {
    QString title;
    QString filter;
    QString initialFile; // may be empty
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An empty title stands for the program's own title ("Vellora").
    virtual MsgAnswer MsgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                             MsgIcon icon = MsgIcon::None, const QString& title = {}) = 0;

    // The chosen path, or nothing when the user cancels (or the dialog fails).
    virtual std::optional<QString> OpenFile(const FileDialogRequest& request) = 0;
    // The save dialog asks before overwriting an existing file.
    virtual std::optional<QString> SaveFile(const FileDialogRequest& request) = 0;

    virtual std::optional<QColor> PickColour(const QColor& initial) = 0;

    // True when the user confirmed the printer dialog for the printer (set up by the dialog).
    virtual bool ShowPrinter(QPrinter* printer) = 0;
};

// The answer of a box that is closed without choosing (Escape, the title bar, or a tool that
// cannot ask): Cancel where there is one, otherwise No, or Ok for a lone Ok.
MsgAnswer DeclinedAnswer(MsgButtons buttons);

// The process-wide dialog service, like the platform's own message box facility. Until a
// window or tool installs one, a quiet implementation writes messages to stderr and cancels
// every dialog.
Dialogs& ui();
// Installs a new service and returns the previous one (so tests can put it back).
std::unique_ptr<Dialogs> SetDialogs(std::unique_ptr<Dialogs> dialogs);

} // namespace vellora::platform

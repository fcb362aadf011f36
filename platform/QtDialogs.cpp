/*
 * Maps the program's requests for a message box and for file, colour and printer dialogs onto Qt's
 * modal dialogs. Each dialog is parented to whichever window is active. Small helpers translate
 * the enumerations in both directions. A cancelled dialog comes back as an empty optional or false
 * rather than a value.
 */
#include "platform/QtDialogs.h"

#include "platform/FileFilter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace vellora::platform {
namespace {

QString TitleOf(const QString& title) {
    // An empty title is replaced by the program's name, so the box never shows a blank title bar.
    return title.isEmpty() ? QStringLiteral("Vellora") : title;
}

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    // MsgIcon::None and any value outside the enumeration both get no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::Ok:
        break;
    }
    // Ok is the fallback for MsgButtons::Ok and for any unlisted value.
    return QMessageBox::Ok;
}

// Closing the box with Escape or its title bar counts as its way out: Cancel where there is
// one, otherwise No (or Ok for a lone Ok).
MsgAnswer AnswerOf(int button, MsgButtons buttons) {
    switch (button) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        break;
    }
    return DeclinedAnswer(buttons);
}

QWidget* Owner() {
    // Null when no window of the application is active, which leaves the dialog without an owner.
    return QApplication::activeWindow();
}

std::optional<QString> Chosen(const QString& path) {
    // Qt's file dialogs return an empty string when cancelled, so an empty path means no choice
    // was made.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

} // namespace

MsgAnswer QtDialogs::MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                            const QString& title) {
    QMessageBox box(IconOf(icon), TitleOf(title), text, ButtonsOf(buttons), Owner());
    return AnswerOf(box.exec(), buttons);
}

std::optional<QString> QtDialogs::OpenFile(const FileDialogRequest& request) {
    return Chosen(QFileDialog::getOpenFileName(Owner(), request.title, request.initialFile,
                                               ToQtFileFilter(request.filter)));
}

std::optional<QString> QtDialogs::SaveFile(const FileDialogRequest& request) {
    return Chosen(QFileDialog::getSaveFileName(Owner(), request.title, request.initialFile,
                                               ToQtFileFilter(request.filter)));
}

std::optional<QColor> QtDialogs::PickColour(const QColor& initial) {
    const QColor colour = QColorDialog::getColor(initial, Owner());
    // Cancelling the colour dialog yields an invalid colour, which becomes no choice.
    if (!colour.isValid()) return std::nullopt;
    return colour;
}

bool QtDialogs::ShowPrinter(QPrinter* printer) {
    // A null printer returns false without showing anything.
    if (!printer) return false;
    QPrintDialog dialog(printer, Owner());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vellora::platform

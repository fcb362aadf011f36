// Qt's dialogs behind the dialog service, answered the way a user would answer them.
#include "platform/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace vellora::platform {
namespace {

// Runs act on the modal dialog once it is up. A dialog that act failed to close is
// rejected a few seconds later, so a failing check fails the test instead of hanging it.
void WhenShown(std::function<void(QWidget*)> act) {
    // The timer has no parent and deletes itself once it finds a modal. The caller must arm it
    // before the blocking dialog call, because the ticks are only delivered inside that dialog's
    // event loop.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The timer is stopped before act runs, so a nested event loop that act starts cannot
            // fire it again and act the same dialog twice.
            timer->stop();
            timer->deleteLater();
            act(modal);
            // With modal as the context, the fallback is dropped if the dialog is destroyed first,
            // and isVisible skips dialogs that act has already closed.
            QTimer::singleShot(5000, modal, [modal] {
                if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) {
                    qWarning("dialog still open after the scripted answer; rejecting it");
                    dialog->reject();
                }
            });
        }
    });
    timer->start();
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void messageBoxShowsTitleIconAndAnswersWithTheButtonClicked() {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenShown([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            title = box->windowTitle();
            icon = box->icon();
            // This click is the user's answer; MsgBox has to map Qt's No button back to
            // MsgAnswer::No.
            box->button(QMessageBox::No)->click();
        });
        QtDialogs dialogs;
        // The title argument is empty, so the box is expected to carry "Vellora" as its window
        // title.
        QCOMPARE(
            dialogs.MsgBox("Quit without Saving?", MsgButtons::YesNoCancel, MsgIcon::Critical, {}),
            MsgAnswer::No);
        QCOMPARE(title, QStringLiteral("Vellora"));
        QCOMPARE(icon, QMessageBox::Critical);
    }

    // Escape stands for the cancel choice: with OkCancel it has to give Cancel, and with only Ok
    // it has to give Ok.
    void escapeAnswersCancelOrOk() {
        QtDialogs dialogs;
        WhenShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QCOMPARE(dialogs.MsgBox("Sure?", MsgButtons::OkCancel, MsgIcon::None, "T"),
                 MsgAnswer::Cancel);
        WhenShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QCOMPARE(dialogs.MsgBox("Note", MsgButtons::Ok, MsgIcon::None, "T"), MsgAnswer::Ok);
    }

    void openDialogUsesTheConvertedFilterAndReturnsTheChoice() {
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.jpg");
        QFile file(path);
        // The file has to exist for the file dialog's own checks on accept to take it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QStringList filters;
        WhenShown([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            // Typed as a user would: selectFile() leaves the name box alone while it has
            // focus, and the folder's listing arrives from another thread.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setText(path);
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own checks run
        });
        QtDialogs dialogs;
        const auto chosen =
            dialogs.OpenFile({"Load Image", "JPEG|*.jpg;*.jpeg|Bitmaps|*.bmp", dir.path()});
        QCOMPARE(filters, QStringList({"JPEG (*.jpg *.jpeg)", "Bitmaps (*.bmp)"}));
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, path);

        // Rejecting a save dialog has to yield no path.
        WhenShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        QCOMPARE(dialogs.SaveFile({"Save", "Projects|*.vel", dir.path()}), std::nullopt);
    }

    void colourDialogReturnsTheColourOrNothing() {
        QtDialogs dialogs;
        WhenShown([](QWidget* w) {
            auto* dialog = qobject_cast<QColorDialog*>(w);
            QVERIFY(dialog);
            // The colour set here differs from the starting red, so the result shows that the
            // dialog's choice was returned.
            dialog->setCurrentColor(QColor(10, 20, 30));
            dialog->accept();
        });
        QCOMPARE(dialogs.PickColour(Qt::red), std::optional<QColor>(QColor(10, 20, 30)));
        WhenShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        QCOMPARE(dialogs.PickColour(Qt::red), std::nullopt);
    }

    void printerDialogReportsTheUsersChoice() {
        QPrinter printer;
        QtDialogs dialogs;
        WhenShown([](QWidget* w) {
            QVERIFY(qobject_cast<QPrintDialog*>(w));
            qobject_cast<QDialog*>(w)->reject();
        });
        // Cancelling the print dialog reports false.
        QVERIFY(!dialogs.ShowPrinter(&printer));
        // No WhenShown is armed, so a null printer has to return false without opening a dialog,
        // or the test would hang.
        QVERIFY(!dialogs.ShowPrinter(nullptr));
    }
};

} // namespace vellora::platform

// QTEST_MAIN makes the application and runs each private slot as a test; the moc include supplies
// the Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(vellora::platform::QtDialogsTest)
#include "QtDialogsTest.moc"

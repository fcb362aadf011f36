// The main window's printing as a user meets it: "Print Selected", "Print All" with the month
// choice, "Set Printer Margins", and the progress line. The month choice and the margins window
// are driven with the mouse and keys; the printer dialog is answered by script and prints to a
// PDF file, as it offers when there is no printer.
#include "app/document/CalendarRecord.h"
#include "app/layout/Advanced.h"
#include "app/layout/SelectPrintMonths.h"
#include "app/main/Main.h"
#include "app/main/MonthBox.h"
#include "app/settings/IniFile.h"
#include "platform/Screen.h"
#include "platform/testing/RecordingDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vellora;
using mainwindow::Main;
using platform::testing::ScopedRecorder;

namespace {

// Runs `act` on the next modal dialog of type D once it shows.
template <class D, class Act> void WhenModal(Act act) {
    // Polls every 10 ms because the click that opens a modal dialog does not return until the
    // dialog closes, so `act` has to run from a timer firing inside the dialog's own event loop.
    // The timer has no parent and frees itself through deleteLater once it has found its dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // Null when no modal widget is up or when it is of another type, so the timer keeps
        // polling until a D appears.
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // Stopped before `act` runs, because `act` may click buttons and process events; a timer
        // still running could fire again and act on the same dialog twice.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

void Tick(QCheckBox* box) {
    // Clicks 8 pixels in from the left edge at half height, rather than at the centre that
    // QTest::mouseClick uses by default.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Unticks every month but those listed, then OK.
void ChooseMonths(layout::SelectPrintMonths* dialog, std::initializer_list<int> keep) {
    // Each click toggles a box, so this relies on every month being ticked when the dialog opens.
    // With keep {1, 4, 9}, nine boxes are unticked and February, May and October stay ticked,
    // which is what the print tests then look for in the PDF.
    for (int m = 0; m < 12; ++m)
        if (std::find(keep.begin(), keep.end(), m) == keep.end()) Tick(dialog->Check1[m]);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
}

// Extracts the PDF's text with the pdftotext tool; the "-" output argument sends the text to
// standard output. If the tool cannot start or the file is missing, the result is empty.
QString PdfText(const QString& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// A left click that arrives as the user's would: queued, delivered when events are processed.
void PostClick(QWidget* target) {
    // A real press reports the left button as held and a real release reports no button held; the
    // events are built the same way. Because they are posted, not sent, they wait in the queue
    // until the code under test processes events.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            target,
            new QMouseEvent(type, at, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {}));
}

} // namespace

// init gives every test a new temporary folder, dialog recorder, calendar record and window, with
// the printer sending its output to a PDF in that folder; cleanup destroys them in reverse order.
// The calendar record is not reset in cleanup; the next init replaces it.
class MainPrintTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Replaces the application's dialogs for the test's lifetime: answers are queued in it and the
    // requests made are counted there.
    std::unique_ptr<ScopedRecorder> dialogs;
    std::unique_ptr<document::CalendarRecord> calendar;
    std::unique_ptr<Main> window;
    QString pdf;
    // Every text the progress line takes during a test, in order.
    QStringList progress;
    // Turned false as soon as the progress line changes to anything but the final "All Good" while
    // the wait cursor is not shown.
    bool waitCursorThroughout = true;

    // The first dereference goes through the unique_ptr, the second through the ScopedRecorder
    // itself.
    platform::testing::RecordingDialogs& D() { return **dialogs; }
    template <class T> T* Child(const char* name) {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        // qFatal stops the whole run, not only the current test, when no child has that object
        // name.
        if (!child) qFatal("no control %s", name);
        return child;
    }
    QPushButton* Button(const char* name) { return Child<QPushButton>(name); }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        dialogs = std::make_unique<ScopedRecorder>();
        calendar = std::make_unique<document::CalendarRecord>();
        // The temporary folder is the window's data folder, so settings it writes can be read back
        // from dir->path(), as the margins test does.
        window = std::make_unique<Main>(*calendar, dir->path());
        window->resize(1280, 860);
        window->Load();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        pdf = dir->filePath("printed.pdf");
        // Sends printed pages to printed.pdf in the temporary folder; whether the printer dialog
        // is accepted comes from printerAnswers.
        window->Printer().setOutputFormat(QPrinter::PdfFormat);
        window->Printer().setOutputFileName(pdf);
        progress.clear();
        waitCursorThroughout = true;
        // Connected after Load and show, so only progress texts set by the test's own actions are
        // recorded. Other tests connect more lambdas to the same signal later; Qt calls them in
        // connection order, so this one has already appended the text when theirs run.
        connect(Child<QLineEdit>("Text1"), &QLineEdit::textChanged, this,
                [this](const QString& text) {
                    progress << text;
                    // "All Good" is exempt because the tests also check that the cursor is back to
                    // normal once printing ends.
                    if (text != QStringLiteral("All Good") && !platform::IsWaitCursor())
                        waitCursorThroughout = false;
                });
    }
    void cleanup() {
        window.reset();
        dialogs.reset();
        dir.reset();
    }

    void printAllSendsTheTickedMonthsWithProgress() {
        QVERIFY(Button("Command10")->isEnabled());
        // Accepts one printer dialog; any later printer dialog in the same test gets no scripted
        // answer.
        D().printerAnswers = {true};
        WhenModal<layout::SelectPrintMonths>([](layout::SelectPrintMonths* dialog) {
            ChooseMonths(dialog, {1, 4, 9});
        });
        QTest::mouseClick(Button("Command10"), Qt::LeftButton);

        // One printer dialog serves all three months.
        QCOMPARE(D().printerRequests, 1);
        // Three months each give a "Sending Job" and a "Sent Job" line: 3 × 2 = 6, plus the final
        // "All Good" = 7.
        QCOMPARE(progress.size(), 7);
        QVERIFY(progress[0].startsWith(QStringLiteral("Sending Job ")));
        QVERIFY(progress[1].startsWith(QStringLiteral("Sent Job ")));
        QCOMPARE(progress.back(), QStringLiteral("All Good"));
        QCOMPARE(Child<QLineEdit>("Text1")->text(), QStringLiteral("All Good"));
        QVERIFY(waitCursorThroughout);
        QVERIFY(!platform::IsWaitCursor());
        const QString text = PdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("February 2005")));
        QVERIFY(text.contains(QStringLiteral("May 2005")));
        QVERIFY(text.contains(QStringLiteral("October 2005")));
        // January was unticked by ChooseMonths, so its heading must not be in the PDF.
        QVERIFY(!text.contains(QStringLiteral("January 2005")));
        // The selected month (December after start-up) is still the selected one.
        QCOMPARE(calendar->PreViewDateIndex, 11);
    }

    void printAllRepaintsBetweenMonthsButTakesNoInput() {
        mainwindow::MonthBox* march = nullptr;
        for (mainwindow::MonthBox* box : window->findChildren<mainwindow::MonthBox*>())
            if (box->Month() == 2) march = box;
        QVERIFY(march);
        QSignalSpy marchClicks(march, &mainwindow::MonthBox::Released);

        // At every line an event is queued, as a repaint or a window system's message would be:
        // it must be handled by the next line, while the print goes on. At the first line the
        // user clicks "Print All" and a month box, presses Ctrl+S and closes the window: none of
        // it may act.
        // A second month choice, should one open, is noted and cancelled.
        bool choseTwice = false;
        // Started only from the first progress line, so it only watches while the print runs;
        // Command2 is the button that cancels the month choice.
        QTimer secondChoice;
        secondChoice.setInterval(10);
        connect(&secondChoice, &QTimer::timeout, this, [&] {
            if (auto* dialog =
                    qobject_cast<layout::SelectPrintMonths*>(QApplication::activeModalWidget())) {
                choseTwice = true;
                QTest::mouseClick(dialog->Command2, Qt::LeftButton);
            }
        });
        // Each progress line queues one call that increments `handled`. If the print loop
        // processes events between lines, `handled` has caught up with `queued` by the time the
        // next line arrives.
        int queued = 0;
        int handled = 0;
        bool handledEachTime = true;
        connect(Child<QLineEdit>("Text1"), &QLineEdit::textChanged, this, [&](const QString&) {
            if (handled != queued) handledEachTime = false;
            ++queued;
            QMetaObject::invokeMethod(
                this, [&] { ++handled; }, Qt::QueuedConnection);
            // The lambda from init has already added this text, so a size of 1 means this is the
            // first line of the print.
            if (progress.size() != 1) return;
            secondChoice.start();
            for (QWidget* target :
                 {static_cast<QWidget*>(Button("Command10")), static_cast<QWidget*>(march)})
                PostClick(target);
            // Posted like a user closing the window; the window still being visible afterwards
            // shows the close was refused while printing.
            QCoreApplication::postEvent(window.get(), new QCloseEvent);
            // A save dialog opened by this shortcut would show up in saveRequests, which must stay
            // empty.
            QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        });
        D().printerAnswers = {true};
        WhenModal<layout::SelectPrintMonths>([](layout::SelectPrintMonths* dialog) {
            ChooseMonths(dialog, {1, 4, 9});
        });
        QTest::mouseClick(Button("Command10"), Qt::LeftButton);

        // The same seven lines as an undisturbed print: the posted clicks, close and key started
        // nothing new.
        QCOMPARE(progress.size(), 7);
        QCOMPARE(progress.back(), QStringLiteral("All Good"));
        QVERIFY(handledEachTime);
        QCOMPARE(handled, queued);
        QVERIFY(waitCursorThroughout);
        secondChoice.stop();
        QVERIFY(!choseTwice);
        QCOMPARE(D().printerRequests, 1);
        QCOMPARE(marchClicks.count(), 0);
        QVERIFY(D().saveRequests.empty());
        QVERIFY(window->isVisible());
        QCOMPARE(calendar->PreViewDateIndex, 11);
        // Once printing is over the window takes input again.
        QTest::mouseClick(march, Qt::LeftButton);
        QCOMPARE(marchClicks.count(), 1);
    }

    void escapeStopsPrintAllAfterTheMonthBeingSent() {
        // Escape is posted on the first line, "Sending Job", so it is handled while February is
        // being sent.
        connect(Child<QLineEdit>("Text1"), &QLineEdit::textChanged, this, [this](const QString&) {
            if (progress.size() == 1)
                QCoreApplication::postEvent(window.get(),
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        });
        D().printerAnswers = {true};
        WhenModal<layout::SelectPrintMonths>([](layout::SelectPrintMonths* dialog) {
            ChooseMonths(dialog, {1, 4, 9});
        });
        QTest::mouseClick(Button("Command10"), Qt::LeftButton);
        // "Sending Job", "Sent Job", then "Printing stopped": February finishes, and May and
        // October are never sent.
        QCOMPARE(progress.size(), 3);
        QVERIFY(progress[1].startsWith(QStringLiteral("Sent Job ")));
        QCOMPARE(progress.back(), QStringLiteral("Printing stopped"));
        const QString text = PdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("February 2005")));
        QVERIFY(!text.contains(QStringLiteral("May 2005")));
    }

    void printAllCancelledOrWithNothingTicked() {
        // Command2 cancels the month choice, so no printer dialog is asked for and the progress
        // line never changes.
        WhenModal<layout::SelectPrintMonths>([](layout::SelectPrintMonths* dialog) {
            QTest::mouseClick(dialog->Command2, Qt::LeftButton);
        });
        QTest::mouseClick(Button("Command10"), Qt::LeftButton);
        QCOMPARE(D().printerRequests, 0);
        QVERIFY(progress.isEmpty());

        // With no month ticked, the printer dialog is still asked for and the progress line goes
        // straight to "All Good", but no PDF is written.
        D().printerAnswers = {true};
        WhenModal<layout::SelectPrintMonths>(
            [](layout::SelectPrintMonths* dialog) { ChooseMonths(dialog, {}); });
        QTest::mouseClick(Button("Command10"), Qt::LeftButton);
        QCOMPARE(D().printerRequests, 1);
        QCOMPARE(progress, QStringList{QStringLiteral("All Good")});
        QVERIFY(!QFile::exists(pdf));

        // A cancelled printer dialog prints nothing.
        WhenModal<layout::SelectPrintMonths>(
            [](layout::SelectPrintMonths* dialog) { ChooseMonths(dialog, {0}); });
        QTest::mouseClick(Button("Command10"), Qt::LeftButton);
        QCOMPARE(D().printerRequests, 2);
        QVERIFY(!QFile::exists(pdf));
        // Still the single "All Good" from the previous print: the cancelled print added no line.
        QCOMPARE(progress.size(), 1);
    }

    void printSelectedPrintsTheClickedMonth() {
        mainwindow::MonthBox* march = nullptr;
        for (mainwindow::MonthBox* box : window->findChildren<mainwindow::MonthBox*>())
            if (box->Month() == 2) march = box;
        QVERIFY(march);
        // A left click on March makes it the selected month, index 2.
        QTest::mouseClick(march, Qt::LeftButton);
        QCOMPARE(calendar->PreViewDateIndex, 2);

        // No printer answer is queued, so this first printer dialog is cancelled and no PDF
        // appears.
        QTest::mouseClick(Button("Command1"), Qt::LeftButton);
        QCOMPARE(D().printerRequests, 1);
        QVERIFY(!QFile::exists(pdf));

        D().printerAnswers = {true};
        QTest::mouseClick(Button("Command1"), Qt::LeftButton);
        QCOMPARE(D().printerRequests, 2);
        const QString text = PdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("March 2005")));
        QVERIFY(!text.contains(QStringLiteral("April 2005")));
        // Printing the selected month leaves the selection where it was.
        QCOMPARE(calendar->PreViewDateIndex, 2);
    }

    void setPrinterMarginsHandsTheAreaToTheMainWindow() {
        // Must be armed before the click below, because that click does not return until the
        // margins window closes.
        WhenModal<layout::Advanced>([](layout::Advanced* margins) {
            // Text1[2] is expected to show 97 when the window opens; Text1[0] is the field edited
            // here.
            QCOMPARE(margins->Text1[2]->text(), QStringLiteral("97"));
            QLineEdit* left = margins->Text1[0];
            left->setFocus();
            // The existing text is selected, so typing "5" replaces it instead of appending to it.
            left->selectAll();
            QTest::keyClicks(left, QStringLiteral("5"));
            // Command3 is the button that hands the typed area back to the main window.
            QTest::mouseClick(margins->Command3, Qt::LeftButton);
        });
        QTest::mouseClick(Button("Command7"), Qt::LeftButton);
        // The new value is checked in three places: the main window's field, the session model,
        // and the "Main" section of the settings file in the data folder.
        QCOMPARE(Child<QLineEdit>("PrintAreaX1")->text(), QStringLiteral("5"));
        QCOMPARE(window->Session().Model().PrintAreaX1, 5.0f);
        QCOMPARE(settings::IniFile(dir->path())
                     .ReadSetting(QStringLiteral("Main"), QStringLiteral("PrintAreaX1")),
                 std::optional(QStringLiteral("5")));
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot as a test, with init before and
// cleanup after each one. The moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_MAIN(MainPrintTest)
#include "MainPrintTest.moc"

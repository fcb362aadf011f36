// The margins window and the month choice, driven with the mouse and the keyboard; message
// boxes and the printer dialog answered by script.
#include "app/document/CalendarRecord.h"
#include "app/layout/Advanced.h"
#include "app/layout/PageSession.h"
#include "app/layout/PrintJobs.h"
#include "app/layout/SelectPrintMonths.h"
#include "app/settings/IniFile.h"
#include "platform/testing/RecordingDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vellora;
using platform::testing::ScopedRecorder;

namespace {

// The main window's four print-area fields.
struct MainFields {
    // Builds a parent widget named "Main" with four print-area fields holding 0, 0, 97 and 94. The
    // fields are children of main, so they are deleted along with it.
    MainFields() {
        // The same name is the section the margins test later reads the saved values from.
        main.setObjectName(QStringLiteral("Main"));
        const char* names[] = {"PrintAreaX1", "PrintAreaY1", "PrintAreaX2", "PrintAreaY2"};
        const char* texts[] = {"0", "0", "97", "94"};
        for (std::size_t i = 0; i < 4; ++i) {
            fields[i] = new QLineEdit(QString::fromLatin1(texts[i]), &main);
            fields[i]->setObjectName(QString::fromLatin1(names[i]));
        }
    }
    QWidget main;
    // Brace initialisation starts all four pointers as null until the constructor fills them.
    layout::PrintAreaFields fields{};
};

// Clears the field and types the new text one key at a time, so the field's input checks see each
// keystroke. For example, "150" arrives as '1', '5', '0'.
void Retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Samples every third pixel in each direction and ignores alpha. It returns true at the first
// pixel that is not white.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
    return false;
}

// Runs `act` on the modal dialog once it shows.
template <class Act> void WhenModal(Act act) {
    // A zero-time timer runs once the event loop turns, which happens inside the modal dialog's
    // own loop. It must therefore be armed before the call that opens the dialog. qobject_cast
    // gives null when the modal widget is not a SelectPrintMonths, and the callers check for that.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(qobject_cast<layout::SelectPrintMonths*>(modal));
    });
}

} // namespace

// Each private slot is run as one test. Every test builds its IniFile on the same temporary
// folder, so settings written by one test can be seen by the tests after it.
class PrintWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void marginWindowOpensOnTheMainWindowsAreaAndShowsTheTestPage() {
        ScopedRecorder dialogs;
        MainFields main;
        // The main window's left edge is changed before the margins window opens, to show that the
        // window copies the current fields rather than defaults.
        main.fields[0]->setText(QStringLiteral("3"));
        const settings::IniFile ini(dir.path());
        layout::Advanced advanced(main.fields, ini);
        QCOMPARE(advanced.windowTitle(), QStringLiteral("Printer Margin Settings"));
        QCOMPARE(advanced.Text1[0]->text(), QStringLiteral("3"));
        QCOMPARE(advanced.Text1[3]->text(), QStringLiteral("94"));
        QVERIFY(HasInk(advanced.PreviewPicture()));
        // The resolution text starts at 2.0.
        QCOMPARE(advanced.Text2->text(), QStringLiteral("2.0"));
        QVERIFY(dialogs->messages.empty());
    }

    void marginFieldsTakeDigitsUpTo100Only() {
        ScopedRecorder dialogs;
        MainFields main;
        const settings::IniFile ini(dir.path());
        layout::Advanced advanced(main.fields, ini);
        advanced.show();
        QLineEdit* left = advanced.Text1[0];

        Retype(left, QStringLiteral("20"));
        QCOMPARE(left->text(), QStringLiteral("20"));
        // Typing 150: "15" is taken, the 0 that makes 150 is refused.
        Retype(left, QStringLiteral("150"));
        QCOMPARE(left->text(), QStringLiteral("15"));
        // Letters, signs and decimal points never reach the field.
        QTest::keyClicks(left, QStringLiteral("a-.x"));
        QCOMPARE(left->text(), QStringLiteral("15"));
        // A paste that is not a margin gives the field back its last text.
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        left->selectAll();
        // A pasted text that is not a whole percent up to 100 must leave the field's previous text
        // in place.
        QTest::keyClick(left, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(left->text(), QStringLiteral("15"));
        QApplication::clipboard()->setText(QStringLiteral("7"));
        left->selectAll();
        QTest::keyClick(left, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(left->text(), QStringLiteral("7"));
        QVERIFY(dialogs->messages.empty());
    }

    void theWindowCannotCloseWhileTheMarginsFail() {
        ScopedRecorder dialogs;
        MainFields main;
        const settings::IniFile ini(dir.path());
        layout::Advanced advanced(main.fields, ini);
        advanced.show();
        QVERIFY(QTest::qWaitForWindowExposed(&advanced));
        // A right edge of 5 lies left of the left edge of 10. The check corrects the left edge to
        // 0 and keeps the window open.
        const char* bad[] = {"10", "10", "5", "90"};
        for (std::size_t i = 0; i < 4; ++i)
            Retype(advanced.Text1[i], QString::fromLatin1(bad[i]));

        QTest::mouseClick(advanced.Command3, Qt::LeftButton);
        QVERIFY(advanced.isVisible());
        QCOMPARE(dialogs->messages.size(), std::size_t{1});
        QCOMPARE(dialogs->messages[0].text, QStringLiteral("Margin values not valid"));
        QCOMPARE(dialogs->messages[0].title, QStringLiteral("Error Setting Margins"));
        QCOMPARE(dialogs->messages[0].icon, platform::MsgIcon::Critical);
        // Corrected: a right edge left of the left one sets the left to 0.
        QCOMPARE(advanced.Text1[0]->text(), QStringLiteral("0"));
        QCOMPARE(advanced.Text1[2]->text(), QStringLiteral("5"));
        // Nothing reached the main window or the settings yet.
        QCOMPARE(main.fields[2]->text(), QStringLiteral("97"));

        // The close box and Escape go through the same check.
        for (std::size_t i = 0; i < 4; ++i)
            Retype(advanced.Text1[i], QStringLiteral("50"));
        // With all four edges at 50, both pairs are equal. close() returns false and corrects the
        // left and top edges to 0.
        QVERIFY(!advanced.close());
        QVERIFY(advanced.isVisible());
        QCOMPARE(advanced.Text1[0]->text(), QStringLiteral("0"));
        QCOMPARE(advanced.Text1[1]->text(), QStringLiteral("0"));
        Retype(advanced.Text1[0], QStringLiteral("60"));
        // A left edge of 60 now lies past the right edge of 50, so Escape gives the third error
        // message.
        QTest::keyClick(&advanced, Qt::Key_Escape);
        QVERIFY(advanced.isVisible());
        QCOMPARE(dialogs->messages.size(), std::size_t{3});

        // Good values close the window, reach the main window and are remembered.
        const char* good[] = {"4", "3", "96", "95"};
        for (std::size_t i = 0; i < 4; ++i)
            Retype(advanced.Text1[i], QString::fromLatin1(good[i]));
        QTest::mouseClick(advanced.Command3, Qt::LeftButton);
        QVERIFY(!advanced.isVisible());
        QCOMPARE(dialogs->messages.size(), std::size_t{3});
        const char* keys[] = {"PrintAreaX1", "PrintAreaY1", "PrintAreaX2", "PrintAreaY2"};
        for (std::size_t i = 0; i < 4; ++i) {
            QCOMPARE(main.fields[i]->text(), QString::fromLatin1(good[i]));
            // ReadSetting returns an optional. Each saved value must be present and equal to what
            // was typed.
            QCOMPARE(ini.ReadSetting(QStringLiteral("Main"), QString::fromLatin1(keys[i])),
                     std::optional(QString::fromLatin1(good[i])));
        }
    }

    void refreshViewAndTestPageCheckFirst() {
        ScopedRecorder dialogs;
        MainFields main;
        const settings::IniFile ini(dir.path());
        layout::Advanced advanced(main.fields, ini);
        const QString pdf = dir.filePath("test-page.pdf");
        advanced.Printer().setOutputFormat(QPrinter::PdfFormat);
        advanced.Printer().setOutputFileName(pdf);
        advanced.show();

        // A right edge of 0 fails the check. It is corrected to 100 before any printer dialog is
        // asked for.
        Retype(advanced.Text1[2], QStringLiteral("0"));
        QTest::mouseClick(advanced.Command1, Qt::LeftButton);
        QCOMPARE(dialogs->messages.size(), std::size_t{1});
        QCOMPARE(dialogs->printerRequests, 0);
        QCOMPARE(advanced.Text1[2]->text(), QStringLiteral("100"));

        // A cancelled printer dialog prints nothing.
        dialogs->printerAnswers = {false, true};
        QTest::mouseClick(advanced.Command1, Qt::LeftButton);
        QCOMPARE(dialogs->printerRequests, 1);
        QVERIFY(!QFile::exists(pdf));
        QTest::mouseClick(advanced.Command1, Qt::LeftButton);
        QCOMPARE(dialogs->printerRequests, 2);
        QVERIFY(QFile::exists(pdf));
        // The corrected right edge reaches the main window once the test page prints.
        QCOMPARE(main.fields[2]->text(), QStringLiteral("100"));

        // Refresh View redraws the preview with the new area.
        const QImage before = advanced.PreviewPicture().copy();
        Retype(advanced.Text1[0], QStringLiteral("30"));
        // Typing alone does not redraw the preview; only Refresh View does.
        QCOMPARE(advanced.PreviewPicture(), before);
        QTest::mouseClick(advanced.Command2, Qt::LeftButton);
        QVERIFY(advanced.PreviewPicture() != before);
        QCOMPARE(dialogs->messages.size(), std::size_t{1});
    }

    void maximumOfSourceImageDisablesTheResolution() {
        ScopedRecorder dialogs;
        MainFields main;
        const settings::IniFile ini(dir.path());
        layout::Advanced advanced(main.fields, ini);
        advanced.show();
        QVERIFY(advanced.Slider1->isEnabled());
        // Ticking the box disables both the slider and the resolution text, and unticking enables
        // them again.
        QTest::mouseClick(advanced.Check1, Qt::LeftButton);
        QVERIFY(advanced.Check1->isChecked());
        QVERIFY(!advanced.Slider1->isEnabled());
        QVERIFY(!advanced.Text2->isEnabled());
        QTest::mouseClick(advanced.Check1, Qt::LeftButton);
        QVERIFY(advanced.Slider1->isEnabled());
        QVERIFY(advanced.Text2->isEnabled());
        advanced.Slider1->setFocus();
        // One Right key step moves the resolution from 2.0 to 2.1.
        QTest::keyClick(advanced.Slider1, Qt::Key_Right);
        QCOMPARE(advanced.Text2->text(), QStringLiteral("2.1"));
    }

    void monthChoiceOpensWithEveryMonthTicked() {
        layout::SelectPrintMonths dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Months to Print"));
        QCOMPARE(dialog.Check1[0]->text(), QStringLiteral("January"));
        QCOMPARE(dialog.Check1[11]->text(), QStringLiteral("December"));
        for (QCheckBox* box : dialog.Check1)
            QVERIFY(box->isChecked());
        // Before any button is pressed, the dialog reports itself as cancelled.
        QVERIFY(dialog.PrintCancelled());
    }

    void cancelInTheMonthChoiceShowsNoPrinterDialog() {
        ScopedRecorder dialogs;
        document::CalendarRecord calendar;
        document::NewDocument(calendar, 2027);
        layout::PageSession session(calendar);
        QPrinter printer;
        layout::PrintJobs jobs(session, printer);
        QStringList progress;
        jobs.SetProgressLine([&](const QString& line) { progress << line; });

        WhenModal([](layout::SelectPrintMonths* dialog) {
            QVERIFY(dialog);
            // The cancel button makes Choose return no months, so PrintAll returns false without
            // asking for a printer.
            QTest::mouseClick(dialog->Command2, Qt::LeftButton);
        });
        QVERIFY(!jobs.PrintAll([] { return layout::SelectPrintMonths::Choose(nullptr); }));
        QCOMPARE(dialogs->printerRequests, 0);

        // The close box cancels too.
        WhenModal([](layout::SelectPrintMonths* dialog) { dialog->close(); });
        QVERIFY(!jobs.PrintAll([] { return layout::SelectPrintMonths::Choose(nullptr); }));
        QCOMPARE(dialogs->printerRequests, 0);
        QVERIFY(progress.isEmpty());
    }

    void everyMonthUntickedAndOkPrintsNothingAndEndsAllGood() {
        ScopedRecorder dialogs;
        dialogs->printerAnswers = {true};
        document::CalendarRecord calendar;
        document::NewDocument(calendar, 2027);
        layout::PageSession session(calendar);
        QPrinter printer;
        const QString pdf = dir.filePath("none.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        layout::PrintJobs jobs(session, printer);
        QStringList progress;
        jobs.SetProgressLine([&](const QString& line) { progress << line; });

        WhenModal([](layout::SelectPrintMonths* dialog) {
            QVERIFY(dialog);
            for (QCheckBox* box : dialog->Check1)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        // With nothing ticked and OK pressed, PrintAll still succeeds. It asks for a printer once,
        // writes only "All Good" and creates no file.
        QVERIFY(jobs.PrintAll([] { return layout::SelectPrintMonths::Choose(nullptr); }));
        QCOMPARE(dialogs->printerRequests, 1);
        QCOMPARE(progress, QStringList{QStringLiteral("All Good")});
        QVERIFY(!QFile::exists(pdf));
    }

    void theMonthsTickedAreTheMonthsChosen() {
        WhenModal([](layout::SelectPrintMonths* dialog) {
            QVERIFY(dialog);
            QTest::mouseClick(dialog->Check1[2], Qt::LeftButton, {},
                              QPoint(8, dialog->Check1[2]->height() / 2));
            dialog->Command1->setFocus();
            // Space on the focused OK button accepts the dialog, just as a mouse click would.
            QTest::keyClick(dialog->Command1, Qt::Key_Space);
        });
        const auto months = layout::SelectPrintMonths::Choose(nullptr);
        QVERIFY(months.has_value());
        for (int m = 0; m < 12; ++m)
            QCOMPARE((*months)[static_cast<std::size_t>(m)], m != 2);
    }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PrintWindowsTest)
#include "PrintWindowsTest.moc"

// The main window as a user meets it: real widgets driven with mouse and key events, dialog
// answers scripted through the recording dialog service, a temporary data folder.
#include "app/document/ProjectFile.h"
#include "app/document/TimeModule.h"
#include "app/layout/PaginatedDevice.h"
#include "app/main/Main.h"
#include "app/main/MainLogic.h"
#include "app/main/MonthBox.h"
#include "app/main/Splash.h"
#include "app/properties/PropertiesForm.h"
#include "app/settings/IniFile.h"
#include "app/viewer/MainViewForm.h"
#include "app/viewer/PicControl.h"
#include "platform/PictureFileFilter.h"
#include "platform/PixelBuffer.h"
#include "platform/Screen.h"
#include "platform/testing/RecordingDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

using namespace vellora;
using document::CalendarRecord;
using mainwindow::Main;
using mainwindow::MonthBox;
using platform::MsgAnswer;
using platform::testing::ScopedRecorder;

namespace {

// The name the caption shows when the document has no project file.
const QString NoFile = QStringLiteral("<No File Selected>");

// The window title the tests expect for a given file name.
QString Caption(const QString& name) {
    return QStringLiteral("Vellora: ") + name;
}

// QImage::save picks the file format from the path's extension, so ".jpg" paths give JPEG files
// and ".bmp" paths give bitmaps.
void WritePicture(const QString& path, QColor colour, int w = 64, int h = 48) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

// Runs `step` on the next pop-up menu that opens (from inside its event loop).
void OnNextMenu(std::function<void(QMenu*)> step) {
    // Same polling as for modal dialogs: a context menu runs its own event loop, so the right
    // click or key press that opens it does not return until the menu closes.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        // Null while no pop-up is open, so polling continues until the menu appears.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        timer->stop();
        timer->deleteLater();
        step(menu);
    });
    timer->start();
}

void ClickMenuItem(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        // The text must match the action's text exactly.
        if (action->text() == text) {
            // Clicks the centre of the item's rectangle within the menu.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    // Closing the menu ends its event loop, so the code that opened it can return before the test
    // is failed.
    menu->close();
    QFAIL(qPrintable(QStringLiteral("no menu item ") + text));
}

// Sends a drag-enter and then a drop for one local file at the target's centre, both delivered at
// once. The enter must be accepted, because a widget that refuses it would never get the drop from
// a real drag.
void DropFile(QWidget* target, const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY2(enter.isAccepted(), "the drag is refused");
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

// Unlike the print tests, init does not create the window: each test calls Start itself, so
// anything it writes to the settings file or the data folder beforehand is seen when the window
// loads.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScopedRecorder> dialogs;
    std::unique_ptr<CalendarRecord> calendar;
    std::unique_ptr<Main> window;

    platform::testing::RecordingDialogs& D() { return **dialogs; }
    // A path inside the test's temporary folder.
    QString File(const QString& name) const { return dir->filePath(name); }
    // A new reader each call, so every read sees what is on disk at that moment.
    settings::IniFile Settings() const { return settings::IniFile(dir->path()); }

    // A window on the test's record and data folder, started and shown.
    void Start(const QString& projectArgument = {}) {
        // An empty argument lets Load fall back to what the settings remember; a path opens that
        // project.
        window = std::make_unique<Main>(*calendar, dir->path());
        window->resize(1280, 860);
        window->Load(projectArgument);
        window->show();
        // Waits for the window to be active, not only exposed, because many tests drive it with
        // keyboard shortcuts sent to the window.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    template <class T> T* Child(const char* name) {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        if (!child) qFatal("no control %s", name);
        return child;
    }
    // Finds the box by its 0-based month: 0 is January, 11 is December.
    MonthBox* Box(int month) {
        for (MonthBox* box : window->findChildren<MonthBox*>())
            if (box->Month() == month) return box;
        qFatal("no month box %d", month);
    }
    QComboBox* Years() { return Child<QComboBox>("ComboWhichYear"); }

    // The modifier defaults to Ctrl, so Key(Qt::Key_O) is Ctrl+O.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(window.get(), key, modifiers);
    }

    // A project of the year with the given pictures for its first months, saved as name.
    QString SaveProject(const QString& name, int year, const QStringList& pictures = {}) {
        CalendarRecord c;
        document::NewDocument(c, year);
        for (int m = 0; m < pictures.size(); ++m) {
            c.SourceFile[m] = pictures[m];
            c.ViewWindow[m] = {0, 0, 1, 1};
            c.SourceFileDate[m] = *document::FileModificationDate(pictures[m]);
        }
        const QString path = File(name);
        QString error;
        if (!document::WriteProjectFile(path, c, error)) qFatal("%s", qPrintable(error));
        return path;
    }

    // Reads a saved project back for comparison; qFatal stops the whole run when the file cannot
    // be read.
    CalendarRecord Read(const QString& path) {
        QString error;
        std::optional<CalendarRecord> c = document::ReadProjectFile(path, error);
        if (!c) qFatal("%s", qPrintable(error));
        return *c;
    }

private slots:
    // The window is left empty here; Start creates it.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        dialogs = std::make_unique<ScopedRecorder>();
        calendar = std::make_unique<CalendarRecord>();
    }
    void cleanup() {
        window.reset();
        dialogs.reset();
        dir.reset();
    }

    void firstRunShowsANewDocumentFor2005() {
        Start();
        QCOMPARE(window->windowTitle(), Caption(NoFile));
        QCOMPARE(calendar->Year, 2005);
        QCOMPARE(Years()->currentText(), QStringLiteral("2005"));
        // The years offered run from 2004 to 2037: 2037 − 2004 + 1 = 34 entries.
        QCOMPARE(Years()->count(), 34);
        QCOMPARE(Years()->itemData(0).toInt(), 2004);
        QCOMPARE(Years()->itemData(33).toInt(), 2037);
        QVERIFY(window->IsStarted());
        // Every month was drawn for the new document; December was drawn last.
        for (int m = 0; m < 12; ++m)
            QVERIFY(calendar->MonthPreview[m].Valid);
        QCOMPARE(calendar->PreViewDateIndex, 11);
        QCOMPARE(Child<QLabel>("PictureMonthLabel")->text(), document::NameOfMonth(0));
        QVERIFY(QFile::exists(File("InstallData.bin")));
        QVERIFY(D().messages.empty());
    }

    void monthBoxesAreLaidOutFourRowsOfThree() {
        Start();
        // Polled, because the boxes only get their size once the layout has run after the window
        // is shown.
        QTRY_VERIFY(Box(0)->width() > 20);
        for (int m = 0; m < 12; ++m) {
            // m − m % 3 is the first box in m's row and m % 3 is the box in the top row of the
            // same column. For m = 7 these are boxes 6 and 1.
            QCOMPARE(Box(m)->y(), Box(m - m % 3)->y());
            QCOMPARE(Box(m)->x(), Box(m % 3)->x());
            QCOMPARE(Box(m)->size(), Box(0)->size());
        }
        // At 96 dots per inch, 150 twips is 10 pixels.
        QVERIFY(Box(1)->x() - Box(0)->x() - Box(0)->width() >= 9); // 150 twips
        QVERIFY(Box(3)->y() > Box(0)->y() + Box(0)->height());

        // A smaller window: the boxes follow, still four rows of three.
        const int before = Box(0)->width();
        window->resize(1000, 700);
        QTRY_VERIFY(Box(0)->width() < before);
        QCOMPARE(Box(11)->y(), Box(9)->y());
        QCOMPARE(Box(11)->x(), Box(2)->x());
        // The box's drawing surface follows the widget's new width.
        QCOMPARE(Box(0)->Box().PixelWidth(), Box(0)->width());
    }

    void splashShowsTheWindowAfterItsTimerAndClosesWithStartUp() {
        bool waitCursorAtStart = false;
        mainwindow::Splash* splash = nullptr;
        // The callback runs only when the splash's timer fires, so right after show the window
        // does not exist yet.
        splash = new mainwindow::Splash([&] {
            waitCursorAtStart = platform::IsWaitCursor();
            window = std::make_unique<Main>(*calendar, dir->path());
            // The splash closes when start-up reports that it has finished.
            QObject::connect(window.get(), &Main::StartUpFinished, splash, &QWidget::close);
            window->Load();
            window->show();
        });
        QVERIFY(splash->findChild<QLabel*>("Version")->text().contains(VELLORA_VERSION));
        splash->show();
        QVERIFY(!window);
        QTRY_VERIFY(window && window->isVisible());
        // The wait cursor is already up when the callback starts and is gone once start-up has
        // finished.
        QVERIFY(waitCursorAtStart);
        QVERIFY(!platform::IsWaitCursor());
        QVERIFY(!splash->isVisible());
        QCOMPARE(window->windowTitle(), Caption(NoFile));
        // Deleted by hand because it was created with new and has no parent.
        delete splash;
    }

    void monthBoxesWorkFromTheKeyboard() {
        WritePicture(File("k.jpg"), Qt::cyan);
        Start();
        Box(6)->setFocus();
        // Space on a focused month box selects it, as a left click does.
        QTest::keyClick(Box(6), Qt::Key_Space);
        QCOMPARE(calendar->PreViewDateIndex, 6);
        D().openAnswers.push_back(File("k.jpg"));
        OnNextMenu([](QMenu* menu) { ClickMenuItem(menu, QStringLiteral("Load Image")); });
        Box(9)->setFocus();
        // Shift+F10 opens the month's context menu from the keyboard; the menu handler was armed
        // beforehand because the key press does not return until the menu closes.
        QTest::keyClick(Box(9), Qt::Key_F10, Qt::ShiftModifier);
        // Polled, because the picture may be loaded only after the menu has closed.
        QTRY_COMPARE(calendar->SourceFile[9], File("k.jpg"));
    }

    void rememberedProjectLoadsAtStart() {
        WritePicture(File("jan.jpg"), Qt::blue);
        const QString project = SaveProject("remembered.vel", 2010, {File("jan.jpg")});
        // LastProjectPath in the "Main" section is where the remembered project is read from at
        // start.
        QVERIFY(Settings().WriteSetting("Main", "LastProjectPath", project));
        Start();
        QCOMPARE(window->windowTitle(), Caption(project));
        QCOMPARE(window->ProjectFileName(), project);
        QCOMPARE(Years()->currentText(), QStringLiteral("2010"));
        QCOMPARE(calendar->Year, 2010);
        QCOMPARE(calendar->SourceFile[0], File("jan.jpg"));
        QCOMPARE(document::YearOf(window->DisplayDate()), 2010);
        QVERIFY(!window->Modified());
        // Nothing changed on disk: start-up shows what the file stored instead of redrawing.
        QVERIFY(!calendar->MonthThumb[0].Valid);
    }

    void projectArgumentOpensInsteadOfTheRememberedOne() {
        const QString remembered = SaveProject("remembered.vel", 2010);
        const QString named = SaveProject("named.vel", 2012);
        QVERIFY(Settings().WriteSetting("Main", "LastProjectPath", remembered));
        Start(named);
        QCOMPARE(window->windowTitle(), Caption(named));
        QCOMPARE(calendar->Year, 2012);
        // Opening the named project also replaces the remembered path.
        QCOMPARE(*Settings().ReadSetting("Main", "LastProjectPath"), named);
    }

    void missingProjectArgumentLeavesANewDocument() {
        Start(File("nowhere.vel"));
        QCOMPARE(D().messages.size(), size_t(1));
        QCOMPARE(D().messages[0].title, QStringLiteral("Load Calendar Error"));
        QCOMPARE(window->windowTitle(), Caption(NoFile));
        // The record is left as a new document; only the one load-error message is shown.
        QCOMPARE(calendar->Version, 1);
    }

    void yearChoice() {
        const QString project = SaveProject("y.vel", 2006);
        Start(project);
        QVERIFY(!window->Modified());
        const CalendarRecord before = *calendar;

        // The year already shown: nothing happens.
        Years()->setCurrentIndex(Years()->findData(2006));
        QVERIFY(!window->Modified());
        QVERIFY(*calendar == before);

        // Another year: every month is redrawn for it and the document is modified.
        Years()->setFocus();
        // Down on the focused year box moves to the next year, 2007.
        QTest::keyClick(Years(), Qt::Key_Down);
        QCOMPARE(Years()->currentText(), QStringLiteral("2007"));
        QCOMPARE(calendar->Year, 2007);
        QVERIFY(window->Modified());
        QCOMPARE(document::YearOf(window->DisplayDate()), 2007);
        for (int m = 0; m < 12; ++m)
            QVERIFY(calendar->MonthPreview[m].Valid);
        // The chosen year is also written to the settings under "ComboWhichYear".
        QCOMPARE(*Settings().ReadSetting("Main", "ComboWhichYear"), QStringLiteral("2007"));
    }

    void rightClickSelectsTheMonthBeforeItsMenu() {
        WritePicture(File("june.jpg"), Qt::red);
        Start();
        D().openAnswers.push_back(File("june.jpg"));
        int shownFor = -1;
        OnNextMenu([&](QMenu* menu) {
            // Read while the menu is open, which shows that the right-clicked month is selected
            // before the menu appears.
            shownFor = calendar->PreViewDateIndex;
            ClickMenuItem(menu, QStringLiteral("Load Image"));
        });
        QTest::mouseClick(Box(5), Qt::RightButton);
        QTRY_COMPARE(calendar->SourceFile[5], File("june.jpg"));
        QCOMPARE(shownFor, 5);
        QCOMPARE(D().openRequests.back().title,
                 QStringLiteral("Select Picture to Load for ") + document::NameOfMonth(5));
        // Filters are pipe-separated description and pattern pairs, appended after the
        // all-pictures filter.
        QCOMPARE(D().openRequests.back().filter,
                 platform::AllPicturesFilter() +
                     QStringLiteral("|JPEG files (*.jpg)|*.jpg|BMP files (*.bmp)|*.bmp"));
        QVERIFY(window->Modified());
        QVERIFY(calendar->MonthThumb[5].Valid);
        QCOMPARE(calendar->Rotation[5], 0);
        QVERIFY(Box(5)->Selected());

        // A left click only selects and shows the stored page.
        QTest::mouseClick(Box(2), Qt::LeftButton);
        QCOMPARE(calendar->PreViewDateIndex, 2);
        QVERIFY(Box(2)->Selected() && !Box(5)->Selected());
    }

    void imagePropertiesEditsTheRightClickedMonth() {
        const QString project = SaveProject("props.vel", 2016);
        Start(project);
        QVERIFY(!window->Modified());
        int editing = -1;
        bool modal = false;
        OnNextMenu([&](QMenu* menu) { ClickMenuItem(menu, QStringLiteral("Image Properties")); });
        // Fires 300 ms later, from inside the properties form's event loop if it is modal. It
        // records which month the form edits and closes it.
        QTimer::singleShot(300, [&] {
            QWidget* form = QApplication::activeModalWidget();
            modal = form == &window->Properties();
            editing = window->Properties().CurrentMonth();
            if (form) form->close();
        });
        QTest::mouseClick(Box(7), Qt::RightButton);
        QTRY_VERIFY(editing >= 0);
        QVERIFY(modal);
        QCOMPARE(editing, 7);
        QCOMPARE(calendar->PreViewDateIndex, 7);
        // MonthOf counts from 1, so the 0-based month index 7 (August) gives 8.
        QCOMPARE(document::MonthOf(window->DisplayDate()), 8);
        // The document counts as modified after the properties form, even though it was closed
        // with no edit.
        QVERIFY(window->Modified());
        QTRY_VERIFY(!window->Properties().isVisible());
    }

    void cancelledPictureDialogChangesNothing() {
        Start();
        const CalendarRecord before = *calendar;
        // A std::nullopt answer stands for a cancelled open dialog.
        D().openAnswers.push_back(std::nullopt);
        OnNextMenu([](QMenu* menu) { ClickMenuItem(menu, QStringLiteral("Load Image")); });
        QTest::mouseClick(Box(3), Qt::RightButton);
        QTRY_COMPARE(D().openRequests.size(), size_t(1));
        // The right click did select month 3; after putting the selection back, the record must
        // equal what it was.
        calendar->PreViewDateIndex = before.PreViewDateIndex;
        QVERIFY(*calendar == before);
    }

    void loadAsksToSaveChanges() {
        const QString first = SaveProject("first.vel", 2008);
        const QString second = SaveProject("second.vel", 2009);
        Start(first);
        Years()->setCurrentIndex(Years()->findData(2011)); // a change
        QVERIFY(window->Modified());

        // No: the change is not saved, the chosen file loads.
        D().msgAnswers.push_back(MsgAnswer::No);
        D().openAnswers.push_back(second);
        Key(Qt::Key_O);
        QCOMPARE(D().messages.back().title, QStringLiteral("Save Changes?"));
        // The question names the current project, after a "\r\n" line break.
        QCOMPARE(D().messages.back().text, QStringLiteral("Save Changes to:\r\n") + first);
        QCOMPARE(D().openRequests.back().title, QStringLiteral("Select Calendar File to Load"));
        QCOMPARE(D().openRequests.back().filter, QStringLiteral("VEL files (*.vel)|*.vel"));
        // Answering No left the first project's file unsaved: it still holds 2008, not 2011.
        QCOMPARE(Read(first).Year, 2008);
        QCOMPARE(window->windowTitle(), Caption(second));
        QCOMPARE(window->PreviousFileName(), first);
        QVERIFY(!window->Modified());

        // Yes: saved first; then a cancelled open dialog changes nothing more.
        Years()->setCurrentIndex(Years()->findData(2020));
        D().msgAnswers.push_back(MsgAnswer::Yes);
        D().openAnswers.push_back(std::nullopt);
        Key(Qt::Key_O);
        // Answering Yes saved 2020 into the second project before the open dialog was shown; that
        // dialog's cancel then left the second project loaded.
        QCOMPARE(Read(second).Year, 2020);
        QCOMPARE(window->windowTitle(), Caption(second));
        QCOMPARE(calendar->Year, 2020);
    }

    void newAsksToSaveChangesAndACancelledSaveKeepsTheDocument() {
        WritePicture(File("p.jpg"), Qt::green);
        Start();
        D().openAnswers.push_back(File("p.jpg"));
        OnNextMenu([](QMenu* menu) { ClickMenuItem(menu, QStringLiteral("Load Image")); });
        QTest::mouseClick(Box(0), Qt::RightButton);
        QTRY_COMPARE(calendar->SourceFile[0], File("p.jpg"));

        // Yes, but the save dialog is cancelled: the unsaved picture stays.
        D().msgAnswers.push_back(MsgAnswer::Yes);
        // Yes followed by a cancelled save dialog abandons New, so the unsaved picture stays.
        D().saveAnswers.push_back(std::nullopt);
        Key(Qt::Key_N);
        QCOMPARE(D().messages.back().title, QStringLiteral("Save Changes?"));
        QCOMPARE(calendar->SourceFile[0], File("p.jpg"));

        // No: a new document.
        D().msgAnswers.push_back(MsgAnswer::No);
        Key(Qt::Key_N);
        QVERIFY(calendar->SourceFile[0].isEmpty());
        QCOMPARE(window->windowTitle(), Caption(NoFile));
        // A new document counts as modified from the start.
        QVERIFY(window->Modified());
    }

    void saveAndSaveAs() {
        Start();
        // Save of a document without a file asks for a name; ".vel" is appended.
        D().saveAnswers.push_back(File("mine"));
        QTest::mouseClick(Child<QPushButton>("Command3"), Qt::LeftButton);
        QCOMPARE(D().saveRequests.back().title, QStringLiteral("Select Calendar File Save Name"));
        QCOMPARE(window->windowTitle(), Caption(File("mine.vel")));
        QVERIFY(!window->Modified());
        // The whole record read back from the file equals the one in memory.
        QCOMPARE(Read(File("mine.vel")), *calendar);
        QCOMPARE(Child<QLineEdit>("LastProjectPath")->text(), File("mine.vel"));
        QCOMPARE(*Settings().ReadSetting("Main", "LastProjectPath"), File("mine.vel"));

        // Save As, cancelled: nothing changes.
        Years()->setCurrentIndex(Years()->findData(2030));
        D().saveAnswers.push_back(std::nullopt);
        // Ctrl+Shift+S is Save As; cancelling it leaves the file holding the old year, 2005, and
        // the document still modified.
        Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(D().saveRequests.size(), size_t(2));
        QCOMPARE(window->windowTitle(), Caption(File("mine.vel")));
        QVERIFY(window->Modified());
        QCOMPARE(Read(File("mine.vel")).Year, 2005);

        // Ctrl+S saves under the same name without asking.
        Key(Qt::Key_S);
        QCOMPARE(D().saveRequests.size(), size_t(2));
        QCOMPARE(Read(File("mine.vel")).Year, 2030);

        // Save As to a new name.
        D().saveAnswers.push_back(File("other.VEL"));
        Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window->windowTitle(), Caption(File("other.VEL")));
        QVERIFY(QFile::exists(File("other.VEL")));
    }

    void closingWithUnsavedChanges() {
        Start();
        // A document started with no project counts as modified, so quitting asks first.
        QVERIFY(window->Modified());
        QSignalSpy closing(window.get(), &Main::Closing);

        D().msgAnswers.push_back(MsgAnswer::No);
        // Ctrl+Q asks; answering No keeps the window open and does not emit Closing.
        Key(Qt::Key_Q);
        QCOMPARE(D().messages.back().title, QStringLiteral("Quit Vellora?"));
        QCOMPARE(D().messages.back().text, QStringLiteral("Quit without Saving?"));
        QVERIFY(window->isVisible());
        QCOMPARE(closing.count(), 0);

        D().msgAnswers.push_back(MsgAnswer::Yes);
        // Command8 quits as well; answering Yes closes the window without saving.
        QTest::mouseClick(Child<QPushButton>("Command8"), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QCOMPARE(closing.count(), 1);
        // No settings file was written, or its remembered path is not a project file.
        QVERIFY(!QFile::exists(File("Vellora.ini")) ||
                !Settings().ReadSetting("Main", "LastProjectPath")->endsWith(".vel"));
    }

    void closingASavedDocumentAsksNothing() {
        const QString project = SaveProject("saved.vel", 2015);
        Start(project);
        QSignalSpy closing(window.get(), &Main::Closing);
        // A saved, unmodified document quits at once with no question.
        Key(Qt::Key_Q);
        QCOMPARE(closing.count(), 1);
        QVERIFY(D().messages.empty());
    }

    void damagedProjectGivesItsMessageAndThePreviousProjectBack() {
        const QString good = SaveProject("good.vel", 2013);
        const QString damaged = File("damaged.vel");
        {
            QFile f(damaged);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QFile g(good);
            QVERIFY(g.open(QIODevice::ReadOnly));
            // The first 700 bytes of a valid project make a file that fails to read.
            f.write(g.readAll().left(700)); // cut short
        }
        Start(good);
        const CalendarRecord before = *calendar;
        D().openAnswers.push_back(damaged);
        Key(Qt::Key_O);
        QCOMPARE(D().messages.size(), size_t(1));
        QCOMPARE(D().messages[0].title, QStringLiteral("Error Loading Vellora File"));
        // The error text starts with the damaged file's path followed by "\r\n".
        QVERIFY(D().messages[0].text.startsWith(damaged + "\r\n"));
        QCOMPARE(window->windowTitle(), Caption(good));
        QCOMPARE(window->ProjectFileName(), good);
        QVERIFY(*calendar == before);
    }

    void checkForModsRebuildsOnlyChangedMonths() {
        QStringList pictures;
        for (int m = 0; m < 3; ++m) {
            pictures << File(QStringLiteral("m%1.jpg").arg(m));
            WritePicture(pictures.back(), Qt::blue);
        }
        Start(SaveProject("mods.vel", 2014, pictures));
        // The three pictures carry the dates recorded when saving, so loading draws no thumbnails.
        for (int m = 0; m < 12; ++m)
            QVERIFY(!calendar->MonthThumb[m].Valid);

        // Month 1's picture is replaced by a newer file.
        WritePicture(pictures[1], Qt::yellow);
        QFile touched(pictures[1]);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        // Moved a minute ahead so the new modification date differs from the recorded one even
        // where file times are coarse.
        QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                    QFileDevice::FileModificationTime));
        touched.close();

        // Command9 compares each picture's date on disk with the recorded one and redraws only
        // month 1, whose date now differs; the recorded date is updated to match.
        QTest::mouseClick(Child<QPushButton>("Command9"), Qt::LeftButton);
        for (int m = 0; m < 12; ++m)
            QCOMPARE(calendar->MonthThumb[m].Valid, m == 1);
        QCOMPARE(calendar->SourceFileDate[1], *document::FileModificationDate(pictures[1]));

        // Nothing changed since: nothing is redrawn.
        calendar->MonthThumb[1] = {};
        QTest::mouseClick(Child<QPushButton>("Command9"), Qt::LeftButton);
        QVERIFY(!calendar->MonthThumb[1].Valid);

        // ReLoad redraws every month.
        QTest::mouseClick(Child<QPushButton>("Command2"), Qt::LeftButton);
        for (int m = 0; m < 12; ++m)
            QVERIFY(calendar->MonthThumb[m].Valid);
        QCOMPARE(calendar->PreViewDateIndex, 11);
    }

    void droppedPictureGoesToTheMonthItLandsOn() {
        WritePicture(File("march.jpg"), QColor(250, 10, 10), 80, 60);
        Start();
        DropFile(Box(2), File("march.jpg"));
        QCOMPARE(calendar->SourceFile[2], File("march.jpg"));
        QCOMPARE(calendar->PreViewDateIndex, 2);
        QVERIFY(window->Modified());
        QVERIFY(calendar->MonthThumb[2].Valid);
        // The thumbnail shows the red picture.
        const QImage shown = Box(2)->Box().Image();
        const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        // Compared with thresholds, not exact values, since JPEG compression shifts colours a
        // little from the written 250, 10, 10.
        QVERIFY2(centre.red() > 200 && centre.green() < 60, qPrintable(centre.name()));
        for (int m = 0; m < 12; ++m)
            if (m != 2) QVERIFY(calendar->SourceFile[m].isEmpty());
    }

    void droppedProjectLoadsLikeFileLoad() {
        const QString project = SaveProject("dropped.vel", 2019);
        Start();
        // Start's new document counts as modified, so the drop first asks whether to save it; No
        // lets the project load.
        D().msgAnswers.push_back(MsgAnswer::No); // the new document is not saved
        DropFile(window.get(), project);
        // Polled, because the load may finish after the drop event returns.
        QTRY_COMPARE(window->windowTitle(), Caption(project));
        QCOMPARE(D().messages.back().title, QStringLiteral("Save Changes?"));
        QCOMPARE(calendar->Year, 2019);
    }

    void setFolderRewritesTheFirstTemp() {
        Start();
        calendar->SourceFile[0] = QStringLiteral("/data/Temp/a.jpg");
        calendar->SourceFile[1] = QStringLiteral("/data/photos/b.jpg");
        calendar->SourceFile[2] = QStringLiteral("/Temp/Temp/c.jpg");
        auto* folder = Child<QLineEdit>("FolderText");
        // "pics" is typed into the folder field that Command4 uses.
        QTest::keyClicks(folder, QStringLiteral("pics"));
        QTest::mouseClick(Child<QPushButton>("Command4"), Qt::LeftButton);
        QCOMPARE(calendar->SourceFile[0], QStringLiteral("/data/pics/a.jpg"));
        QCOMPARE(calendar->SourceFile[1], QStringLiteral("/data/photos/b.jpg"));
        // Only the first "Temp" in each path is replaced: /Temp/Temp/c.jpg becomes
        // /pics/Temp/c.jpg. A path without it and an empty entry are left as they are.
        QCOMPARE(calendar->SourceFile[2], QStringLiteral("/pics/Temp/c.jpg"));
        QVERIFY(calendar->SourceFile[3].isEmpty());
    }

    void saveBigWritesTheComposedPageIntoTheDataFolder() {
        Start();
        QTest::mouseClick(Child<QPushButton>("Command6"), Qt::LeftButton);
        // The composed page is expected in the data folder as bigout.bmp, and no message may be
        // shown.
        QImage saved(File("bigout.bmp"));
        QVERIFY(!saved.isNull());
        QVERIFY(saved.width() > 100);
        QVERIFY(D().messages.empty());
    }

    void fullSizeTestViewShowsThePrintQualityPage() {
        WritePicture(File("big.jpg"), QColor(20, 160, 40), 1200, 900);
        Start();
        // A 1200 × 900 green picture dropped on May, index 4.
        DropFile(Box(4), File("big.jpg"));
        const CalendarRecord before = *calendar;
        QTest::mouseClick(Child<QPushButton>("Command12"), Qt::LeftButton);
        QTRY_VERIFY(window->FullSizeView().isVisible());
        // Once the view is shown, the session's high-quality setting is expected to be off.
        QVERIFY(!window->Session().Views().GetHighQuality());
        // The whole A4 page as printed, at a printer's detail, with May's photo on it; the
        // stored previews are not touched.
        const image::cDIBSection& shown = window->FullSizeView().Viewer().ShownImage();
        // The shown image must be exactly the size of a new page image at the full-size view's
        // resolution.
        const QImage a4 = layout::PaginatedDevice::NewPageImage(mainwindow::FullSizeViewDpi);
        QCOMPARE(shown.Width(), a4.width());
        QCOMPARE(shown.Height(), a4.height());
        QCOMPARE(window->Session().SelectedMonth(), 4);
        // The point at half the width and a quarter of the height is expected to fall on May's
        // photo.
        const uint8_t* centre =
            shown.DIBSectionBitsPtr() + platform::DibPixelOffset(a4.width() / 2, a4.height() / 4,
                                                                 shown.Width(), shown.Height());
        // The picture was written as 20, 160, 40: the middle byte is green whether the bytes run
        // red-green-blue or blue-green-red, and the outer two must both stay low.
        QVERIFY(centre[1] > 120 && centre[0] < 90 && centre[2] < 90);
        QVERIFY(calendar->MonthPreview[4] == before.MonthPreview[4]);
        QVERIFY(calendar->PagePreview == before.PagePreview);
        QVERIFY(!window->FullSizeView().isModal());
    }

    void viewTempFormShowsTheWorkSurfaces() {
        Start();
        QTest::mouseClick(Child<QPushButton>("Command5"), Qt::LeftButton);
        auto* form = window->findChild<QWidget*>("TempForm");
        QVERIFY(form && form->isVisible());
        auto* target = form->findChild<QWidget*>("ZozTempPreview");
        QVERIFY(target && target->width() > 100);
        // Clicking the work surface makes Label1 show that surface's page width and height.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        const QImage& page = window->Session().Views().Form().ZozTempPreview.Image();
        QCOMPARE(form->findChild<QLabel*>("Label1")->text(),
                 QStringLiteral("X: %1  Y: %2").arg(page.width()).arg(page.height()));
        form->close();
        QVERIFY(!form->isVisible());
        QVERIFY(window->isVisible());
    }

    void printAreaAndControlsAreRemembered() {
        // Written before Start, so the window loads it into the field and the model.
        QVERIFY(Settings().WriteSetting("Main", "PrintAreaX2", "90"));
        Start();
        QCOMPARE(Child<QLineEdit>("PrintAreaX2")->text(), QStringLiteral("90"));
        QCOMPARE(window->Session().Model().PrintAreaX2, 90.0f);
        // PrintAreaY2 was not written, so the window is expected to show 94 for it.
        QCOMPARE(Child<QLineEdit>("PrintAreaY2")->text(), QStringLiteral("94"));
        for (const char* name : {"Command1", "Command10", "Command7"})
            QVERIFY(Child<QPushButton>(name)->isEnabled());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"

/*
 * Drives ProjectSession against a FakeHost and a dialog recorder, with real project files in a
 * temporary folder. The host counts window calls, remembers paths and can be made to throw from
 * ShowNewDocument or ShowLoadedDocument. The recorder supplies save-dialog answers and keeps every
 * request and message. The tests cover naming, saving, loading and the fallbacks after a failed
 * load or new document: back to the previous project when there is one, otherwise to a new empty
 * document.
 */
#include "app/document/ProjectSession.h"

#include "SampleRecords.h"
#include "app/document/ProjectFile.h"
#include "platform/testing/RecordingDialogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vellora::document;
using vellora::platform::MsgIcon;
using vellora::platform::testing::ScopedRecorder;
using vellora::testing::RichRecord;

namespace {

class FakeHost : public ProjectHost {
public:
    // New uses this as the year of the empty record.
    std::int32_t year = 2005;
    QString lastProjectPath = QStringLiteral("LastProjectPath");
    QStringList remembered;
    QString caption;
    int newShown = 0;
    int loadedShown = 0;
    int rebuilds = 0;
    bool failShowingLoaded = false;
    bool failShowingNew = false;

    std::int32_t SelectedYear() const override { return year; }
    QString LastProjectPath() const override { return lastProjectPath; }
    // Updating lastProjectPath as well makes the fake follow each save or load, as a host's
    // remembered path would.
    void RememberProject(const QString& fileName) override {
        remembered << fileName;
        lastProjectPath = fileName;
    }
    void ShowNewDocument() override {
        // MonthIndexError(12) gives the "Month index 12" text that the error-path test looks for.
        if (failShowingNew) throw MonthIndexError(12);
        ++newShown;
    }
    void ShowLoadedDocument() override {
        if (failShowingLoaded) throw MonthIndexError(12);
        ++loadedShown;
    }
    void RebuildAllMonths() override { ++rebuilds; }
    void SetCaption(const QString& c) override { caption = c; }
};

class ProjectSessionTest : public ::testing::Test {
protected:
    QString File(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    void Write(const QString& path, const CalendarRecord& c) {
        QString error;
        ASSERT_TRUE(WriteProjectFile(path, c, error)) << error.toStdString();
    }

    void WriteBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Members are built in order, so session, which refers to calendar and host, comes last and is
    // destroyed first.
    QTemporaryDir dir;
    ScopedRecorder dialogs;
    CalendarRecord calendar;
    FakeHost host;
    ProjectSession session{calendar, host};
};

} // namespace

TEST(VelExtension, IsAppendedUnlessTheNameEndsInVel) {
    // The .vel suffix is matched case-insensitively and only as a real extension. A bare name of
    // vel, an inner .vel and a short .ve all get .vel appended.
    const std::pair<const char*, const char*> cases[] = {
        {"a.vel", "a.vel"},
        {"a.VEL", "a.VEL"},
        {"a.vEl", "a.vEl"},
        {"a", "a.vel"},
        {"a.ve", "a.ve.vel"},
        {"vel", "vel.vel"},
        {"a.vel.bak", "a.vel.bak.vel"},
        {"/x/.vel", "/x/.vel"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(WithVelExtension(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    }
}

TEST_F(ProjectSessionTest, NewSetsUpAnEmptyModifiedDocument) {
    calendar = RichRecord();
    session.New();
    // New takes the year from the host, here 2005.
    EXPECT_EQ(calendar, vellora::testing::EmptyRecord(2005));
    EXPECT_EQ(session.ProjectFileName, NoFileSelected);
    EXPECT_TRUE(session.Modified);
    EXPECT_EQ(host.caption, QStringLiteral("Vellora: <No File Selected>"));
    EXPECT_EQ(host.newShown, 1);
    EXPECT_EQ(host.rebuilds, 1);
}

TEST_F(ProjectSessionTest, SaveAsAsksForANameAndPlainSaveReusesIt) {
    calendar = RichRecord();
    session.Modified = true;
    dialogs->saveAnswers.push_back(File("year"));
    // The answer has no extension, so the saved name gains .vel.
    ASSERT_TRUE(session.Save(false)); // no file yet: asks

    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(dialogs->saveRequests[0].title, QStringLiteral("Select Calendar File Save Name"));
    EXPECT_EQ(dialogs->saveRequests[0].filter, QStringLiteral("VEL files (*.vel)|*.vel"));
    EXPECT_TRUE(dialogs->saveRequests[0].initialFile.isEmpty());

    const QString saved = File("year.vel");
    EXPECT_EQ(session.ProjectFileName, saved);
    EXPECT_FALSE(session.Modified);
    EXPECT_EQ(host.remembered, QStringList{saved});
    EXPECT_EQ(host.caption, QStringLiteral("Vellora: ") + saved);
    QString error;
    EXPECT_EQ(ReadProjectFile(saved, error), std::optional<CalendarRecord>(calendar));

    calendar.Year = 2030;
    ASSERT_TRUE(session.Save(false));
    // Still one request: the file already named is reused without asking.
    EXPECT_EQ(dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(ReadProjectFile(saved, error)->Year, 2030);

    dialogs->saveAnswers.push_back(std::nullopt); // Save As, cancelled
    // Cancelling returns false without a message and keeps the current name, and the dialog starts
    // from that name.
    EXPECT_FALSE(session.Save(true));
    EXPECT_EQ(dialogs->saveRequests.back().initialFile, saved);
    EXPECT_EQ(session.ProjectFileName, saved);
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(ProjectSessionTest, FailedSaveReportsAndKeepsTheDocumentAsItWas) {
    // The folder does not exist, so the write cannot succeed.
    session.ProjectFileName = File("no-such-folder/cal.vel");
    session.Modified = true;
    EXPECT_FALSE(session.Save(false));
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Error Saving Vellora File"));
    EXPECT_EQ(dialogs->messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(dialogs->messages[0].text.startsWith(session.ProjectFileName + "\r\n"));
    // A failed save keeps the document marked as modified and remembers nothing.
    EXPECT_TRUE(session.Modified);
    EXPECT_TRUE(host.remembered.isEmpty());
}

TEST_F(ProjectSessionTest, LoadReplacesTheRecordAndRemembersTheFile) {
    const QString path = File("a.vel");
    Write(path, RichRecord());
    session.LoadChosen(path);
    EXPECT_EQ(calendar, RichRecord());
    // No project was open before, so there is nothing to fall back to.
    EXPECT_EQ(session.PreviousFileName, NoFileSelected);
    EXPECT_EQ(host.remembered, QStringList{path});
    EXPECT_EQ(host.caption, QStringLiteral("Vellora: ") + path);
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(ProjectSessionTest, AFileOfAnotherVersionReloadsThePreviousProject) {
    const QString good = File("good.vel");
    const QString newer = File("newer.vel");
    Write(good, RichRecord());
    QByteArray bytes;
    // A file holding only a version field that the reader does not accept.
    bytes.append("\x02\x00\x00\x00", 4);
    WriteBytes(newer, bytes);

    session.LoadChosen(good);
    calendar.Year = 1999; // unsaved change, dropped by the reload
    session.LoadChosen(newer);

    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text,
              newer + "\r\nWrong Version Number.\r\nFile = 2\r\nVellora = 1");
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Error Loading Vellora File"));
    EXPECT_EQ(dialogs->messages[0].icon, MsgIcon::Critical);
    // The fallback reloads good.vel from disk, so the change made only in memory is lost.
    EXPECT_EQ(session.ProjectFileName, good);
    EXPECT_EQ(calendar, RichRecord());
}

TEST_F(ProjectSessionTest, ALoadFailureWithNothingToFallBackOnStartsANewDocument) {
    const QString bad = File("bad.vel");
    // A file cut short after its first few bytes, with no previous project to return to.
    WriteBytes(bad, QByteArray("\x01\x00\x00\x00\xd5", 5));
    session.LoadChosen(bad);
    EXPECT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(session.ProjectFileName, NoFileSelected);
    EXPECT_EQ(calendar, vellora::testing::EmptyRecord(2005));
    EXPECT_EQ(host.rebuilds, 1);
}

TEST_F(ProjectSessionTest, APreviousProjectThatFailsTooEndsInANewDocument) {
    const QString first = File("first.vel");
    const QString second = File("second.vel");
    Write(first, RichRecord());
    session.LoadChosen(first);
    // Damaging first after it has loaded makes the fallback reload fail as well.
    WriteBytes(first, QByteArray("damaged"));
    WriteBytes(second, QByteArray("damaged too"));

    session.LoadChosen(second);

    // Messages come in the order the files were tried: the chosen file first, then the previous
    // project.
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_TRUE(dialogs->messages[0].text.startsWith(second + "\r\n"));
    EXPECT_TRUE(dialogs->messages[1].text.startsWith(first + "\r\n"));
    EXPECT_EQ(session.ProjectFileName, NoFileSelected);
    EXPECT_EQ(calendar, vellora::testing::EmptyRecord(2005));
}

TEST_F(ProjectSessionTest, AnErrorOnTheWindowSideTakesTheErrorPath) {
    const QString path = File("a.vel");
    Write(path, RichRecord());
    host.failShowingLoaded = true;
    // The host's exception is reported like a failed read. With no previous project, the session
    // ends with no file.
    session.LoadChosen(path);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("Month index 12")));
    EXPECT_EQ(session.ProjectFileName, NoFileSelected);
}

TEST_F(ProjectSessionTest, ANewDocumentThatFailsGoesBackToThePreviousProjectOnce) {
    const QString previous = File("previous.vel");
    const QString current = File("current.vel");
    Write(previous, RichRecord());
    Write(current, vellora::testing::EmptyRecord(2030));
    session.LoadChosen(previous);
    // Loading current makes previous the project to fall back to.
    session.LoadChosen(current);
    host.failShowingNew = true;

    session.New();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    // A new document has no file, so its message starts with the NoFileSelected name.
    EXPECT_TRUE(dialogs->messages[0].text.startsWith(NoFileSelected + "\r\n"));
    EXPECT_EQ(session.ProjectFileName, previous);
    EXPECT_EQ(calendar, RichRecord());

    // With no previous project left, the failure ends there instead of trying again.
    session.New();
    EXPECT_EQ(dialogs->messages.size(), 2u);
    EXPECT_EQ(session.ProjectFileName, NoFileSelected);
}

TEST_F(ProjectSessionTest, AMissingRememberedProjectStartsANewDocument) {
    const QString gone = File("gone.vel");
    host.lastProjectPath = gone;
    session.ProjectFileName = gone; // as at start-up
    session.Load();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    // A missing start-up project gives a plain not-found message under its own title, rather than
    // the load-error dialog, and opens a new document.
    EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("File not here: ") + gone);
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Load Calendar Error"));
    EXPECT_EQ(session.ProjectFileName, NoFileSelected);
    EXPECT_EQ(host.newShown, 1);
}

TEST_F(ProjectSessionTest, AMissingChosenFileKeepsTheOpenProject) {
    const QString open = File("open.vel");
    Write(open, RichRecord());
    session.LoadChosen(open);
    // A missing chosen file is only reported. Unlike at start-up, the open project is kept and no
    // new document is shown.
    session.LoadChosen(File("gone.vel"));
    EXPECT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(session.ProjectFileName, open);
    EXPECT_EQ(calendar, RichRecord());
    EXPECT_EQ(host.newShown, 0);
}

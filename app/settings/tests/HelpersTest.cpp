/*
 * Checks small helpers with GoogleTest: reading numbers from text, the digit key filter, the
 * choice of data folder and help file, quiet file checks, dialogs routed through a recording
 * dialog service, joining PATH, and opening files and addresses through QDesktopServices handlers.
 */
#include "app/settings/APICalls.h"
#include "app/settings/DataFolder.h"
#include "app/settings/FileUtility.h"
#include "app/settings/FilterAscii.h"
#include "app/settings/NumberText.h"

#include "platform/testing/RecordingDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>

using namespace vellora::settings;

namespace {
// Creates an empty file, recording a fatal failure when it cannot.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(NumberText, ReadsTheLeadingNumber) {
    const std::pair<const char*, double> cases[] = {
        {"12", 12}, {"  7abc", 7},  {"-3.5x", -3.5}, {"abc", 0},   {"", 0},   {"1e3", 1000},
        {"1e", 1},  {"2e+", 2},     {".", 0},        {"+.5", 0.5}, {"5.", 5}, {"x12", 0},
        {"\t4", 4}, {"2005", 2005}, {"- 3", 0},      {"1 2", 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(text)), value) << text;
    EXPECT_TRUE(std::isinf(LeadingNumber(QStringLiteral("1e999"))));

    // Halves round to even: 2.5 gives 2, 3.5 gives 4.
    EXPECT_EQ(LeadingInteger(QStringLiteral("2.5")), 2);
    EXPECT_EQ(LeadingInteger(QStringLiteral("3.5")), 4);
    EXPECT_EQ(LeadingInteger(QStringLiteral("-1")), -1);
    // 1e20 is beyond int and 1e999 is infinite; both give nothing.
    EXPECT_EQ(LeadingInteger(QStringLiteral("1e20")), std::nullopt);
    EXPECT_EQ(LeadingInteger(QStringLiteral("1e999")), std::nullopt);
}

TEST(FilterAscii, LetsOnlyDigitsAndBackspaceThrough) {
    for (int code = 0; code < 256; ++code) {
        std::int16_t key = static_cast<std::int16_t>(code);
        FilterDigits(key);
        // Of the 256 codes only backspace, 8, and the ten digits survive; every other key becomes
        // 0.
        const bool kept = code == 8 || (code >= '0' && code <= '9');
        EXPECT_EQ(key, kept ? code : 0) << code;
    }
    std::int16_t backspace = 8;
    EXPECT_TRUE(IsBackspace(backspace));
}

TEST(DataFolder, IsTheProgramFolderOnlyWhenItCanBeWritten) {
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("user/Vellora"));
    // The writable temporary folder is chosen, and the user folder is not even created.
    EXPECT_EQ(ChooseDataFolder(dir.path(), user), dir.path());
    EXPECT_FALSE(QFileInfo::exists(user));
    // Not even root can create files in /proc.
    EXPECT_FALSE(IsWritableFolder(QStringLiteral("/proc")));
    // With an unwritable program folder the user folder is chosen and created.
    EXPECT_EQ(ChooseDataFolder(QStringLiteral("/proc"), user), user);
    EXPECT_TRUE(QFileInfo(user).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList()); // no probe left
}

TEST(DataFolder, AnInstalledProgramUsesTheUserFolderEvenWhenItsOwnIsWritable) {
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString user = dir.filePath(QStringLiteral("user/vellora"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("share/vellora"))));
    // Without share/vellora/help.html the layout is not an installed one, and the writable bin
    // folder is used.
    EXPECT_EQ(ChooseDataFolder(bin, user), bin) << "no installed files yet";

    QFile help(dir.filePath(QStringLiteral("share/vellora/help.html")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    EXPECT_TRUE(IsInstalledLayout(bin));
    // A help page under the sibling share/vellora folder marks an installed program, which then
    // uses the user folder.
    EXPECT_EQ(ChooseDataFolder(bin, user), user);

    // A build tree has the help page beside the program.
    QFile beside(QDir(bin).filePath(QStringLiteral("help.html")));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    EXPECT_FALSE(IsInstalledLayout(bin));
    // A help page inside bin marks a build tree again, and bin is used.
    EXPECT_EQ(ChooseDataFolder(bin, user), bin);
}

TEST(DataFolder, HelpIsFoundBesideTheProgramOrInTheShareFolder) {
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    EXPECT_FALSE(FindHelpFile(bin).startsWith(dir.path())); // at most a system-wide copy

    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("share/vellora"))));
    Touch(dir.filePath(QStringLiteral("share/vellora/help.html")));
    EXPECT_EQ(FindHelpFile(bin), dir.filePath(QStringLiteral("share/vellora/help.html")));

    Touch(dir.filePath(QStringLiteral("bin/help.html")));
    // The copy beside the program is preferred over the share one.
    EXPECT_EQ(FindHelpFile(bin), dir.filePath(QStringLiteral("bin/help.html")));
}

TEST(FileUtility, ExistsAndDeleteAreQuiet) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.jpg"));
    Touch(file);
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.path())); // a folder is not a file
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(DeleteFile(file));
    // An empty path is neither an existing file nor deletable.
    EXPECT_FALSE(DeleteFile(QString()));
}

TEST(FileUtility, DialogsGoThroughTheDialogService) {
    vellora::platform::testing::ScopedRecorder dialogs;
    // The recorder answers the open dialog with the queued path and records the request's title,
    // filter and initial file.
    dialogs->openAnswers.push_back(QStringLiteral("/pics/a.jpg"));
    const QString filter = QStringLiteral("JPEG files (*.jpg)|*.jpg|BMP files (*.bmp)|*.bmp");
    EXPECT_EQ(ShowOpenDialog(QStringLiteral("Pick"), filter, QStringLiteral("/pics/b.jpg")),
              QStringLiteral("/pics/a.jpg"));
    ASSERT_EQ(dialogs->openRequests.size(), 1u);
    EXPECT_EQ(dialogs->openRequests[0].title, QStringLiteral("Pick"));
    EXPECT_EQ(dialogs->openRequests[0].filter, filter);
    EXPECT_EQ(dialogs->openRequests[0].initialFile, QStringLiteral("/pics/b.jpg"));

    // No save answer is queued, so the save dialog returns an empty path.
    EXPECT_TRUE(ShowSaveDialog(QStringLiteral("Save"), filter, QString()).isEmpty()); // cancelled
    EXPECT_EQ(dialogs->saveRequests.size(), 1u);
}

TEST(APICalls, TheProgramFolderJoinsThePathOnce) {
    const QByteArray saved = qgetenv("PATH");
    qputenv("PATH", "/usr/bin:/bin");
    AddFolderToPath(QStringLiteral("/opt/vellora"));
    // The second call finds the folder already in PATH and adds nothing.
    AddFolderToPath(QStringLiteral("/opt/vellora"));
    EXPECT_EQ(qgetenv("PATH"), QByteArray("/usr/bin:/bin:/opt/vellora"));
    // PATH is restored so later tests see the original.
    qputenv("PATH", saved);
}

namespace {
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};
} // namespace

TEST(APICalls, DocumentsAndAddressesOpenThroughTheDesktop) {
    UrlCatcher catcher;
    for (const char* scheme : {"file", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
    OpenDocument(QStringLiteral("/opt/vellora/bin/help.html"));
    OpenDocument(QStringLiteral("https://example.org/vellora"));
    for (const char* scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    ASSERT_EQ(catcher.urls.size(), 2);
    // A plain path arrives as a file URL; an address arrives unchanged.
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(QStringLiteral("/opt/vellora/bin/help.html")));
    EXPECT_EQ(catcher.urls[1], QUrl(QStringLiteral("https://example.org/vellora")));
}

#include "HelpersTest.moc"

/*
 * Checks the dialog service and the variants that stand in for it. One records each request and
 * replays scripted answers. A scoped recorder swaps itself in as ui() and restores the previous
 * service when it ends. Another prints messages to a stream and declines every choice. The file
 * also covers the conversion of pipe-separated filters into Qt filter strings, a guard that holds
 * informing boxes until its scope ends, and the all-pictures filter built from the image reader's
 * formats. Tests that replace ui() use ScopedRecorder, so the global service is restored after
 * each test.
 */
#include "platform/Dialogs.h"
#include "platform/DeferredMessages.h"
#include "platform/FileFilter.h"
#include "platform/PictureFileFilter.h"

#include "platform/StderrDialogs.h"
#include "platform/testing/RecordingDialogs.h"
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vellora::platform {
namespace {

using testing::RecordingDialogs;
using testing::ScopedRecorder;

// Once msgAnswers runs out, MsgBox answers with the first button of the set: Yes for YesNoCancel,
// Ok for OkCancel. Every call is recorded with its text, title, icon and buttons, whether or not
// its answer was scripted.
TEST(RecordingDialogs, AnswersFromScriptThenWithFirstButtonAndRecordsAll) {
    RecordingDialogs rec;
    rec.msgAnswers = {MsgAnswer::No};
    rec.openAnswers = {QStringLiteral("/tmp/a.jpg")};
    EXPECT_EQ(rec.MsgBox("Quit?", MsgButtons::YesNo, MsgIcon::Question, "T"), MsgAnswer::No);
    EXPECT_EQ(rec.MsgBox("Again?", MsgButtons::YesNoCancel, MsgIcon::None, {}), MsgAnswer::Yes);
    EXPECT_EQ(rec.MsgBox("Sure?", MsgButtons::OkCancel, MsgIcon::None, {}), MsgAnswer::Ok);
    ASSERT_EQ(rec.messages.size(), 3u);
    EXPECT_EQ(rec.messages[0].title, "T");
    EXPECT_EQ(rec.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(rec.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(rec.Texts()[2], "Sure?");

    EXPECT_EQ(rec.OpenFile({"Open", "JPEG|*.jpg", {}}), QStringLiteral("/tmp/a.jpg"));
    // The single scripted path was used by the first call, so this call gets nullopt, but it is
    // still counted in openRequests.
    EXPECT_EQ(rec.OpenFile({"Open", "JPEG|*.jpg", {}}), std::nullopt);
    EXPECT_EQ(rec.openRequests.size(), 2u);
    EXPECT_EQ(rec.SaveFile({}), std::nullopt);
    EXPECT_EQ(rec.PickColour(Qt::red), std::nullopt);
    // A null printer is declined, and the call still raises printerRequests to 1.
    EXPECT_FALSE(rec.ShowPrinter(nullptr));
    EXPECT_EQ(rec.printerRequests, 1);
}

TEST(RecordingDialogs, ScopedRecorderCatchesUiAndPutsBackTheService) {
    // The service's address before the recorder exists, compared with the address inside and after
    // the scope.
    Dialogs* before = &ui();
    {
        ScopedRecorder rec;
        EXPECT_NE(&ui(), before);
        // With only a text, MsgBox is expected to default to an Ok button and an empty title.
        ui().MsgBox("hello");
        ASSERT_EQ(rec->messages.size(), 1u);
        EXPECT_EQ(rec->messages[0].text, "hello");
        EXPECT_EQ(rec->messages[0].buttons, MsgButtons::Ok);
        EXPECT_TRUE(rec->messages[0].title.isEmpty());
    }
    // Leaving the scope must put back the very same service object, not an equal one.
    EXPECT_EQ(&ui(), before);
}

// Rewinds first, so it returns everything written to the stream whatever the current position is;
// the caller keeps ownership of f.
std::string ReadBack(std::FILE* f) {
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

TEST(StderrDialogs, PrintsTitledMessagesAndDeclinesEveryChoice) {
    // A temporary file takes the place of stderr so the printed text can be read back; tmpfile
    // returns null on failure, hence the ASSERT.
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    StderrDialogs dialogs(out);
    // Each box answers with its least committal choice: Ok for Ok, No for YesNo, Cancel for
    // YesNoCancel. A Critical icon adds "error:", and an empty title becomes "Vellora".
    EXPECT_EQ(dialogs.MsgBox("disk full", MsgButtons::Ok, MsgIcon::Critical, {}), MsgAnswer::Ok);
    EXPECT_EQ(dialogs.MsgBox("Quit?", MsgButtons::YesNo, MsgIcon::Question, "Calendar"),
              MsgAnswer::No);
    EXPECT_EQ(dialogs.MsgBox("Save?", MsgButtons::YesNoCancel, MsgIcon::None, {}),
              MsgAnswer::Cancel);
    // Message-box line breaks (CR LF) become a terminal's.
    dialogs.MsgBox("a.jpg\r\nNot a JPEG", MsgButtons::Ok, MsgIcon::None, "Load");
    // The CR LF pair became a single newline, and each message ends with exactly one.
    EXPECT_EQ(ReadBack(out), "Vellora: error: disk full\nCalendar: Quit?\nVellora: Save?\n"
                             "Load: a.jpg\nNot a JPEG\n");
    std::fclose(out);
    EXPECT_EQ(dialogs.OpenFile({}), std::nullopt);
    EXPECT_EQ(dialogs.SaveFile({}), std::nullopt);
    EXPECT_EQ(dialogs.PickColour(Qt::red), std::nullopt);
    EXPECT_FALSE(dialogs.ShowPrinter(nullptr));
}

// A description and its patterns form one Qt entry, and entries are joined with ";;". Semicolons
// between patterns become spaces. A description that already ends in the same patterns is not
// repeated; a different one is kept and the real patterns are appended. A missing pattern becomes
// (*), and an empty description takes the pattern as its text.
TEST(FileFilter, BecomesQtFilters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"JPEG files|*.jpg", "JPEG files (*.jpg)"},
        {"Pictures|*.jpg;*.bmp|All files|*.*", "Pictures (*.jpg *.bmp);;All files (*.*)"},
        {"Projects (*.vel)|*.vel", "Projects (*.vel)"},
        {"Pictures (*.jpg;*.jpeg)|*.jpg;*.jpeg", "Pictures (*.jpg *.jpeg)"},
        {"Odd (*.txt)|*.vel", "Odd (*.txt) (*.vel)"},
        {"No pattern", "No pattern (*)"},
        {"|*.bmp", "*.bmp (*.bmp)"},
    };
    // Each failure is reported with its input, so the broken case is named.
    for (const auto& c : cases)
        EXPECT_EQ(ToQtFileFilter(c.in), c.out) << c.in;
}

// msgAnswers scripts the single question below. Guards nest, and informing boxes raised under them
// wait until the outermost guard ends. They are then shown in the order they were raised, with
// their titles and icons kept.
TEST(DeferredMessages, InformingBoxesWaitForTheGuardQuestionsDoNot) {
    ScopedRecorder rec;
    rec->msgAnswers = {MsgAnswer::No};
    {
        DeferredMessages outer;
        ui().MsgBox("first", MsgButtons::Ok, MsgIcon::Critical, "A");
        {
            DeferredMessages inner;
            ui().MsgBox("second", MsgButtons::Ok, MsgIcon::Critical, "B");
        }
        // Ending the inner guard flushes nothing while the outer guard is alive.
        EXPECT_TRUE(rec->messages.empty()) << "the outer guard still holds both";
        // A YesNo question needs an answer at once, so it passes through the guard and becomes the
        // first recorded message.
        EXPECT_EQ(ui().MsgBox("Quit?", MsgButtons::YesNo, MsgIcon::Question, {}), MsgAnswer::No);
        ASSERT_EQ(rec->messages.size(), 1u);
    }
    // The held boxes come after "Quit?" because they were released only when the outer guard
    // ended.
    EXPECT_EQ(rec->Texts(), (std::vector<QString>{"Quit?", "first", "second"}));
    EXPECT_EQ(rec->messages[2].title, "B");
    EXPECT_EQ(rec->messages[2].icon, MsgIcon::Critical);
    // The guards leave the recorder installed as ui().
    EXPECT_EQ(&ui(), &*rec);
}

} // namespace
} // namespace vellora::platform

namespace vellora::platform {
namespace {

// An "All pictures" entry naming the readable formats is placed first, and the given filters
// follow it unchanged.
TEST(PictureFileFilter, ListsEveryReadableTypeFirst) {
    const QString filter =
        WithAllPicturesFilter("JPEG files (*.jpg)|*.jpg|BMP files (*.bmp)|*.bmp");
    const QString qt = ToQtFileFilter(filter);
    EXPECT_TRUE(qt.startsWith("All pictures (JPEG, PNG, BMP, GIF")) << qt.toStdString();
    EXPECT_TRUE(qt.contains("*.jpg *.jpeg")) << qt.toStdString();
    EXPECT_TRUE(qt.contains("*.png") && qt.contains("*.bmp") && qt.contains("*.gif"));
    // The two filters given keep their place after it.
    EXPECT_TRUE(qt.endsWith(");;JPEG files (*.jpg);;BMP files (*.bmp)")) << qt.toStdString();
    // TIFF and WebP exactly when the reader's plugins are there.
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // Both checks follow QImageReader's format list at run time, so the test passes with or
    // without those plugins.
    EXPECT_EQ(qt.contains("*.tif"), formats.contains("tiff"));
    EXPECT_EQ(qt.contains("*.webp"), formats.contains("webp"));
}

} // namespace
} // namespace vellora::platform

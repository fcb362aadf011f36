// A calendar with pictures on disk, a page session, a host that draws through the session as
// the main window does, and the properties window over them; dialogs answered by a recorder.
#pragma once

#include "app/document/CalendarRecord.h"
#include "app/layout/PageSession.h"
#include "app/properties/PropertiesForm.h"
#include "app/properties/PropertiesHost.h"
#include "platform/testing/RecordingDialogs.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace vellora::properties::testing {

// Stands in for the main window. It draws through the session, records thumbnail refreshes, and
// loads a picture file through the dialog service.
class FakeHost final : public PropertiesHost {
public:
    explicit FakeHost(layout::PageSession& session) : session_(session) {}

    void DiplayCalendar(bool) override {
        // drawing is true only while the session draws the page. A test uses it to see whether a
        // message box opened in the middle of drawing.
        drawing = true;
        ++pages;
        session_.Preview();
        drawing = false;
    }
    // Months are recorded in the order their thumbnails were refreshed.
    void PictureMonthPreviewRefresh(int month) override { thumbs.push_back(month); }
    void SelectLoadFrontArt() override {
        // The month being edited is the session's preview month.
        const int m = session_.Calendar().PreViewDateIndex;
        const std::optional<QString> file = platform::ui().OpenFile(
            {QStringLiteral("Select Image"), QStringLiteral("JPEG files (*.jpg)|*.jpg"), {}});
        // A cancelled dialog leaves the record and the modified flag unchanged.
        if (!file) return;
        document::CalendarRecord& c = session_.Calendar();
        // A new picture starts unrotated, shows the whole picture, and marks the calendar
        // modified.
        c.SourceFile[m] = *file;
        c.Rotation[m] = 0;
        c.ViewWindow[m] = {0, 0, 1, 1};
        modified_ = true;
    }
    bool Modified() const override { return modified_; }
    void SetModified(bool modified) override { modified_ = modified; }

    int pages = 0;
    bool drawing = false;
    std::vector<int> thumbs;

private:
    layout::PageSession& session_;
    bool modified_ = false;
};

// Pictures written as BMP files: a portrait photo (so the source view has side margins), a
// landscape one, an oval mask and a background art.
struct PictureFiles {
    // Owns every written file. They are deleted when the fixture is destroyed.
    QTemporaryDir dir;
    QString portrait, landscape, big, mask, art, art2;

    PictureFiles() {
        portrait = Write("portrait.bmp", Gradient(300, 400));
        landscape = Write("landscape.bmp", Gradient(400, 300));
        // 2400 x 1800 pixels, enough for a print resolution that is not reported as low.
        big = Write("big.bmp", Gradient(2400, 1800));
        // A white ellipse on black with a 10-pixel black border on every side.
        QImage oval(200, 150, QImage::Format_RGB32);
        oval.fill(Qt::black);
        {
            QPainter p(&oval);
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRect(10, 10, 180, 130));
        }
        mask = Write("oval.bmp", oval);
        // The two background arts differ only in their blue channel: kind 1 against stripes.
        art = Write("clouds.bmp", Gradient(160, 226, 1));
        art2 = Write("stripes.bmp", Gradient(160, 226, 2));
    }

    static QImage Gradient(int w, int h, int kind = 0) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Red rises left to right and green rises top to bottom. For example, at x = 200
                // of 400, r = 255 * 200 / 400 = 127.
                const int r = 255 * x / w, g = 255 * y / h;
                // Kind 0 gives blue 128 and kind 1 gives 188. Kind 2 switches blue between 0 and
                // 255 every 10 columns.
                const int b = kind == 2 ? ((x / 10) % 2) * 255 : 128 + kind * 60;
                image.setPixel(x, y, qRgb(r, g, b));
            }
        return image;
    }

    QString Write(const char* name, const QImage& image) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        // The format is fixed as BMP whatever the suffix, and the save result is not checked.
        image.save(path, "BMP");
        return path;
    }
};

// Members are destroyed in reverse order. The form goes first, then the host, then the session it
// refers to. The dialog recorder is built first, so it catches every dialog raised while the rest
// is built.
struct FormEnv {
    platform::testing::ScopedRecorder dialogs;
    PictureFiles files;
    QTemporaryDir artFolder;
    document::CalendarRecord calendar;
    std::unique_ptr<layout::PageSession> session;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<PropertiesForm> form;

    FormEnv() {
        // Starts from a new 2005 document, then gives every month a whole-picture view, a brush
        // size and fluffiness of 1, and brightness 125.
        document::NewDocument(calendar, 2005);
        for (int m = 0; m < 12; ++m) {
            calendar.ViewWindow[m] = {0, 0, 1, 1};
            calendar.Settings[m].OutlineBrushSize = 1;
            calendar.Settings[m].OutlineFluffiness = 1;
            calendar.Settings[m].BackArtBrightness = 125;
        }
        session = std::make_unique<layout::PageSession>(calendar);
        session->ShowYear(2005);
        host = std::make_unique<FakeHost>(*session);
        // The form works on the same session and host, with the empty temporary folder for its
        // art.
        form = std::make_unique<PropertiesForm>(*session, *host, nullptr, artFolder.path());
    }

    // The editor opened on month m, as the main window's "Image Properties" does.
    void Open(int m) {
        // The month is selected before Initialise, so the controls are filled from that month.
        session->SelectMonth(m);
        form->Initialise(true);
    }
};

} // namespace vellora::properties::testing

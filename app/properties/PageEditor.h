// What the page properties window does to one month of the calendar, without the window: the
// full-size source view with its view rectangle, the page preview, rotation, sliders, colours,
// shadows and the art chosen from the libraries. Every change is written at once into the
// month's record and the preview is drawn again. Headless: the window shows the two surfaces
// (PictureView, ViewPic) and the rectangle, and forwards its controls' events here.
#pragma once

#include "app/layout/PageSession.h"
#include "app/properties/PrintResolution.h"
#include "app/properties/ViewGeometry.h"
#include "image/cDIBSection.h"
#include "platform/PictureBox.h"

#include <QPoint>
#include <QSize>

#include <functional>
#include <optional>

namespace vellora::properties {

class PropertiesHost;
struct ArtLibrary;

// The window's surfaces in pixels: the full-size source view, and the page preview in A4
// proportions.
inline constexpr QSize SourceViewPixels{400, 300};
inline constexpr QSize PreviewPixels{310, 438};

// The sliders by their control numbers.
enum class PageSlider {
    OutlineBrushSize = 1,
    OutlineFluffiness = 2,
    BackArtBrightness = 3,
    OverZoom = 4
};

class PageEditor {
public:
    // Both must outlive the editor.
    PageEditor(layout::PageSession& session, PropertiesHost& host);
    PageEditor(const PageEditor&) = delete;
    PageEditor& operator=(const PageEditor&) = delete;

    // Pixel sizes of the source view and of the page preview.
    void SetSurfaceSizes(QSize sourceView, QSize preview);
    platform::PictureBox& PictureView() { return pictureView_; }
    platform::PictureBox& ViewPic() { return viewPic_; }
    // The source view's image; the background-art library also builds its thumbnails in it.
    image::cDIBSection& EditorImage() { return editorImage_; }

    document::CalendarRecord& Calendar() { return session_.Calendar(); }
    int CurrentMonth() const { return currentMonth_; }
    bool Suppress() const { return suppress_; }
    bool ViewShown() const { return viewShown_; }
    const ImageArea& Area() const { return area_; }
    // The view rectangle (Shape1), in source-view pixels.
    const QRectF& Shape1() const { return shape1_; }
    int DragCorner() const { return dragCorner_; }

    // Initialise in two halves, around the window filling its controls from the record
    // (nothing is stored meanwhile): the month becomes PreViewDateIndex and its mask is loaded;
    // then the view window is clamped, the source view and preview drawn.
    void BeginInitialise();
    void EndInitialise();

    // The rotation handler: the picture turns to code r, the view window turns with it.
    void Rotate(int r);
    void RedrawSourceView();
    void RefreshPreview();
    // Document -> rectangle and rectangle -> document (which redraws the preview).
    void PlaceViewRectangle();
    void ApplyViewWindow();
    void SelectFullSize();

    // Dragging the rectangle: a press near a corner grabs it (true) and moves it there; moves
    // change only the rectangle (true when it changed); the release stores the view window and
    // redraws the preview.
    bool Press(QPointF p);
    bool MoveTo(QPointF p);
    void Release();
    // The corner under p when it is near enough to grab, else -1.
    int CornerNear(QPointF p) const;
    // The keyboard's drag: moves `corner` by step under the same rules as a mouse drag (the
    // caller stores the view window with ApplyViewWindow when the keys stop). True when the
    // rectangle changed.
    bool NudgeCorner(int corner, QPointF step);

    // Stores a slider's value (a burst of moves may store several before one Refresh).
    void StoreSlider(PageSlider slider, int value);
    // What a stored slider needs redrawn: the source view too after an over-zoom change.
    void RefreshAfter(PageSlider slider);
    void SetOutlineColour(int32_t colour);
    // The colour of the preview under p (pixels of ViewPic), or nothing outside it.
    std::optional<int32_t> PreviewColourAt(QPoint p) const;
    void SetDoColourOutline(bool on);
    void SetDoScaleFrame(bool on);
    // Check box k (0 light, 1 hard) of the drop shadow became `checked`; checking one clears
    // the other.
    void CheckDropShadow(int k, bool checked);

    // A left click on a library tile. Slots beyond the library, without a file name, or (for
    // background art) whose file is missing are ignored: false.
    bool SelectBackArt(const ArtLibrary& library, int slot);
    bool SelectMask(const ArtLibrary& library, int slot);
    void NoBackGround();
    void NoMask();

    // The print resolution of the month's photo as it now stands.
    PrintResolution Resolution();

    // Drawing elsewhere changed the month's record (a bad picture reset the rotation and view
    // window): the source view and rectangle follow.
    void FollowRecord(const layout::RecordChanges& changes);
    // Told after the editor changed what the window shows beyond the two surfaces (rectangle,
    // rotation, hint); the window then reads the record and the editor again.
    void SetChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    struct ViewState {
        int32_t rotation;
        document::ViewRect view;
        bool operator==(const ViewState&) const = default;
    };
    ViewState CurrentView() const;
    void FollowView();
    void Changed();
    void Touch(bool changed);

    layout::PageSession& session_;
    PropertiesHost& host_;
    platform::PictureBox pictureView_;
    platform::PictureBox viewPic_;
    image::cDIBSection editorImage_;
    image::cDIBSection pageCopy_;
    image::cDIBSection previewWork_;

    int currentMonth_ = 0;
    bool suppress_ = false;
    int dragCorner_ = -1;
    bool viewShown_ = false;
    ImageArea area_;
    QRectF shape1_;
    // Inside an operation of the editor: record changes reported meanwhile are its own.
    int busy_ = 0;
    std::function<void()> changed_;
};

} // namespace vellora::properties

/*
 * Edits one month's record for the page properties window. It owns the source-view and preview
 * PictureBoxes, the images drawn into them, the view rectangle in source-view pixels and the
 * picture's extent within that view. Each change is written into session_.Calendar() for
 * currentMonth_ and marked through the host. The source view and/or the preview are then drawn
 * again, and the changed handler lets the window resync. Initialising runs BeginInitialise, then
 * the window's filling, then EndInitialise, and suppress_ blocks drawing in between. The busy_
 * counter marks the editor's own operations so that FollowRecord ignores the record changes they
 * cause.
 */
#include "app/properties/PageEditor.h"

#include "app/document/CalendarRecord.h"
#include "app/properties/ArtLibrary.h"
#include "app/properties/PropertiesHost.h"
#include "platform/DeferredMessages.h"
#include "platform/Screen.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <exception>

namespace vellora::properties {
namespace {

// Counts the editor's own operations so record changes reported from inside them are not
// followed twice.
class Busy {
public:
    // The count goes up for the object's scope and down on every exit from it, exceptions
    // included.
    explicit Busy(int& count) : count_(count) { ++count_; }
    ~Busy() { --count_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int& count_;
};

bool SameWindow(const document::ViewRect& a, const document::ViewRect& b) {
    // A window read back from the rectangle passes through float arithmetic, so exact equality
    // would report changes that are only rounding.
    constexpr float tolerance = 1e-6f;
    return std::fabs(a.X1 - b.X1) <= tolerance && std::fabs(a.Y1 - b.Y1) <= tolerance &&
           std::fabs(a.X2 - b.X2) <= tolerance && std::fabs(a.Y2 - b.Y2) <= tolerance;
}

} // namespace

PageEditor::PageEditor(layout::PageSession& session, PropertiesHost& host)
    : session_(session), host_(host) {}

void PageEditor::SetSurfaceSizes(QSize sourceView, QSize preview) {
    const double px = platform::TwipsPerPixelX(), py = platform::TwipsPerPixelY();
    // The PictureBoxes are sized in twips: at 15 twips per pixel the 400 x 300 source view becomes
    // 6000 x 4500.
    pictureView_.SetSize(sourceView.width() * px, sourceView.height() * py);
    viewPic_.SetSize(preview.width() * px, preview.height() * py);
}

PageEditor::ViewState PageEditor::CurrentView() const {
    const document::CalendarRecord& c = session_.Calendar();
    // A snapshot of the two record fields that loading a picture can reset; callers compare
    // snapshots from before and after to spot such a reset.
    return {c.Rotation[currentMonth_], c.ViewWindow[currentMonth_]};
}

void PageEditor::Changed() {
    if (changed_) changed_();
}

void PageEditor::Touch(bool changed) {
    // Only ever sets the modified flag and never clears it; an unchanged value leaves the flag as
    // it is.
    if (changed && !host_.Modified()) host_.SetModified(true);
}

void PageEditor::BeginInitialise() {
    // Until EndInitialise, Rotate, RedrawSourceView, RefreshPreview and the setters that test
    // suppress_ do nothing while the window fills its controls.
    suppress_ = true;
    dragCorner_ = -1;
    const int month = session_.Calendar().PreViewDateIndex;
    // A bad index throws before currentMonth_ changes, so the editor stays on its previous month.
    if (month < 0 || month >= document::MonthCount) throw document::MonthIndexError(month);
    currentMonth_ = month;
    platform::DeferredMessages hold;
    session_.Views().LoadMonthMask(Calendar().Settings[currentMonth_].MaskSlot);
}

void PageEditor::EndInitialise() {
    // suppress_ is cleared first because the Rotate call below must run to draw both surfaces.
    suppress_ = false;
    const document::ViewRect before = Calendar().ViewWindow[currentMonth_];
    document::ClampViewWindow(Calendar(), currentMonth_);
    // Clamping a window that already lay within its limits does not count as a modification.
    Touch(!(before == Calendar().ViewWindow[currentMonth_]));
    // A rotation code from a damaged file is shown (and composed) as none.
    const int32_t r = Calendar().Rotation[currentMonth_];
    // The stored code is passed in, so Rotate finds no rotation change to mark; it draws the
    // source view, places the rectangle and draws the preview.
    Rotate(r >= 0 && r <= 3 ? r : 0);
}

void PageEditor::Rotate(int r) {
    if (suppress_ || r < 0 || r > 3) return;
    Busy busy(busy_);
    document::CalendarRecord& c = Calendar();
    const int m = currentMonth_;
    // The quarter turns from the old code to the new one are taken before the record changes;
    // before the first drawing there is no rectangle to turn, so 0.
    const int d = viewShown_ ? QuarterTurns(c.Rotation[m], r) : 0;
    // The window is copied before RedrawSourceView, so it is turned from its value under the old
    // rotation.
    const document::ViewRect window = c.ViewWindow[m];
    Touch(c.Rotation[m] != r);
    c.Rotation[m] = r;
    // Taken after the new rotation is written, so a reset during the redraw shows up as a
    // difference.
    const ViewState asSet = CurrentView();
    RedrawSourceView();
    // A picture that failed to load has reset the rotation and window: keep the reset.
    if (CurrentView() == asSet) {
        const document::ViewRect turned = TurnViewWindow(window, d);
        Touch(!(turned == c.ViewWindow[m]));
        c.ViewWindow[m] = turned;
    }
    // The rectangle is placed from the record and then read back by ApplyViewWindow, which also
    // draws the preview.
    PlaceViewRectangle();
    ApplyViewWindow();
    host_.PictureMonthPreviewRefresh(m);
    Changed();
}

void PageEditor::RedrawSourceView() {
    if (suppress_) return;
    Busy busy(busy_);
    platform::WaitCursor wait;
    platform::DeferredMessages hold;
    composition::MakeViews& views = session_.Views();
    const ViewState before = CurrentView();
    try {
        // If any step here throws, the steps after it are skipped and editorImage_ keeps whatever
        // it held.
        views.LoadMonthPicture(currentMonth_);
        editorImage_.Create(pictureView_.PixelWidth(), pictureView_.PixelHeight());
        editorImage_.DIBReSamplePic(views.CurrentSourceImage(), Calendar().Rotation[currentMonth_],
                                    0, 0, -1, -1, false);
    } catch (const std::exception&) {
        // A picture beyond the image arithmetic: the view shows what could be drawn.
    }
    pictureView_.Cls();
    editorImage_.PaintPictureRefreshEm(pictureView_);
    // The clipped fields count rows from the bottom; the view counts them from the top.
    const double h = editorImage_.Height();
    area_.ImgLeft = editorImage_.DIBClippedX;
    area_.ImgRight = editorImage_.DIBClippedX2;
    // Example: height 300 with DIBClippedY 10 and DIBClippedY2 250 gives ImgTop 50 and ImgBottom
    // 290.
    area_.ImgTop = h - editorImage_.DIBClippedY2;
    area_.ImgBottom = h - editorImage_.DIBClippedY;
    // From here on Rotate turns the window and the rectangle's corners can be grabbed.
    viewShown_ = true;
    // Loading may have reset the view window, so the rectangle follows the record.
    if (!(CurrentView() == before)) PlaceViewRectangle();
    Changed();
}

void PageEditor::RefreshPreview() {
    if (suppress_) return;
    Busy busy(busy_);
    platform::WaitCursor wait;
    platform::DeferredMessages hold;
    const ViewState before = CurrentView();
    // The host draws the calendar; that can reset this month's rotation or window, and FollowView
    // then shows the result in the source view.
    host_.DiplayCalendar(false);
    if (!(CurrentView() == before)) FollowView();
    try {
        pageCopy_.CreateFromPicture(session_.Page().PictureFullSize());
        previewWork_.Create(viewPic_.PixelWidth(), viewPic_.PixelHeight());
        // The full-size page picture is resampled to the preview's pixel size with rotation 0.
        previewWork_.DIBReSamplePic(pageCopy_, 0, 0, 0, -1, -1, false);
    } catch (const std::exception&) {
        // On a failure the work image is created again at the preview size before it is painted.
        previewWork_.Create(viewPic_.PixelWidth(), viewPic_.PixelHeight());
    }
    viewPic_.Cls();
    previewWork_.PaintPictureRefreshEm(viewPic_);
    Changed();
}

void PageEditor::FollowView() {
    RedrawSourceView();
    PlaceViewRectangle();
    Changed();
}

void PageEditor::FollowRecord(const layout::RecordChanges& changes) {
    // Changes reported while busy_ is raised come from the editor's own calls; other months, and
    // changes that leave the view alone, need nothing here.
    if (busy_ > 0 || suppress_ || changes.month != currentMonth_ || !changes.view) return;
    Busy busy(busy_);
    FollowView();
}

void PageEditor::PlaceViewRectangle() {
    // Converts the stored window (fractions of the picture, the whole picture being 0,0,1,1) into
    // source-view pixels within area_.
    shape1_ = properties::PlaceViewRectangle(Calendar().ViewWindow[currentMonth_], area_);
    Changed();
}

void PageEditor::ApplyViewWindow() {
    Busy busy(busy_);
    platform::WaitCursor wait;
    // Before the source view is drawn, or without a usable picture area, the record is left alone
    // and only the preview is drawn.
    if (viewShown_ && area_.Usable()) {
        const document::ViewRect view = ReadViewRectangle(shape1_, area_);
        document::ViewRect& stored = Calendar().ViewWindow[currentMonth_];
        // Reading back a rectangle placed from the record gives the record again, up to float
        // rounding: opening the editor must not count as a change.
        if (!SameWindow(view, stored)) {
            Touch(true);
            stored = view;
        }
    }
    // Runs whether or not the window was stored.
    RefreshPreview();
}

void PageEditor::SelectFullSize() {
    document::ViewRect& stored = Calendar().ViewWindow[currentMonth_];
    // The whole picture, as a window in fractions.
    const document::ViewRect full{0, 0, 1, 1};
    Touch(!(stored == full));
    stored = full;
    // The rectangle is placed first, so ApplyViewWindow reads back the full window and not the old
    // rectangle.
    PlaceViewRectangle();
    ApplyViewWindow();
}

int PageEditor::CornerNear(QPointF p) const {
    return viewShown_ ? GrabbedCorner(shape1_, p) : -1;
}

bool PageEditor::Press(QPointF p) {
    // A press away from every corner leaves dragCorner_ at -1, so later MoveTo calls return false.
    dragCorner_ = CornerNear(p);
    if (dragCorner_ < 0) return false;
    // The grabbed corner jumps to the press point at once.
    MoveTo(p);
    return true;
}

bool PageEditor::MoveTo(QPointF p) {
    if (dragCorner_ < 0) return false;
    // DragCorner keeps the rectangle within area_; an unchanged result means those limits absorbed
    // the move.
    const QRectF moved = properties::DragCorner(shape1_, dragCorner_, p, area_);
    if (moved == shape1_) return false;
    shape1_ = moved;
    return true;
}

bool PageEditor::NudgeCorner(int corner, QPointF step) {
    // Only the corner codes TopLeft through BottomLeft are accepted, and only once the source view
    // has been drawn.
    if (!viewShown_ || corner < TopLeft || corner > BottomLeft) return false;
    // The step counts from the corner's present position, so repeated nudges add up.
    const QRectF moved =
        properties::DragCorner(shape1_, corner, CornerPoint(shape1_, corner) + step, area_);
    if (moved == shape1_) return false;
    shape1_ = moved;
    return true;
}

void PageEditor::Release() {
    // The grab ends before the window is stored, so no corner stays grabbed after a release.
    dragCorner_ = -1;
    ApplyViewWindow();
}

void PageEditor::StoreSlider(PageSlider slider, int value) {
    document::PageSettings& s = Calendar().Settings[currentMonth_];
    bool changed = false;
    // Records whether this store changed its field; only one case runs, so changed reflects just
    // that slider.
    auto store = [&](auto& field, auto v) {
        changed = field != v;
        field = v;
    };
    switch (slider) {
    case PageSlider::OutlineBrushSize:
        store(s.OutlineBrushSize, float(value));
        break;
    case PageSlider::OutlineFluffiness:
        store(s.OutlineFluffiness, float(value));
        break;
    case PageSlider::BackArtBrightness:
        store(s.BackArtBrightness, int32_t(value));
        break;
    case PageSlider::OverZoom:
        store(s.OverZoom, float(value));
        break;
    }
    // Nothing is drawn here; the caller follows with RefreshAfter.
    Touch(changed);
}

void PageEditor::RefreshAfter(PageSlider slider) {
    // Over-zoom changes the source picture itself, so the source view is drawn again before the
    // preview.
    if (slider == PageSlider::OverZoom) RedrawSourceView();
    RefreshPreview();
}

void PageEditor::SetOutlineColour(int32_t colour) {
    int32_t& stored = Calendar().Settings[currentMonth_].OutlineColour;
    Touch(stored != colour);
    stored = colour;
    RefreshPreview();
}

std::optional<int32_t> PageEditor::PreviewColourAt(QPoint p) const {
    // The pixel point is converted to twips, the unit the PictureBox is sized in.
    const int32_t colour =
        viewPic_.Point(p.x() * platform::TwipsPerPixelX(), p.y() * platform::TwipsPerPixelY());
    // A negative colour means the point lies outside the preview.
    if (colour < 0) return std::nullopt;
    return colour;
}

void PageEditor::SetDoColourOutline(bool on) {
    if (suppress_) return;
    bool& stored = Calendar().Settings[currentMonth_].DoColourOutline;
    Touch(stored != on);
    stored = on;
    RefreshPreview();
}

void PageEditor::SetDoScaleFrame(bool on) {
    if (suppress_) return;
    bool& stored = Calendar().Effects[currentMonth_].DoScaleFrame;
    Touch(stored != on);
    stored = on;
    RefreshPreview();
}

void PageEditor::CheckDropShadow(int k, bool checked) {
    if (suppress_ || (k != 0 && k != 1)) return;
    document::PageEffects& e = Calendar().Effects[currentMonth_];
    // The new states are worked out on copies, so Touch can compare them with the stored ones.
    bool light = e.DropShadowLight, hard = e.DropShadowHard;
    bool& box = k == 0 ? light : hard;
    bool& other = k == 0 ? hard : light;
    box = checked;
    // Checking one box clears the other, and unchecking leaves the other as it was: with light on
    // and hard off, checking hard gives light off and hard on.
    if (checked) other = false;
    Touch(light != e.DropShadowLight || hard != e.DropShadowHard);
    e.DropShadowLight = light;
    e.DropShadowHard = hard;
    Changed();
    RefreshPreview();
}

bool PageEditor::SelectBackArt(const ArtLibrary& library, int slot) {
    if (slot < 1 || slot > library.UpperBound()) return false;
    const QString& file = library.Slots[static_cast<size_t>(slot)].FileName;
    // Background art also needs its file to exist; the mask below needs only a name.
    if (file.isEmpty() || !QFileInfo::exists(file)) return false;
    QString& stored = Calendar().BackArtFile[currentMonth_];
    Touch(stored != file);
    stored = file;
    {
        platform::DeferredMessages hold;
        session_.Views().LoadMonthBackArt(currentMonth_);
    }
    RefreshPreview();
    return true;
}

bool PageEditor::SelectMask(const ArtLibrary& library, int slot) {
    if (slot < 1 || slot > library.UpperBound()) return false;
    const QString& file = library.Slots[static_cast<size_t>(slot)].FileName;
    if (file.isEmpty()) return false;
    QString& stored = Calendar().MaskFile[currentMonth_];
    Touch(stored != file);
    stored = file;
    bool changed;
    {
        platform::DeferredMessages hold;
        // The mask loader reports whether anything changed, and the preview is drawn only then.
        changed = session_.Views().LoadMonthMask(Calendar().Settings[currentMonth_].MaskSlot);
    }
    if (changed) RefreshPreview();
    return true;
}

void PageEditor::NoBackGround() {
    QString& stored = Calendar().BackArtFile[currentMonth_];
    Touch(!stored.isEmpty());
    stored.clear();
    {
        platform::DeferredMessages hold;
        session_.Views().LoadMonthBackArt(currentMonth_);
    }
    RefreshPreview();
}

void PageEditor::NoMask() {
    QString& stored = Calendar().MaskFile[currentMonth_];
    Touch(!stored.isEmpty());
    stored.clear();
    bool changed;
    {
        platform::DeferredMessages hold;
        changed = session_.Views().LoadMonthMask(Calendar().Settings[currentMonth_].MaskSlot);
    }
    if (changed) RefreshPreview();
}

PrintResolution PageEditor::Resolution() {
    const document::CalendarRecord& c = Calendar();
    const int m = currentMonth_;
    // Without a source file the result keeps its defaults, with known false.
    if (c.SourceFile[m].isEmpty()) return {};
    const image::cDIBSection& source = session_.Views().SourceImage();
    const layout::LayoutModel& model = session_.Model();
    // The source image's size is taken before rotation; ComputePrintResolution turns it by the
    // stored code.
    return ComputePrintResolution(source.Width(), source.Height(), c.Rotation[m], c.ViewWindow[m],
                                  model.PrintAreaX1, model.PrintAreaY1, model.PrintAreaX2,
                                  model.PrintAreaY2);
}

} // namespace vellora::properties

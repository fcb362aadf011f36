// Page composition: turns one month's picture settings into the month's page picture. Loads and
// caches the month's source picture, mask shape and background art, draws the outline brush and
// composes mask, outline, scale frame, drop shadow, faded background and picture into
// PageImage, which it paints into a target picture box.
//
// One object serves the whole program (the program passes the process-wide Calendar; tests
// pass their own record). It owns its work images and caches for its whole life. Images are
// handed out by reference; their size and pixels change with every load and composition, and
// SourceImage / CurrentSourceImage may stand for another image after a load: ask again rather
// than keep the reference.
//
// Call order for drawing month m (the page layout):
//   LoadMonthPicture(m); LoadMonthMask(Settings[m].MaskSlot);
//   ViewImage().DIBReSamplePicPercentPos(CurrentSourceImage(), Rotation[m], X1, Y1, X2, Y2, true);
//   SetBoxSize(Form().ZozTempPreview,
//              FitPageSize(GetBoxSize(Form().ZozTempPreview), {100, 50},
//                          {float(ViewImage().TwipWidth()), float(ViewImage().TwipHeight())}));
//   ComposeMonthPage(true, Form().ZozTempPreview, m);
//
// Unreadable files never stop a composition: they give coloured placeholders and an entry in
// the picture error list, shown once per distinct (text, title) until ClearPictureErrors.
// A month index outside 0..11 (also a bad PreViewDateIndex) throws document::MonthIndexError.
#pragma once

#include "app/document/CalendarRecord.h"
#include "image/cDIBSection.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"

#include <QString>

#include <cstdint>
#include <future>
#include <optional>
#include <vector>

namespace vellora::composition {

// A pair of 32-bit floats: a size or a share, X first.
struct FloatPair {
    float X = 0;
    float Y = 0;

    bool operator==(const FloatPair&) const = default;
};

// The remembered picture name after a source picture failed to load; a record holding this
// name itself is not reported as an error.
inline const QString NoPictureSelected = QStringLiteral("<No Picture Selected>");

// Error titles of the three loaders.
inline const QString PictureErrorTitle = QStringLiteral("Error Loading Picture File");
inline const QString MaskErrorTitle = QStringLiteral("Error Loading Mask File");
inline const QString BackArtErrorTitle = QStringLiteral("Error Loading BackGround File");

// Colours of the placeholders (red in the low byte).
inline constexpr int32_t NoPictureColour = 0x00FF00;  // green
inline constexpr int32_t BadPictureColour = 0x0000FF; // red
inline constexpr int32_t NoArtColour = 0xFFFFFF;      // white

// The work surfaces. They keep their drawing for the life of the program; a window may show
// them for inspection (FillTempForm puts the decoded files into the first three).
struct TempForm {
    platform::PictureBox MasterFrontPic;      // source picture
    platform::PictureBox MaskPic;             // mask
    platform::PictureBox MasterBackgroundPic; // background art
    platform::PictureBox BrushPic;            // the outline brush, drawn by DrawOutlineBrush
    platform::PictureBox ZozTempPreview;      // target of the page picture, sized by the layout
    platform::PictureBox DibLoadTemp;         // picture loading for the art libraries
    platform::PictureBox TempPic;             // drawing surface of the page code
};

struct PictureErrorEntry {
    QString Text;
    QString Title;

    bool operator==(const PictureErrorEntry&) const = default;
};

class MakeViews {
public:
    explicit MakeViews(document::CalendarRecord& calendar);
    ~MakeViews();
    MakeViews(const MakeViews&) = delete;
    MakeViews& operator=(const MakeViews&) = delete;

    document::CalendarRecord& Calendar() { return calendar_; }

    // ---- Loaders ----

    // Loads and caches the month's source picture with its over-zoom border into SourceImage
    // and its quarter-size copy into PreviewSourceImage. Decodes the file again only when its
    // name or time stamp changed; redoes the border only when OverZoom changed. Writes the
    // month's SourceFileDate; resets Rotation and ViewWindow for no picture or a bad file.
    void LoadMonthPicture(int month);
    // The month whose picture is loaded after the next LoadMonthPicture (-1: none known). Once
    // that load is done, the file is decoded on another thread while the page is composed; the
    // load after takes the decoded picture when name and time stamp still match.
    void SetNextPicture(int month);
    // Loads and thresholds the mask of month PreViewDateIndex (MaskSlot is not used). True when
    // the mask changed (or is a placeholder), false when it was already loaded.
    bool LoadMonthMask(int32_t MaskSlot);
    // Loads the month's background art (shows a message when PicIndex is not PreViewDateIndex).
    void LoadMonthBackArt(int PicIndex);
    // Draws the soft round outline brush of the month into BrushPic at the scale; redraws only
    // when its size or fluffiness changed.
    void DrawOutlineBrush(int month, double scale);
    // Composes PageImage for the month from ViewImage (made by the caller), the mask, the
    // brush, the background art and the month's effects, and paints it into target, whose
    // size in pixels is the page size. Rebuild false reuses the mask, outline and page layers
    // of the last composition (the layout always passes true).
    void ComposeMonthPage(bool Rebuild, platform::PictureBox& target, int month);
    // ComposeMonthPage without the painting: PageImage is the page for target's size. For a
    // caller that draws on PageImage before painting it.
    void ComposePageImage(bool Rebuild, const platform::PictureBox& target, int month);
    // ComposePageImage for a target of this size in twips.
    void ComposePageImage(bool Rebuild, FloatPair target, int month);
    // When the month's view or page could not be made (a picture too large for the page's
    // arithmetic): ViewImage becomes the red placeholder and the failure a picture error, so
    // the page can still be drawn.
    void ViewFailed(int month, const QString& description);

    // ---- Quality and working source ----

    // True composes from the full-size picture (printing), false from the quarter-size copy.
    void SetHighQuality(bool on);
    // After a printed page: the work images every composition rebuilds are freed, and a source
    // picture too large to keep beside the next page's work is let go (decoded again when next
    // needed), so that a print never holds two large pictures at once.
    void ReleasePrintImages();
    bool GetHighQuality() const { return highQuality_; }
    // Points CurrentSourceImage at SourceImage (high quality) or PreviewSourceImage.
    void SelectWorkingSource();

    // ---- Picture errors ----

    void ClearPictureErrors();
    // Does nothing when an equal (text, title) pair is listed; else lists it and shows it as a
    // critical message naming the month PreViewDateIndex.
    void AddPictureError(const QString& text, const QString& title);
    const std::vector<PictureErrorEntry>& PictureErrors() const { return errors_; }

    // ---- Sizes ----

    // Below 0 becomes 0, 1 or more becomes 1 (not a number becomes 0).
    static void ClampUnit(float& value);
    // The box's outer width and height in twips.
    static FloatPair GetBoxSize(const platform::PictureBox& box);
    static void SetBoxSize(platform::PictureBox& box, FloatPair size);
    // The page size for a picture of size picture (twips) that takes share percent of the
    // page's width (X) or height (Y), whichever it reaches first, keeping the proportions of
    // box. A box, share or picture without a positive size gives box unchanged.
    static FloatPair FitPageSize(FloatPair box, FloatPair share, FloatPair picture);

    // ---- Work images ----

    // Work images are for reading and drawing into, not for keeping: a reference taken here
    // may stand for another image after the next load.
    image::cDIBSection& SourceImage() { return *sourceImage_; }
    image::cDIBSection& PreviewSourceImage();
    // SourceImage or PreviewSourceImage, as SelectWorkingSource chose.
    image::cDIBSection& CurrentSourceImage();
    image::cDIBSection& ViewImage() { return viewImage_; }
    // The mask, outline and background art are for reading: what a composition makes from them
    // is kept for the next one while the loaders leave them as they are.
    const image::cDIBSection& MaskSourceImage() const { return maskSourceImage_; }
    // MaskImage and ShadowImage may be borrowed as scratch images between compositions.
    image::cDIBSection& MaskImage() { return maskImage_; }
    const image::cDIBSection& OutlineImage() const { return outlineImage_; }
    const image::cDIBSection& BackArtImage() const { return backArtImage_; }
    image::cDIBSection& BackArtPreviewImage() { return backArtPreviewImage_; }
    image::cDIBSection& BrushImage() { return brushImage_; }
    // The frame of a composition whose layers are kept is an image of its own, not this one.
    image::cDIBSection& ShadowImage() { return shadowImage_; }
    image::cDIBSection& PageImage() { return pageImage_; }

    TempForm& Form() { return form_; }
    // Paints the decoded source picture, mask and background art into MasterFrontPic, MaskPic
    // and MasterBackgroundPic, sized to them, for a window that shows the work surfaces.
    void FillTempForm();

private:
    // The page picture for a target of this size in twips.
    void ComposeAt(bool Rebuild, double targetWidth, double targetHeight, int month);
    void ShowPictureError(const PictureErrorEntry& error);
    void PictureLoadFailed(int month, const QString& description);
    void MaskLoadFailed(int month, const QString& description);
    void BackArtLoadFailed(int month, const QString& description);
    void ApplyOverZoom(float overZoom);
    // The coloured 300 x 200 source picture and 150 x 100 preview of no or a bad picture.
    void ShowPlaceholder(int32_t colour);
    void EnsurePreview();
    // MaskImage (the mask stretched to the view) and OutlineImage (its edge stamped with the
    // brush): made anew, or MaskImage copied from the last composition's when the mask source,
    // the view's size and the brush's pixels are the same.
    void BuildMaskLayers();
    // The frame, MaskImage (joined with its outline) at 110 %: kept with the mask layers when
    // they are kept (reuse), else made in ShadowImage.
    const image::cDIBSection& FrameImage(bool reuse);
    void ForgetMaskLayers();
    // PageImage becomes the background art stretched to width x height and faded by b: made
    // anew, or copied from the last composition's for the same art, size and brightness.
    void MakePageBackground(int32_t width, int32_t height, int32_t b);
    void FadePage(int32_t b);
    void ForgetKeptLayers();
    // BackArtImage faded by b (each byte c becomes c x (255 - b) / 255 + b), kept for the next
    // page with the same art and brightness; null when it cannot be made.
    const image::cDIBSection* FadedArt(int32_t b);
    // The decoded file: the picture decoded ahead when it is this file at this stamp.
    platform::Picture DecodePicture(const QString& file, document::OleDate stamp);
    void DecodeNextAhead();

    document::CalendarRecord& calendar_;
    TempForm form_;

    // The source picture as decoded, or the placeholder that is SourceImage: a changed border
    // is redone from it without decoding the file again.
    image::cDIBSection masterFrontImage_;
    // The picture with its over-zoom border: SourceImage after a successful load.
    image::cDIBSection borderedImage_;
    image::cDIBSection* sourceImage_;
    // A large decoded picture is let go once its border is made; another border needs the file
    // decoded again.
    bool masterReleased_ = false;
    image::cDIBSection previewSourceImage_;
    // PreviewSourceImage is made when first asked for after a load: printing never needs it.
    bool previewStale_ = false;
    image::cDIBSection* currentSourceImage_;
    image::cDIBSection viewImage_;
    image::cDIBSection maskSourceImage_;
    image::cDIBSection maskImage_;
    image::cDIBSection outlineImage_;
    image::cDIBSection backArtImage_;
    image::cDIBSection backArtPreviewImage_;
    image::cDIBSection brushImage_;
    image::cDIBSection shadowImage_;
    image::cDIBSection pageImage_;

    // What the last composition made that the next may reuse. The mask layers follow from the
    // mask source (known by its generation), the view's size and the brush's pixels; the frame
    // follows from them; the page's background from the art, its size and the brightness.
    // Full-size layers (printing) are not kept.
    uint64_t maskGeneration_ = 0; // counts every change of MaskSourceImage
    bool maskLayersValid_ = false;
    uint64_t layersMaskGeneration_ = 0;
    image::cDIBSection stretchedMask_; // MaskImage before the outline joins it
    image::cDIBSection layersBrush_;   // the brush OutlineImage was stamped with
    bool frameValid_ = false;
    image::cDIBSection frameImage_;
    uint64_t backArtGeneration_ = 0; // counts every change of BackArtImage
    bool fadedArtValid_ = false;
    uint64_t fadedArtGeneration_ = 0;
    int32_t fadedBrightness_ = 0;
    image::cDIBSection fadedArt_;
    bool backgroundValid_ = false; // the page's faded background, kept on screen only
    uint64_t backgroundArtGeneration_ = 0;
    int32_t backgroundBrightness_ = 0;
    image::cDIBSection pageBackground_;

    // Caches.
    QString pictureName_;
    float appliedOverZoom_ = -1; // -1: no border applied to the loaded picture
    QString maskName_;
    QString backArtName_;
    bool brushDrawn_ = false;
    int32_t brushSize_ = 0;
    double brushFluffiness_ = 0;
    bool highQuality_ = false;

    std::vector<PictureErrorEntry> errors_;

    struct DecodeAhead {
        QString file;
        document::OleDate stamp = 0;
        std::future<platform::Picture> picture;
    };
    int nextPictureMonth_ = -1;
    // Last: a decode still running is waited for before the images go.
    std::optional<DecodeAhead> ahead_;
};

} // namespace vellora::composition

// The one image type of the program: a 24-bit picture in a buffer laid out exactly as the pixel
// kernels expect (3 bytes a pixel in the order blue, green, red; rows of 3 x Width bytes rounded
// up to a multiple of 4; row 0 at the lowest address is the picture's bottom row).
//
// An image owns its pixel buffer, whose address stays fixed until the next Create, ClearUp or
// destruction. Images are neither copyable nor movable: they are shared by reference (hold them
// in std::shared_ptr where several owners need one), and Copy / CopyNoData are the only ways to
// duplicate one.
//
// Errors: arithmetic that overflows a 32-bit integer (an absurd size, a NaN position) throws
// std::overflow_error("Overflow"); a data array too short for the pixels throws
// std::out_of_range("Subscript out of range"). Messages go through platform::ui().
#pragma once

#include "platform/DeviceContext.h"
#include "platform/PixelBuffer.h"

#include "kernels/include/rastrel.h"

#include <cstdint>
#include <span>

class QImage;

namespace vellora::platform {
class Picture;
class PictureBox;
} // namespace vellora::platform

namespace vellora::image {

// Raster operation of a plain copy.
inline constexpr int32_t SRCCOPY = 0xCC0020;

// The bitmap information header that describes the buffer.
struct BitmapInfoHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

class cDIBSection {
public:
    // Where the last successful DIBReSamplePic placed its picture: kernel column and memory row
    // of the lower-left corner, that corner plus the size, and the size.
    int32_t DIBClippedX = 0;
    int32_t DIBClippedY = 0;
    int32_t DIBClippedX2 = 0;
    int32_t DIBClippedY2 = 0;
    int32_t DIBClippedXSize = 0;
    int32_t DIBClippedYSize = 0;

    cDIBSection() = default;
    ~cDIBSection();
    cDIBSection(const cDIBSection&) = delete;
    cDIBSection& operator=(const cDIBSection&) = delete;

    // ---- Creation, copies and block transfers ----

    // Makes the image empty, then creates it at the size; false (and empty) on failure.
    bool Create(int32_t lWidth, int32_t lHeight);
    // Create for a caller whose very next step writes every pixel: the pixel bytes are
    // unspecified until then (the row padding is zero), which saves clearing a large block.
    bool CreateForOverwrite(int32_t lWidth, int32_t lHeight);
    // Fills the header for the size and allocates the section; true when the section exists.
    bool CreateDIB(int32_t lWidth, int32_t lHeight);
    // Creates the image at the picture's size with its pixels. The rvalue form takes the
    // picture's buffer over without copying (the picture is left empty).
    void CreateFromPicture(const platform::Picture& picThis);
    void CreateFromPicture(platform::Picture&& picThis);
    // From what a picture box shows (its persistent drawing).
    void CreateFromPicture(const platform::PictureBox& picThis);
    void CreateFromPicture(const QImage& picThis);
    // A blank image the size of the picture box less a one-pixel border on each side.
    void CreateFromPictureBoxCopySize(const platform::PictureBox& p);
    void CopyNoData(cDIBSection& Dest) const;
    // Creates Dest and copies this image into it, turned by rot (0 none, 1 a quarter turn
    // clockwise, 2 a half turn, 3 a quarter turn counter-clockwise).
    void Copy(cDIBSection& Dest, double rot = 0) const;
    // Stride x Height bytes of pixel memory from / to the array, starting at element 0.
    void CopyDataFromDib(std::span<int32_t> DataArray) const;
    void CopyDataToDib(std::span<const int32_t> DataArray);
    // bAsDIB true shows a message and returns false; false puts a bitmap on the clipboard.
    // False without a GUI.
    bool CopyToClipboard(bool bAsDIB = true) const;
    // Block transfer from lHDC into this image at (0, 0); negative sizes mean the image's own.
    void LoadPictureBlt(platform::DeviceContext lHDC, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                        int32_t lSrcWidth = -1, int32_t lSrcHeight = -1, int32_t eRop = SRCCOPY);
    // Block transfer from this image into lHDC, always a plain copy (eRop is not used).
    void PaintPicture(platform::DeviceContext lHDC, int32_t lDestLeft = 0, int32_t lDestTop = 0,
                      int32_t lDestWidth = -1, int32_t lDestHeight = -1, int32_t lSrcLeft = 0,
                      int32_t lSrcTop = 0, int32_t eRop = SRCCOPY) const;
    // PaintPicture into the box's drawing with all defaults, then refreshes the box.
    void PaintPictureRefreshEm(platform::PictureBox& p) const;
    // Writes the image's rows into the bitmap behind lHDC; the other arguments are ignored.
    void PaintPictureSetDIBits(platform::DeviceContext lHDC, int32_t lDestLeft = 0,
                               int32_t lDestTop = 0, int32_t lDestWidth = -1,
                               int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                               int32_t eRop = SRCCOPY) const;
    // Draws the whole image at (0, 0) of lHDC straight from pixel memory.
    void SetDIBitsToDeviceKitten(platform::DeviceContext lHDC) const;
    void ClearUp();
    // Gives the pixel buffer away and leaves the image empty; the kernels' undo slot lets go of
    // it first, so the buffer may then be read or freed on any thread.
    platform::PixelBuffer ReleaseBuffer();

    int32_t BytesPerScanLine() const;
    int32_t Width() const { return header_.biWidth; }
    int32_t Height() const { return header_.biHeight; }
    // Size in twips at the screen's twips per pixel, rounded half to even.
    int32_t TwipWidth() const;
    int32_t TwipHeight() const;
    // The image's own surface, for transfers between images; null when empty.
    platform::DeviceContext hdc();
    // Identifies the section; 0 when empty.
    std::uintptr_t hDib() const;
    uint8_t* DIBSectionBitsPtr() { return pixels_.data(); }
    const uint8_t* DIBSectionBitsPtr() const { return pixels_.data(); }
    const BitmapInfoHeader& Header() const { return header_; }

    // ---- Pixel operations (positions as stated per member) ----

    // Dest becomes this picture inside a border Pixels wide, made by stretching the outermost
    // rows and columns outward.
    void DIBWarp(int32_t Pixels, cDIBSection& Dest) const;
    void DIBPasteAlphaMask(const cDIBSection& MaskClass, int32_t BackColour = 0);
    void DIBOrAlphaMask(const cDIBSection& MaskClass);
    void DIBHighLightEdges(cDIBSection& DestClass, const cDIBSection& BrushClass) const;
    void DIBAdjustBrightness(int32_t Percent255);
    void DIBAdjustRGB(int32_t Ra, int32_t Ga, int32_t Ba);
    void DIBAddRGB(int32_t Ra, int32_t Ga, int32_t Ba);
    void DIBInvert();
    // (xpos, ypos) in twips from the top-left: where the mask's centre lands.
    void DIBPasteDIB(const cDIBSection& SourceClass, const cDIBSection& MaskClass, double xpos = 0,
                     double ypos = 0);
    // (xpos, ypos) in kernel pixels: the mask's lower-left corner.
    void DIBPasteDIB_PixelPos(const cDIBSection& SourceClass, const cDIBSection& MaskClass,
                              double xpos, double ypos);
    // Corners in percent of the image, clamped to it.
    void DIBRectangleFill(double Colour, int32_t Alpha, double x1, double y1, double x2, double y2);
    // (xpos, ypos) in twips: where the mask's centre lands.
    void DIBPasteBrush(int32_t BrushColour, const cDIBSection& MaskClass, double xpos, double ypos,
                       bool CreateUndo = false);
    // (xpos, ypos) in top-down pixels.
    void DIBPasteBrushPix(int32_t BrushColour, const cDIBSection& MaskClass, double xpos,
                          double ypos, bool CreateUndo = false);
    // (xpos, ypos) in kernel pixels.
    void DIBPasteBrushPixr(int32_t BrushColour, int32_t BrushAlpha, const cDIBSection& MaskClass,
                           double xpos, double ypos, bool CreateUndo = false);
    void DIBSetColour(int32_t RGBAColour);
    // Puts back the pixels saved by the last brush paste made with CreateUndo.
    static void DIBDoUndo();
    void DIBReSamplePicStretch(const cDIBSection& SourceClass);
    // Create(lWidth, lHeight) then DIBReSamplePicStretch(SourceClass), without clearing the new
    // image first when the stretch writes all of it (a same-size copy or an enlargement).
    void CreateStretched(int32_t lWidth, int32_t lHeight, const cDIBSection& SourceClass);
    // True when DIBReSamplePicStretch from a source of ws x hs into a destination of wd x hd
    // makes every destination pixel a copy of one source pixel: a same-size copy, or a
    // nearest-neighbour enlargement (not a shrink both ways, which averages) of sizes below
    // 32768, whose samples all fall inside the source. A rule of each byte alone then gives the
    // same bytes whether it runs before the stretch or after it.
    static bool StretchCopiesPixels(int32_t ws, int32_t hs, int32_t wd, int32_t hd);
    // The view window as fractions 0 to 1 of the source.
    void DIBReSamplePicPercentPos(const cDIBSection& SourceClass, double rot, double sx, double sy,
                                  double sx2, double sy2, bool CreateDestSize = false);
    // Crops (sx, sy, sxs, sys) of the source, fits it keeping its proportions, turns it by rot
    // and centres it on white (or makes this image its size); sets the DIBClipped... fields.
    void DIBReSamplePic(const cDIBSection& SourceClass, double rot = 0, double sx = 0,
                        double sy = 0, double sxs = -1, double sys = -1,
                        bool CreateDestSize = false);
    // Rectangles in top-down pixels; -1 sizes mean the whole image.
    void DIBScalePastePic(const cDIBSection& SourceClass, double sx = 0, double sy = 0,
                          double sxs = -1, double sys = -1, double dx = 0, double dy = 0,
                          double dxs = -1, double dys = -1);
    // Ends in twips from the top-left.
    void DIBDrawLine(double x1, double y1, double x2, double y2, double LineColour);
    // Centre in twips from the top-left, radius in pixels.
    void DIBDrawCircle(double X, double Y, double r, double LineColour);

private:
    DibInfo GetDibInfo() const;
    bool IsEmpty() const { return !pixels_; }
    bool CreateSection(int32_t width, int32_t height, bool zeroed);
    // Becomes other's size and pixels without copying them; other is left empty.
    void TakePixelsOf(cDIBSection& other);
    // Frees the buffer; first returns pixels the kernels' undo slot still holds for it.
    void ReleasePixels();
    void AdoptPixels(int32_t width, int32_t height, platform::PixelBuffer pixels);
    void SetHeader(int32_t width, int32_t height, uint32_t imageSize);
    // DIBWarp with a border of 0 where that is this picture shifted right by one column (the
    // first column doubled): Dest made by row copies.
    void ShiftedCopy(cDIBSection& Dest) const;
    // DIBScalePastePic without its message: false when the destination rectangle is not
    // inside this image (nothing is pasted).
    bool ScalePasteInside(const cDIBSection& SourceClass, double sx, double sy, double sxs,
                          double sys, double dx, double dy, double dxs, double dys);

    BitmapInfoHeader header_;
    platform::PixelBuffer pixels_;
};

} // namespace vellora::image

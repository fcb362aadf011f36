// A printer device for tests: remembers every line, text and picture drawn, in twips.
#pragma once

#include "app/layout/DrawingDevice.h"

#include <QImage>
#include <QRectF>

#include <vector>

namespace vellora::layout::testing {

// Records one Line call: its end points, its colour and the draw width in force when it was drawn.
struct DrawnLine {
    double x1, y1, x2, y2;
    int32_t colour;
    int width;
};

// Records one Print call, with the position, size and font that were current at the time.
struct DrawnText {
    QString text;
    double x, y, size;
    QString font;
};

class RecordingDevice final : public PrinterDevice {
public:
    // With no arguments the device is 11904 twips wide and 16836 twips high. The tests compute
    // their expected positions from these numbers.
    explicit RecordingDevice(double width = 11904, double height = 16836)
        : width_(width), height_(height) {}

    // Every character is this many twips wide at 10 points, proportionally at other sizes.
    static constexpr double CharTwipsAt10 = 100;

    std::vector<DrawnLine> lines;
    std::vector<DrawnText> texts;
    std::vector<QRectF> pictures;
    std::vector<QImage> pictureImages; // the pictures painted, in order
    int portraitCalls = 0;
    int pagesEnded = 0;

    void SetPortraitA4() override { ++portraitCalls; }
    bool EndPage() override {
        ++pagesEnded;
        return true;
    }
    double Width() const override { return width_; }
    double Height() const override { return height_; }
    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void SetCurrentX(double x) override { x_ = x; }
    void SetCurrentY(double y) override { y_ = y; }
    int32_t FillColor() const override { return fill_; }
    void SetFillColor(int32_t colour) override { fill_ = colour; }
    int DrawWidth() const override { return drawWidth_; }
    void SetDrawWidth(int dots) override { drawWidth_ = dots; }
    QString FontName() const override { return font_; }
    void SetFontName(const QString& name) override { font_ = name; }
    double FontSize() const override { return size_; }
    void SetFontSize(double points) override { size_ = points; }
    void SetTransparentText() override {}
    void Line(double x1, double y1, double x2, double y2, int32_t colour) override {
        lines.push_back({x1, y1, x2, y2, colour, drawWidth_});
    }
    // Printing records the text at the current position but does not move that position.
    void Print(const QString& text) override { texts.push_back({text, x_, y_, size_, font_}); }
    double TextWidth(const QString& text) const override {
        // The width is the number of characters times 100 twips, scaled by size over 10. For
        // example, "Top Left" at 20 points is 8 * 100 * 2 = 1600 twips.
        return text.size() * CharTwipsAt10 * size_ / 10;
    }
    void PaintPicture(const QImage& picture, double x, double y, double w, double h) override {
        pictures.emplace_back(x, y, w, h);
        // A copy is kept, so later changes to the caller's image do not alter what was recorded.
        pictureImages.push_back(picture.copy());
    }

private:
    double width_;
    double height_;
    double x_ = 0;
    double y_ = 0;
    int32_t fill_ = 0x123456;
    int drawWidth_ = 1;
    QString font_;
    // Text starts at 8 points until the code under test sets a size.
    double size_ = 8;
};

} // namespace vellora::layout::testing

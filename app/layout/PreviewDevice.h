// The preview's drawing device: a picture box that keeps its drawing.
#pragma once

#include "app/layout/DrawingDevice.h"

namespace vellora::platform {
class PictureBox;
}

namespace vellora::layout {

// Holds only a reference to the box and answers every call from it. Drawing through the device and
// drawing straight on Box() therefore change the same state.
class PreviewDevice final : public DrawingDevice {
public:
    // The box must outlive the device.
    explicit PreviewDevice(platform::PictureBox& box) : box_(box) {}

    // Gives callers the box the device draws on, with everything it has drawn so far.
    platform::PictureBox& Box() { return box_; }

    double Width() const override;
    double Height() const override;
    double CurrentX() const override;
    double CurrentY() const override;
    void SetCurrentX(double x) override;
    void SetCurrentY(double y) override;
    int32_t FillColor() const override;
    void SetFillColor(int32_t colour) override;
    int DrawWidth() const override;
    void SetDrawWidth(int dots) override;
    QString FontName() const override;
    void SetFontName(const QString& name) override;
    double FontSize() const override;
    void SetFontSize(double points) override;
    void SetTransparentText() override;
    void Line(double x1, double y1, double x2, double y2, int32_t colour) override;
    void Print(const QString& text) override;
    double TextWidth(const QString& text) const override;
    void PaintPicture(const QImage& picture, double x, double y, double width,
                      double height) override;

private:
    // A reference: the device neither owns nor copies the box, hence the lifetime rule on the
    // constructor.
    platform::PictureBox& box_;
};

} // namespace vellora::layout

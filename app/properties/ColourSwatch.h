// A patch of colour; clicking it reports its colour (a colour value, red in the low byte).
#pragma once

#include <QFrame>

#include <cstdint>

namespace vellora::properties {

class ColourSwatch : public QFrame {
    Q_OBJECT
public:
    ColourSwatch(int32_t colour, QWidget* parent = nullptr);
    int32_t Colour() const { return colour_; }
    void SetColour(int32_t colour);

signals:
    void clicked(int32_t colour);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int32_t colour_;
};

} // namespace vellora::properties

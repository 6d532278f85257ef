#pragma once

#include "rules/side.h"

#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <functional>

class QImage;
class QPainter;

// A colour sample of a dialog, drawn by its control number with a black
// one-pixel outline on a transparent background:
// - 320 (composer): a white and a Border-coloured rectangle overlapping, the
//   side to move in front; a left click changes the side to move;
// - 1916 (bookmarks): the owner's board surface at the control's origin;
// - 722 (background): the background colour in mode 0, else the texture of the mode;
// - any other: a rectangle in the sample colour.
// The owner supplies the values through the sources below, read at every paint.
class SColourStatic : public QWidget {
public:
    static constexpr int SideToMoveSample = 320;
    static constexpr int BoardSample = 1916;
    static constexpr int BackgroundSample = 722;

    explicit SColourStatic(int control, QWidget* parent = nullptr);

    int Control() const { return control_; }

    // The sample colour (red in the low byte); for 320 the Border colour, for 722 the background colour.
    void SetColourSource(std::function<std::uint32_t()> colour) { colour_ = std::move(colour); }
    // The colouring mode of sample 722: 0 one colour, 1 to 7 a texture style.
    void SetModeSource(std::function<int()> mode) { mode_ = std::move(mode); }
    // The side to move of sample 320, and how a click changes it.
    void SetSideToMove(std::function<Side()> get, std::function<void(Side)> set);
    // The board surface of sample 1916.
    void SetSurfaceSource(std::function<const QImage*()> surface) { surface_ = std::move(surface); }

    // Paints the sample into the rectangle (the control's client area).
    void PaintSample(QPainter& painter, const QRect& client) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void PaintSideToMove(QPainter& painter, const QRect& client) const;
    void PaintTexture(QPainter& painter, const QRect& client) const;
    std::uint32_t SampleColour() const;

    int control_;
    std::function<std::uint32_t()> colour_;
    std::function<int()> mode_;
    std::function<Side()> getSide_;
    std::function<void(Side)> setSide_;
    std::function<const QImage*()> surface_;
};

// A text label of the composer that lets the board behind it show through.
class SComposeStatic : public QLabel {
public:
    explicit SComposeStatic(const QString& text = QString(), QWidget* parent = nullptr);
};

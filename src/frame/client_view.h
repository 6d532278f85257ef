#pragma once

#include <QWidget>

class FrameWin;

// The main window's client area: it shows the back buffer and hands the mouse
// and keys to the main window.
class ClientView : public QWidget {
    Q_OBJECT
public:
    explicit ClientView(FrameWin& frame);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    FrameWin& frame_;
    int wheelRest_ = 0; // eighths of a degree not yet worth a line
};

// A splitter bar: dragged with the left button, it hands its new leading edge
// to the main window, which works out the ratio and lays out again.
class SDragBar : public QWidget {
    Q_OBJECT
public:
    SDragBar(FrameWin& frame, bool vertical, QWidget* parent);
    bool IsVertical() const { return vertical_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FrameWin& frame_;
    bool vertical_;
    bool dragging_ = false;
    int grabOffset_ = 0;
};

#include "frame/client_view.h"

#include "frame/frame_win.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

ClientView::ClientView(FrameWin& frame) : QWidget(&frame), frame_(frame)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The preview window follows the mouse over the game tree.
    setMouseTracking(true);
}

bool ClientView::event(QEvent* event)
{
    // Tab is the window's key (to the comment pane), never a step along the focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void ClientView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage& buffer = frame_.BackBuffer();
    const QRect r = event->rect();
    const qreal ratio = buffer.devicePixelRatio();
    painter.drawImage(QRectF(r), buffer, QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}

void ClientView::resizeEvent(QResizeEvent*)
{
    frame_.Relayout();
    frame_.FitBoardToArea();
}

void ClientView::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() == Qt::LeftButton)
        frame_.OnLButtonDown(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        frame_.OnRButtonDown(event->position().toPoint());
}

void ClientView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        frame_.OnRButtonUp(event->position().toPoint());
}

void ClientView::mouseMoveEvent(QMouseEvent* event) { frame_.OnMouseMove(event->position().toPoint()); }

void ClientView::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    // With Shift, or on layouts whose digits need Shift, the key names a symbol
    // ('#' for Shift+3): the stored-position keys go by the key's place in the
    // digit row instead (X keycodes 10 to 19 are 1 to 9 and 0).
    const quint32 code = event->nativeScanCode();
    if ((event->modifiers() & Qt::ControlModifier) && (key < Qt::Key_0 || key > Qt::Key_9) && code >= 10 &&
        code <= 19)
        key = code == 19 ? Qt::Key_0 : Qt::Key_1 + int(code - 10);
    if (!frame_.OnKeyDown(key, event->modifiers()))
        QWidget::keyPressEvent(event);
}

void ClientView::contextMenuEvent(QContextMenuEvent* event)
{
    // The Apps key; the right button is handled on its release.
    if (event->reason() == QContextMenuEvent::Keyboard)
        frame_.OnKeyDown(Qt::Key_Menu, Qt::NoModifier);
}

void ClientView::wheelEvent(QWheelEvent* event)
{
    // 120 eighths of a degree are one notch, worth the desktop's lines per notch.
    wheelRest_ += event->angleDelta().y();
    const int lines = wheelRest_ * QApplication::wheelScrollLines() / 120;
    if (lines != 0)
        wheelRest_ = 0;
    if (!frame_.OnWheel(event->position().toPoint(), lines))
        event->ignore();
}

SDragBar::SDragBar(FrameWin& frame, bool vertical, QWidget* parent)
    : QWidget(parent), frame_(frame), vertical_(vertical)
{
    setCursor(vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SDragBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, vertical_ ? 0 : width() - 1, vertical_ ? height() - 1 : 0);
    painter.setPen(palette().color(QPalette::Dark));
    if (vertical_)
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    else
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void SDragBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    grabOffset_ = vertical_ ? int(event->position().x()) : int(event->position().y());
}

void SDragBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPoint inParent = mapToParent(event->position().toPoint());
    if (vertical_)
        move(inParent.x() - grabOffset_, y());
    else
        move(x(), inParent.y() - grabOffset_);
}

void SDragBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    const QPoint inParent = mapToParent(event->position().toPoint());
    frame_.OnSplitterMoved(*this, vertical_ ? inParent.x() - grabOffset_ : inParent.y() - grabOffset_);
}

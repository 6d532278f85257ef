/*
 * Opens and tracks the main window's two board windows, the preview and the stored position. Close
 * callbacks clear the previewWindow_ and storedWindow_ pointers and hand the keyboard back to the
 * main window. While the preview is open, mouse moves over the tree pane show the node under the
 * pointer. The stored window shows the current node when it is opened or asked for again.
 */
#include "settings/editor_services.h"
#include "frame/client_view.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "frame/preview_window.h"
#include "game/grid_frame.h"

#include <QAction>
#include <QApplication>

void FrameWin::CmPreviewWindow()
{
    // The command toggles: with the preview open, it closes it instead.
    if (previewWindow_) {
        previewWindow_->close();
        return;
    }
    previewWindow_ = new SDlgPreview(
        app_, BoardWindowMode::Preview, this, [this](SDlgPreview& closed) {
            // The pointer is cleared only if the closed window is the one still held.
            if (&closed == previewWindow_)
                previewWindow_ = nullptr;
            UpdateCommandStates();
            TakeBackKeyboard();
        },
        [this] { return squareSize_; });
    if (SGridFrame* game = CurrentGame())
        previewWindow_->SetNode(*game, game->Current());
    previewWindow_->show();
    // The main window and its client keep the keyboard after the new window appears.
    activateWindow();
    client_->setFocus();
}

void FrameWin::CmStoredPosition()
{
    SGridFrame* game = CurrentGame();
    // A second call shows the current node in the existing window and restores it from minimized
    // instead of opening another.
    if (storedWindow_) {
        if (game)
            storedWindow_->SetNode(*game, game->Current());
        if (storedWindow_->isMinimized())
            storedWindow_->showNormal();
        return;
    }
    storedWindow_ = new SDlgPreview(
        app_, BoardWindowMode::StoredPosition, this, [this](SDlgPreview& closed) {
            if (&closed == storedWindow_)
                storedWindow_ = nullptr;
            TakeBackKeyboard();
        },
        [this] { return squareSize_; });
    if (game)
        storedWindow_->SetNode(*game, game->Current());
    storedWindow_->show();
    activateWindow();
    client_->setFocus();
}

void FrameWin::OnMouseMove(QPoint point)
{
    SGridFrame* game = CurrentGame();
    if (!previewWindow_ || !game || !pane_.rect.Contains(point.x(), point.y()))
        return;
    // The point is made relative to the pane before asking for the line and node under it.
    const int x = point.x() - pane_.rect.left, y = point.y() - pane_.rect.top;
    if (SMoveNode* node = pane_.NodeAt(pane_.LineAt(x, y), x))
        previewWindow_->SetNode(*game, node);
}

void FrameWin::TakeBackKeyboard()
{
    // Nothing happens while a modal dialog runs or the main window is hidden.
    if (QApplication::activeModalWidget() || !isVisible())
        return;
    QWidget* active = QApplication::activeWindow();
    const bool preview = active && (active == previewWindow_ || active == storedWindow_);
    if (active && !preview)
        return; // this window, or one the user works in (a find dialog)
    activateWindow();
    if (!isAncestorOf(QApplication::focusWidget()))
        client_->setFocus();
}

void FrameWin::ForgetPreviewNodes()
{
    for (SDlgPreview* window : {previewWindow_, storedWindow_})
        if (window)
            window->Forget();
}

void FrameWin::RegisterPreviewHandlers()
{
    handlers_[Cmd::PreviewWindow] = [this] { CmPreviewWindow(); };
    handlers_[Cmd::StoredPositionWindow] = [this] { CmStoredPosition(); };
    updaters_[Cmd::PreviewWindow] = [this](QAction& a) {
        // The menu item is checked while the preview window is open.
        a.setCheckable(true);
        a.setChecked(previewWindow_ != nullptr);
    };
}

/*
 * Shows a copy of a game position in a small tool window, with squares drawn from a strip rendered
 * at the window's own square size. SetNode copies the position and orientation from the game and
 * asks for a repaint. StepSize and RefreshPieces rebuild the strip, briefly switching the board
 * attributes' shared piece font to this size and then back to the main board's. paintEvent draws
 * the board into an off-screen image and centres it inside a two-line border. On the first close
 * the placement and square size are saved and the owner's callback runs.
 */
#include "frame/preview_window.h"

#include "dialogs/dialog_infrastructure.h"
#include "game/annotations.h"
#include "game/grid_frame.h"
#include "game/move_text.h"
#include "graphics/board_drawing.h"
#include "graphics/colour_ref.h"
#include "graphics/gdi_painter.h"
#include "graphics/square_strip.h"
#include "settings/editor_services.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace {

// A window's caption as the window system shows it: an empty title would be
// replaced by the program's name, so "no title" is set as one blank.
QString PreviewCaption(const std::string& title)
{
    return title.empty() ? QStringLiteral(" ") : QString::fromStdString(title);
}

} // namespace

// The minimize button is added only for the stored-position window; Qt::Widget is zero, so the
// preview gains no flag from it.
SDlgPreview::SDlgPreview(EditorServices& app, BoardWindowMode mode, QWidget* owner,
                         std::function<void(SDlgPreview&)> closed, std::function<int()> mainSquareSize)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         (mode == BoardWindowMode::StoredPosition ? Qt::WindowMinimizeButtonHint : Qt::Widget)),
      app_(app), mode_(mode), closed_(std::move(closed)), mainSquareSize_(std::move(mainSquareSize)),
      settings_(LoadPreviewSettings(app.store, mode))
{
    // Qt deletes the window after it closes, so the object is gone once the closed callback has
    // returned.
    setAttribute(Qt::WA_DeleteOnClose);
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // The preview's title follows its node; the stored-position window has none.
    setWindowTitle(PreviewCaption({}));
    // Resize sets the fixed size first, because the restored geometry below takes size() from it.
    Resize();
    if (settings_.placementStored) {
        const RectRecord& r = settings_.placement.normalPosition;
        const QPoint corner(r.left, r.top);
        // A place left on a screen that is gone gives way to the system's.
        if (QGuiApplication::screenAt(corner))
            setGeometry(QRect(corner, size()));
    }
}

SDlgPreview::~SDlgPreview() = default;

int SDlgPreview::ClientExtent(int squareSize) { return n * squareSize + 2 * DialogMargin(); }

bool SDlgPreview::SetNode(const SGridFrame& game, SMoveNode* node)
{
    // A null node or the node already shown returns false without repainting; after Forget the
    // same node is taken again.
    if (!node || node == node_)
        return false;
    node_ = node;
    PositionAtNode(game, node, board_);
    reversed_ = game.ShownReversed();
    if (mode_ == BoardWindowMode::Preview) {
        std::string title;
        // The root gets a title only when marked as a composition; otherwise the caption stays
        // blank.
        if (node != game.Root())
            title = MoveLabel(app_.settings.pieceInitials, game, node, app_.settings.shortNotation);
        else if (node->marks & MarkComposition)
            title = "( composed )";
        setWindowTitle(PreviewCaption(TrimLeadingBlanks(title)));
    }
    update();
    return true;
}

void SDlgPreview::Resize()
{
    const int size = settings_.squareSize;
    // Each resize builds a new strip at the current square size, and the unique_ptr releases the
    // old one.
    strip_ = std::make_unique<SDynamic_Bitmap>(&app_.gridAttr, size, false);
    strip_->Surface().SetPixelRatio(devicePixelRatioF());
    RefreshPieces();
    // Width and height are equal and fixed, so the size changes only through StepSize.
    setFixedSize(ClientExtent(size), ClientExtent(size));
}

void SDlgPreview::RefreshPieces()
{
    // The attributes hold one piece font: this strip's size, then the main board's again.
    app_.gridAttr.CreatePieceFont(settings_.squareSize);
    app_.gridAttr.RenderSquareStrip(*strip_);
    // The main board's size is asked for each time, so the restored font matches the main board
    // even after that board has been resized.
    app_.gridAttr.CreatePieceFont(mainSquareSize_());
    update();
}

bool SDlgPreview::StepSize(int delta)
{
    const int stepped = SteppedPreviewSize(settings_.squareSize, delta);
    // An unchanged size means the step hit a limit, so nothing is rebuilt.
    if (stepped == settings_.squareSize)
        return false;
    settings_.squareSize = stepped;
    Resize();
    return true;
}

void SDlgPreview::paintEvent(QPaintEvent*)
{
    const int s = strip_->CellSize();
    // Centres the n·s board within the n·squareSize area left for it, so cells of a size other
    // than the one asked for still sit in the middle.
    const int corner = DialogMargin() + (n * settings_.squareSize - n * s) / 2;
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels, and the ratio set next lets drawing use logical
    // coordinates.
    QImage surface((QSizeF(n * s, n * s) * ratio).toSize(), QImage::Format_RGB32);
    surface.setDevicePixelRatio(ratio);
    {
        // The painter is scoped so it finishes with the image before the image is drawn onto the
        // window.
        GdiPainter dc(surface);
        DrawBoardImage(BoardDrawSettings{app_.gridAttr}, dc, strip_->Surface(), board_, true, false, reversed_,
                       false, 0, 0, s, nullptr);
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(ToQColor(app_.gridAttr.BorderColour()));
    painter.setBrush(Qt::NoBrush);
    // Two lines, at 3 and 4 pixels out, form the frame; the -1 offsets the extra pixel a 1-pixel
    // pen adds on the right and bottom, so each line sits the same distance from the board on
    // every side.
    for (const int out : {3, 4})
        painter.drawRect(corner - out, corner - out, n * s + 2 * out - 1, n * s + 2 * out - 1);
    painter.drawImage(corner, corner, surface);
}

namespace {

// The window's own keys: closing, and a step of the square size (-1 or +1).
bool IsWindowKey(const QKeyEvent& key, int& step)
{
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    step = 0;
    // Extra modifiers such as Alt still count as long as Control and Shift are both held; F4 and
    // Escape count whatever the modifiers.
    if ((key.modifiers() & both) == both && (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right))
        step = key.key() == Qt::Key_Left ? -1 : 1;
    return step != 0 || key.key() == Qt::Key_F4 || key.key() == Qt::Key_Escape;
}

} // namespace

bool SDlgPreview::event(QEvent* event)
{
    // The main window's commands bound to the same keys (Size Up and Down) are
    // the main board's: here the keys are this window's.
    int step = 0;
    // Accepting the override makes Qt deliver the key as a key press here, instead of firing the
    // main window's shortcut.
    if (event->type() == QEvent::ShortcutOverride && IsWindowKey(*static_cast<QKeyEvent*>(event), step)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void SDlgPreview::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    if (!IsWindowKey(*event, step))
        QWidget::keyPressEvent(event);
    else if (step != 0)
        StepSize(step * PreviewSquareStep);
    else
        close();
}

// Releases are accepted so they are not passed on to the parent widget.
void SDlgPreview::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

void SDlgPreview::closeEvent(QCloseEvent* event)
{
    // A repeated close is accepted without saving again or calling the owner a second time.
    if (closing_) {
        event->accept();
        return;
    }
    closing_ = true;
    const QRect normal = geometry();
    settings_.placement.showCmd = isMinimized() ? ShowMinimized : ShowNormal;
    // QRect's right() is left + width - 1, so the stored edges are exclusive: left 100 and width
    // 200 give 300.
    settings_.placement.normalPosition = {normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1};
    settings_.placementStored = true;
    SavePreviewSettings(app_.store, mode_, settings_);
    node_ = nullptr;
    if (closed_)
        closed_(*this);
    event->accept();
}

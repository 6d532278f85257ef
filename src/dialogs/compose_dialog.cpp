/*
 * Runs the dialog for composing a board position. model_ holds the position, cursor, selection and
 * move-number text; the dialog turns keys, clicks and menu commands into model calls and then
 * redraws. DrawBoard paints each square from a strip of glyph cells into surface_, which
 * ComposeBoardView shows. Key presses on every child widget reach HandleKey first through
 * eventFilter. Image export, FEN input, help and the final choice go through optional services
 * callbacks. TakeEdits checks the typed move numbers before a FEN is made or read and before
 * accepting.
 */
#include "dialogs/compose_dialog.h"

#include "dialogs/colour_static.h"
#include "dialogs/dialog_infrastructure.h"
#include "foundation/clipboard.h"
#include "foundation/reporter.h"
#include "graphics/dialog_grid.h"
#include "graphics/grid_attr.h"
#include "graphics/square_strip.h"
#include "notation/diagram_text.h"
#include "notation/fen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The board control: the composer's surface centred in its area, framed three pixels outside.
class ComposeBoardView : public QWidget {
public:
    // NoFocus keeps key presses with the dialog and its filter rather than the board view.
    ComposeBoardView(SDlgCompose& owner, int side) : QWidget(&owner), owner_(owner)
    {
        setFixedSize(side, side);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPoint origin = owner_.BoardOrigin();
        const QImage& surface = owner_.Surface();
        painter.setPen(QPen(Qt::black, 1));
        // The frame spans from origin-3 to origin+size+2, leaving a two-pixel gap around the
        // surface.
        painter.drawRect(QRect(origin - QPoint(3, 3), surface.size() + QSize(5, 5)));
        painter.drawImage(origin, surface);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        int column = 0, row = 0;
        // Clicks outside the squares are ignored; the Shift state is passed on to ClickSquare.
        if (event->button() == Qt::LeftButton && owner_.SquareAt(event->position().toPoint(), column, row))
            owner_.ClickSquare(column, row, event->modifiers() & Qt::ShiftModifier);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        int column = 0, row = 0;
        // The context menu opens only on release of the right button over a square, and only while
        // a single square is selected.
        if (event->button() == Qt::RightButton && owner_.SquareAt(event->position().toPoint(), column, row) &&
            owner_.Model().SingleSelection()) {
            if (auto menu = owner_.ContextMenu())
                menu->exec(event->globalPosition().toPoint());
        }
    }

private:
    SDlgCompose& owner_;
};

// Maps the keys A to Z to upper-case letters and any other key to 0; Shift travels separately to
// PlacePiece.
char LetterOfKey(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z ? char('A' + (key - Qt::Key_A)) : 0; }

} // namespace

SDlgCompose::SDlgCompose(ComposeServices& services, SGridFrame& game, const Board& board, Side sideToMove,
                         int cursorColumn, int cursorRow, QWidget* parent)
    : QDialog(parent), services_(services), model_(game, board, sideToMove, services.pieceInitials)
{
    ApplyUserDialogFont(*this, services_.fontSize);
    setWindowTitle("Compose");
    // The selection starts on the cursor square.
    model_.cursorColumn = model_.selectionColumn = cursorColumn;
    model_.cursorRow = model_.selectionRow = cursorRow;
    std::string fen;
    GetFEN(game, fen);
    model_.TakeInitialFEN(fen);

    // The cell size follows the dialog font, so the board scales with the user's font size.
    cellSize_ = DialogGridCellSize(VerticalBaseUnit(font()));
    strip_ = std::make_unique<SDynamic_Bitmap>(&services_.attributes, cellSize_, false);
    // The strip holds one cell per glyph side by side; DrawBoard cuts cell k from x = k times the
    // cell size.
    services_.attributes.RenderSquareStrip(*strip_);
    surface_ = QImage(n * cellSize_, n * cellSize_, QImage::Format_RGB32);

    menuBar = new QMenuBar(this);
    QMenu* actions = menuBar->addMenu("&Actions");
    AddCommand(*actions, ComposeCmd::EraseSquare, "&Erase Square\tDelete");
    AddCommand(*actions, ComposeCmd::ClearBoard, "Clear &Board\tShift+Ctrl+Delete");
    AddCommand(*actions, ComposeCmd::StartPosition, "Set Pieces in the &Starting Position\tCtrl+N");
    AddCommand(*actions, ComposeCmd::InputFEN, "Input a &FEN String\tCtrl+Alt+F");
    actions->addSeparator();
    AddCommand(*actions, ComposeCmd::SaveGIF, "Save Board Position as GIF &Image\tCtrl+F");
    AddCommand(*actions, ComposeCmd::CopyBMP, "Copy &BMP Image to Clipboard\tCtrl+G");
    AddCommand(*actions, ComposeCmd::CopyFEN, "Copy FE&N String to Clipboard\tShift+Ctrl+F");
    AddCommand(*actions, ComposeCmd::CopyRTF, "Copy to Clipboard ( MS &Word Format )\tShift+Ctrl+U");
    actions->addSeparator();
    AddCommand(*actions, ComposeCmd::Help, "&Help");

    const int m = DialogMargin();
    // The board view is 1.5 cells wider than the surface, so BoardOrigin's offset is three
    // quarters of a cell; with 40-pixel cells it is 30 pixels.
    boardView = new ComposeBoardView(*this, (2 * n + 3) * cellSize_ / 2);
    acceptButton = new QPushButton("Accept", this);
    cancelButton = new QPushButton("Cancel", this);
    acceptButton->setDefault(true);
    sample = new SColourStatic(SColourStatic::SideToMoveSample, this);
    sample->setFixedSize(80, 60);
    sample->SetColourSource([this] { return services_.attributes.BorderColour(); });
    // The sample reads and writes the model's side directly, so a click on it changes the
    // position's side to move.
    sample->SetSideToMove([this] { return model_.position.sideToMove; },
                          [this](Side side) { model_.position.sideToMove = side; });
    colourButton = new QPushButton("Colour", this);
    selectionEdit = new QLineEdit(this);
    selectionEdit->setReadOnly(true);
    auto* fullMoveLabel = new QLabel("Full moves", this);
    fullMoveEdit = new QLineEdit(this);
    connect(acceptButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // After the side toggles, the sample repaints to show the new side in front.
    connect(colourButton, &QPushButton::clicked, this, [this] {
        model_.ToggleSide();
        sample->update();
    });
    // textEdited fires only on user typing, not on the setText in RefreshFields.
    connect(fullMoveEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.fullMoveText = services_.codec.FromQt(text); });

    auto* side = new QVBoxLayout;
    side->setSpacing(m / 2);
    for (QWidget* widget : std::initializer_list<QWidget*>{acceptButton, cancelButton, sample, colourButton,
                                                           selectionEdit, fullMoveLabel, fullMoveEdit})
        side->addWidget(widget);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(m);
    layout->addWidget(boardView, 0, Qt::AlignTop);
    layout->addLayout(side);

    // Only the children present at this point get the filter; keys typed in them reach HandleKey
    // before the widget itself.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    RefreshFields();
    DrawBoard();
}

SDlgCompose::~SDlgCompose() = default;

void SDlgCompose::AddCommand(QMenu& menu, int command, const char* text)
{
    QAction* action = menu.addAction(text);
    // Help is disabled when no help service is given.
    action->setEnabled(command != ComposeCmd::Help || services_.help);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
}

QPoint SDlgCompose::BoardOrigin() const
{
    const int offset = (boardView->width() - n * cellSize_) / 2;
    return QPoint(offset, offset);
}

bool SDlgCompose::SquareAt(QPoint point, int& column, int& row) const
{
    const QPoint at = point - BoardOrigin();
    // Points in the margin or on the frame are not squares.
    if (at.x() < 0 || at.y() < 0 || at.x() >= n * cellSize_ || at.y() >= n * cellSize_)
        return false;
    // With 40-pixel cells, a point 85 pixels right of the origin falls in column 2.
    column = at.x() / cellSize_;
    row = at.y() / cellSize_;
    return true;
}

void SDlgCompose::DrawBoard()
{
    const int a = cellSize_;
    const QImage& strip = strip_->Surface().Image();
    QPainter painter(&surface_);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const int square = model_.BoardSquare(column, row);
            // The glyph depends on the square's row and column as well as the piece on it.
            const int glyph = DiagramGlyph(RowOf(square), ColumnOf(square), model_.position.board[square]);
            painter.drawImage(QPoint(column * a, row * a), strip, QRect(glyph * a, 0, a, a));
        }
    }
    // The selection: the mask cell cuts the ring's place out, the ring cell fills it.
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            if (!model_.IsSelected(column, row))
                continue;
            painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            painter.drawImage(QPoint(column * a, row * a), strip, QRect(CellMask * a, 0, a, a));
            painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
            painter.drawImage(QPoint(column * a, row * a), strip, QRect(CellRing * a, 0, a, a));
        }
    }
    // Painting must end before the view repaints from the image.
    painter.end();
    selectionEdit->setText(QString::fromStdString(model_.SelectionText()));
    // The selection text and the board view are refreshed after every redraw.
    boardView->update();
}

void SDlgCompose::RefreshFields()
{
    fullMoveEdit->setText(services_.codec.ToQt(model_.fullMoveText));
    sample->update();
}

bool SDlgCompose::TakeEdits(const char* caption)
{
    // The edit is read again here rather than relying only on textEdited.
    model_.fullMoveText = services_.codec.FromQt(fullMoveEdit->text());
    const std::string refused = model_.CheckMoveNumbers();
    // A non-empty text from CheckMoveNumbers is the reason for refusal; the texts are then left
    // uncommitted.
    if (!refused.empty()) {
        services_.reporter.Report(caption, refused, MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    model_.TakeTexts();
    return true;
}

void SDlgCompose::RunCommand(int command)
{
    switch (command) {
    case ComposeCmd::EraseSquare: model_.EraseSelection(); break;
    case ComposeCmd::ClearBoard: model_.ClearBoard(); break;
    case ComposeCmd::StartPosition:
        model_.StartPosition();
        RefreshFields();
        break;
    case ComposeCmd::InputFEN: CmFEN(); break;
    case ComposeCmd::SaveGIF:
    case ComposeCmd::CopyBMP:
        if (services_.exportImage)
            services_.exportImage(command == ComposeCmd::SaveGIF, model_.position.board, model_.reversed);
        // Export, copy and help leave the position unchanged, so they return without a redraw.
        return;
    case ComposeCmd::CopyFEN: CmGetFEN(); return;
    case ComposeCmd::CopyRTF:
        if (services_.copyRtf)
            services_.copyRtf(model_.position.board, model_.reversed);
        return;
    case ComposeCmd::Help:
        if (services_.help)
            services_.help();
        return;
    default: return;
    }
    // Only the editing commands reach this redraw.
    DrawBoard();
}

void SDlgCompose::CmGetFEN()
{
    // The caption is the title of every message box this command shows.
    const char* caption = "SDlgCompose::CmGetFEN()";
    if (!TakeEdits(caption))
        return;
    const std::string fen = model_.FEN();
    services_.clipboard.SetText(fen);
    services_.reporter.Report(caption, "FEN string has been copied to the clipboard\r\n\r\n" + fen,
                              MsgButtons::Ok, MsgIcon::Information);
}

void SDlgCompose::CmFEN()
{
    const char* caption = "SDlgCompose::CmFEN()";
    // The numbers typed so far are part of the text offered, and stay when the read fails.
    if (!TakeEdits(caption))
        return;
    std::string text = model_.FEN();
    // A missing service or a cancelled input leaves the position as it was.
    if (!services_.askFEN || !services_.askFEN(text))
        return;
    std::string message;
    // After a failed read the model keeps its position; the fields are refreshed and the board is
    // redrawn either way.
    if (!model_.ReadFENText(text, message))
        services_.reporter.Report(caption, "'" + text + "'\r\n\r\nBad FEN string.\r\n" + message);
    RefreshFields();
}

bool SDlgCompose::HandleKey(int key, Qt::KeyboardModifiers modifiers, bool inEdit)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    // F1 is handled even inside the line edits.
    if (key == Qt::Key_F1) {
        RunCommand(ComposeCmd::Help);
        return true;
    }
    if (modifiers & Qt::ControlModifier) {
        const bool alt = modifiers & Qt::AltModifier;
        int command = 0;
        // Shift+Ctrl+Delete clears the board only when a single square is selected; otherwise the
        // key is not handled.
        if (key == Qt::Key_Delete && shift && model_.SingleSelection())
            command = ComposeCmd::ClearBoard;
        else if (key == Qt::Key_F)
            command = shift ? ComposeCmd::CopyFEN : alt ? ComposeCmd::InputFEN : ComposeCmd::SaveGIF;
        else if (key == Qt::Key_G)
            command = ComposeCmd::CopyBMP;
        else if (key == Qt::Key_N)
            command = ComposeCmd::StartPosition;
        else if (key == Qt::Key_U && shift)
            command = ComposeCmd::CopyRTF;
        if (!command)
            return false;
        RunCommand(command);
        return true;
    }
    // Plain keys typed in a line edit are left to the edit.
    if (inEdit)
        return false;
    if (const char letter = LetterOfKey(key)) {
        // The cursor advances only when a piece was placed.
        if (model_.PlacePiece(letter, shift))
            model_.AdvanceCursor();
    } else if (key == Qt::Key_Delete) {
        model_.EraseSelection();
        model_.AdvanceCursor();
    } else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        // Each arrow gives a one-square step in one direction; Shift is passed on to the model.
        model_.MoveCursor(key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0,
                          key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0, shift);
    } else {
        return false;
    }
    DrawBoard();
    return true;
}

void SDlgCompose::ClickSquare(int column, int row, bool shift)
{
    model_.MoveCursorTo(column, row, shift);
    DrawBoard();
    setFocus();
}

std::unique_ptr<QMenu> SDlgCompose::ContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    AddCommand(*menu, ComposeCmd::ClearBoard, "Clear &Board\tShift+Ctrl+Delete");
    menu->addSeparator();
    AddCommand(*menu, ComposeCmd::SaveGIF, "Save Board Position as &GIF Image\tCtrl+F");
    AddCommand(*menu, ComposeCmd::CopyBMP, "Copy &Board Image to Clipboard\tCtrl+G");
    AddCommand(*menu, ComposeCmd::StartPosition, "Set Pieces in the &Starting Position\tCtrl+N");
    AddCommand(*menu, ComposeCmd::CopyFEN, "Copy FE&N String to Clipboard\tShift+Ctrl+F");
    AddCommand(*menu, ComposeCmd::InputFEN, "Input a &FEN String\tCtrl+Alt+F");
    menu->addSeparator();
    menu->addSeparator();
    AddCommand(*menu, ComposeCmd::Help, "&Help\tF1");
    return menu;
}

bool SDlgCompose::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Any line edit counts as an edit; returning true consumes the key so the child never sees
        // it.
        if (HandleKey(key->key(), key->modifiers(), qobject_cast<QLineEdit*>(watched) != nullptr))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SDlgCompose::keyPressEvent(QKeyEvent* event)
{
    // Handles keys that reach the dialog itself rather than a filtered child.
    if (HandleKey(event->key(), event->modifiers(), qobject_cast<QLineEdit*>(focusWidget()) != nullptr))
        return;
    QDialog::keyPressEvent(event);
}

void SDlgCompose::accept()
{
    const char* caption = "SDlgCompose::OnOK()";
    // An empty board is refused before the move numbers are checked.
    if (model_.BoardEmpty()) {
        services_.reporter.Report(caption, "Empty composition");
        return;
    }
    if (!TakeEdits(caption))
        return;
    // A choice of 0 sets newGame_ and 1 clears it; any other value keeps the dialog open. With no
    // askChoice service the default of 2 means the dialog is never accepted.
    const int choice = services_.askChoice ? services_.askChoice() : 2;
    if (choice != 0 && choice != 1)
        return;
    newGame_ = choice == 0;
    QDialog::accept();
}

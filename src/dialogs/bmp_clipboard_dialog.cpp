/*
 * Shows a modal dialog that asks how a board image is copied: in board colours or in black and
 * white, and at the board's square size or at a size the user types. The caller fills options
 * before DoModal. DoModal sets the font, lays the controls out from template units and loads
 * options into them. accept checks the typed size and, only if it passes, writes the choices and
 * the size back into options. The two radio pairs keep their exclusivity by hand, because all four
 * buttons share the dialog as parent.
 */
#include "dialogs/bmp_clipboard_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "foundation/reporter.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <initializer_list>

namespace {

// The template's dialog units in pixels of the dialog's font.
QRect Units(const QFont& font, int x, int y, int width, int height)
{
    // A template unit is a quarter of the average character width across and an eighth of the line
    // height down. With a 7-pixel average width and a 16-pixel height, Units(f, 0, 0, 272, 104)
    // gives a 476 by 208 size. Integer division truncates each value separately.
    const QFontMetrics metrics(font);
    const int across = metrics.averageCharWidth();
    const int down = metrics.height();
    return QRect(x * across / 4, y * down / 8, width * across / 4, height * down / 8);
}

} // namespace

SDlgBMPClipboard::SDlgBMPClipboard(Reporter& reporter, QWidget* parent) : QDialog(parent), reporter_(reporter)
{
    setWindowTitle(DialogCaption("Copying BMP Image to Clipboard"));
    coloursBox_ = new QGroupBox("Colours Option", this);
    boardColours = new QRadioButton("Board colours", this);
    blackAndWhite = new QRadioButton("Black and white", this);
    sizeBox_ = new QGroupBox("Image Square Size", this);
    boardSize = new QRadioButton("Use board square size", this);
    otherSize = new QRadioButton("Other", this);
    sizeEdit = new QLineEdit(this);
    sizeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), sizeEdit));
    acceptButton = new QPushButton("Accept", this);
    cancelButton = new QPushButton("Cancel", this);
    acceptButton->setDefault(true);

    // Two radio groups: the buttons are siblings, so each pair gets a group of its own.
    for (auto [first, second] : {std::pair{boardColours, blackAndWhite}, std::pair{boardSize, otherSize}}) {
        // Auto-exclusivity groups buttons by parent, which would join all four into one choice, so
        // it is turned off. The two lambdas below check the clicked button and clear its partner,
        // which also keeps an already checked button checked when it is clicked again.
        first->setAutoExclusive(false);
        second->setAutoExclusive(false);
        connect(first, &QRadioButton::clicked, this, [first, second] {
            first->setChecked(true);
            second->setChecked(false);
        });
        connect(second, &QRadioButton::clicked, this, [first, second] {
            second->setChecked(true);
            first->setChecked(false);
        });
        ArrowKeysMoveTheChoice({first, second});
    }
    // Qt runs slots in connection order, so these run after the pairing lambdas have set the check
    // marks.
    connect(boardColours, &QRadioButton::clicked, this, [this] { options.coloursChoice = 0; });
    connect(blackAndWhite, &QRadioButton::clicked, this, [this] { options.coloursChoice = 1; });
    connect(boardSize, &QRadioButton::clicked, this, [this] {
        options.sizeChoice = 0;
        sizeEdit->setEnabled(false);
    });
    connect(otherSize, &QRadioButton::clicked, this, [this] {
        options.sizeChoice = 1;
        sizeEdit->setEnabled(true);
    });
    connect(acceptButton, &QPushButton::clicked, this, &SDlgBMPClipboard::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SDlgBMPClipboard::reject);
}

int SDlgBMPClipboard::DoModal(int fontSize)
{
    ApplyUserDialogFont(*this, fontSize);
    OnInitDialog();
    return exec();
}

void SDlgBMPClipboard::OnInitDialog()
{
    const QFont& f = font();
    // Everything is first placed at its template size. The steps after this widen and realign from
    // these geometries, so this order matters.
    resize(Units(f, 0, 0, 272, 104).size());
    coloursBox_->setGeometry(Units(f, 10, 18, 89, 41));
    boardColours->setGeometry(Units(f, 20, 29, 71, 12));
    blackAndWhite->setGeometry(Units(f, 20, 41, 71, 12));
    sizeBox_->setGeometry(Units(f, 107, 18, 157, 41));
    boardSize->setGeometry(Units(f, 117, 29, 82, 12));
    otherSize->setGeometry(Units(f, 117, 41, 82, 12));
    sizeEdit->setGeometry(Units(f, 207, 41, 46, 12));
    cancelButton->setGeometry(Units(f, 148, 77, 50, 14));
    acceptButton->setGeometry(Units(f, 200, 77, 50, 14));
    // Labels longer than the units allow in this font widen the colour choices:
    // the size box moves right and the dialog grows by as much.
    const int colourLabel = std::max(boardColours->sizeHint().width(), blackAndWhite->sizeHint().width());
    // The widening is how far the longer colour label's size hint exceeds the template width, and
    // it is never negative. With a 150-pixel hint and a 124-pixel button it is 26, so the size
    // box, its choices, the edit and the dialog all shift or grow by 26.
    const int wider = std::max(0, colourLabel - boardColours->width());
    for (QRadioButton* choice : {boardColours, blackAndWhite})
        choice->resize(choice->width() + wider, choice->height());
    for (QWidget* moved : std::initializer_list<QWidget*>{sizeBox_, boardSize, otherSize, sizeEdit})
        moved->move(moved->x() + wider, moved->y());
    resize(width() + wider, height());
    for (QPushButton* button : {cancelButton, acceptButton})
        button->resize(std::max(button->width(), button->sizeHint().width()), button->height());

    // The size box is then stretched to the right margin and the colour box fitted between the
    // left margin and the size box, so the two boxes fill the row whatever the widening was.
    const int m = DialogMargin();
    const int clientWidth = width();
    QRect sizeRect = sizeBox_->geometry();
    sizeRect.setRight(clientWidth - m - 1);
    sizeBox_->setGeometry(sizeRect);
    // Nothing stands right of the first size choice: its label takes the row, which larger fonts need.
    QRect boardSizeRect = boardSize->geometry();
    boardSizeRect.setRight(sizeRect.right() - m);
    boardSize->setGeometry(boardSizeRect);
    QRect coloursRect = coloursBox_->geometry();
    coloursRect.setLeft(m);
    coloursRect.setRight(sizeRect.left() - m - 1);
    coloursBox_->setGeometry(coloursRect);
    QRect cancelRect = cancelButton->geometry();
    // Cancel goes to the right margin, two margins below the boxes. Accept gets the same size,
    // half a margin to its left. The dialog height then ends one margin below them.
    cancelRect.moveTopRight(QPoint(clientWidth - m - 1, sizeRect.bottom() + 1 + 2 * m));
    cancelButton->setGeometry(cancelRect);
    QRect acceptRect = cancelRect;
    acceptRect.moveRight(cancelRect.left() - m / 2 - 1);
    acceptButton->setGeometry(acceptRect);
    resize(clientWidth, cancelRect.bottom() + 1 + m);

    (options.coloursChoice == 1 ? blackAndWhite : boardColours)->setChecked(true);
    (options.coloursChoice == 1 ? boardColours : blackAndWhite)->setChecked(false);
    (options.sizeChoice == 1 ? otherSize : boardSize)->setChecked(true);
    (options.sizeChoice == 1 ? boardSize : otherSize)->setChecked(false);
    sizeEdit->setText(QString::number(options.size));
    // The edit is enabled only for the typed size, as the size clicks do later.
    sizeEdit->setEnabled(options.sizeChoice == 1);
    acceptButton->setFocus();
}

void SDlgBMPClipboard::accept()
{
    bool isNumber = false;
    // An empty edit also fails here, since the validator's pattern accepts an empty string. The
    // dialog then stays open even when the board size is chosen.
    const int size = sizeEdit->text().toInt(&isNumber);
    if (!isNumber) {
        reporter_.Report("SDlgBMPClipboard", "Please enter an integer.", MsgButtons::Ok, MsgIcon::Warning);
        sizeEdit->setFocus();
        return;
    }
    const int sizeChoice = otherSize->isChecked() ? 1 : 0;
    // The range applies only to the typed size. With the board size chosen, any integer passes and
    // is still stored in options.size.
    if (sizeChoice == 1 && (size < MinImageSquareSize || size > MaxImageSquareSize)) {
        reporter_.Report("SDlgBMPClipboard", "Please enter a square size from " + std::to_string(MinImageSquareSize) +
                                                 " to " + std::to_string(MaxImageSquareSize) + " pixels.",
                         MsgButtons::Ok, MsgIcon::Warning);
        sizeEdit->setFocus();
        return;
    }
    // The click handlers have already written the two choices. Here they are read again from the
    // check marks, together with the size, which is written only here and only after both checks
    // pass.
    options.coloursChoice = blackAndWhite->isChecked() ? 1 : 0;
    options.sizeChoice = sizeChoice;
    options.size = size;
    QDialog::accept();
}

/*
 * Builds the board display property page: colour buttons with swatches, the background colouring
 * modes with a sample, display switches, a chess font list and a text font button, beside a 2 x 2
 * sample board. Table rows tie each button or switch to a control number and, through a pointer to
 * member, to a field of the shared BoardDisplayValues, so one handler serves every row. Board
 * colours, the colouring mode and the chess font go into the live application objects at once, so
 * the samples redraw from them. OnInitDialog records their opening values and OnCancel writes back
 * any that differ.
 */
#include "dialogs/board_display_page.h"

#include "dialogs/colour_static.h"
#include "dialogs/dialog_infrastructure.h"
#include "dialogs/preference_prompts.h"
#include "graphics/font_device.h"
#include "graphics/gdi_painter.h"
#include "settings/editor_services.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

enum class BoardColour { Grid, Arrow, Arrow2, Arrow3, Border, Background };

// One colour row holds the control number CmColour looks up, the button text, the chooser caption,
// the swatch's control number, which drawing attribute it feeds, and the value field it edits.
struct ColourButton {
    int control;
    const char* text;
    const char* caption;
    int swatch;
    BoardColour which;
    std::uint32_t BoardDisplayValues::*field;
};

// The row order is the order of the buttons down the page.
const ColourButton ColourButtons[] = {
    {752, "Foreground", "Foreground Colour", 750, BoardColour::Border, &BoardDisplayValues::borderColour},
    {746, "Board", "Grid Colour", 742, BoardColour::Grid, &BoardDisplayValues::gridColour},
    {738, "Background", "Background Colour", 720, BoardColour::Background, &BoardDisplayValues::backgroundColour},
    {772, "Arrow Prev", "Arrow Colour Previous Moves", 770, BoardColour::Arrow, &BoardDisplayValues::arrowColour},
    {776, "Arrow Next", "Arrow Colour Next Moves", 774, BoardColour::Arrow2, &BoardDisplayValues::arrow2Colour},
    {780, "Arrow Var", "Arrow Colour Variations", 778, BoardColour::Arrow3, &BoardDisplayValues::arrow3Colour},
};

struct SwitchBox {
    int control;
    const char* text;
    bool BoardDisplayValues::*field;
};

// Each switch writes its field straight from the click, with no other effect on the page.
const SwitchBox SwitchBoxes[] = {
    {782, "Show board move", &BoardDisplayValues::showText},
    {784, "Show players", &BoardDisplayValues::showPlayers},
    {786, "Show file name", &BoardDisplayValues::showFile},
    {790, "Bevel style", &BoardDisplayValues::showBevel},
    {794, "Refuge double line", &BoardDisplayValues::ulmarDoubleLine},
    {792, "Use Ulmar bitmaps", &BoardDisplayValues::ulmarBitmaps},
};

const char* const ModeNames[] = {"One Colour", "Graded by Luminescence", "Linear Grade ( Low )",
                                 "Linear Grade ( High )"};
// Must equal the length of ModeNames. It bounds both the buttons made and the modes
// OnColouringMode accepts.
constexpr int ModeCount = 4;

const char* const ChessFontNames[] = {"Alpha Chess Font", "Marroquin Chess Font", "Maya Chess Font",
                                      "Merida Chess Font", "Motif Chess Font"};
// Must equal the length of ChessFontNames. It bounds the stored type shown at opening and the
// types OnChessFont accepts.
constexpr int ChessFontCount = 5;

// The 2 x 2 sample board, drawn with its Border line at the dialog margin.
class SampleBoardView : public QWidget {
public:
    SampleBoardView(SDialogGrid& grid, QWidget* parent) : QWidget(parent), grid_(grid)
    {
        // The side is two cells, one line for the closing edge and a margin on each side. With
        // 30-pixel cells and an 11-pixel margin the view is 82 pixels square.
        const int side = 2 * grid.CellSize() + 1 + 2 * DialogMargin();
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage image(size(), QImage::Format_RGB32);
        // The image is filled with the window colour so the margin round the board matches the
        // page. The grid is then drawn into it, offset by the margin.
        image.fill(palette().color(QPalette::Window));
        {
            // The painter lives in its own scope so it has finished with the image before the
            // image goes on screen.
            GdiPainter dc(image);
            grid_.Draw(dc, 0, 0, DialogMargin());
        }
        QPainter(this).drawImage(0, 0, image);
    }

private:
    SDialogGrid& grid_;
};

} // namespace

SDlgColour::SDlgColour(EditorServices& app, PreferencePrompts& prompts, BoardDisplayValues& values, QWidget* parent)
    : SPropertyPage(parent), app_(app), prompts_(prompts), values_(values)
{
    // The sample's cell size follows the vertical base unit of the user dialog font, so the sample
    // scales with the dialog font size.
    sample_ = std::make_unique<SDialogGrid>(app_.gridAttr,
                                            VerticalBaseUnit(UserDialogFont(app_.settings.doModalFontSize)));
    sampleView_ = new SampleBoardView(*sample_, this);

    auto* layout = new QGridLayout(this);
    auto* colours = new QGridLayout;
    int row = 0;
    for (const ColourButton& b : ColourButtons) {
        auto* button = new QPushButton(b.text, this);
        buttons_[b.control] = button;
        const int control = b.control;
        // The control number is captured by value, so each button calls CmColour with its own row.
        connect(button, &QPushButton::clicked, this, [this, control] { CmColour(control); });
        auto* swatch = new SColourStatic(b.swatch, this);
        swatch->setMinimumSize(48, 24);
        swatches_[b.swatch] = swatch;
        colours->addWidget(button, row, 0);
        colours->addWidget(swatch, row++, 1);
    }
    // The five board swatches read the live drawing attributes. The background swatch reads
    // values_, since the background colour is kept only there.
    swatches_[742]->SetColourSource([this] { return app_.gridAttr.GridColour(); });
    swatches_[750]->SetColourSource([this] { return app_.gridAttr.BorderColour(); });
    swatches_[770]->SetColourSource([this] { return app_.gridAttr.ArrowColour(1); });
    swatches_[774]->SetColourSource([this] { return app_.gridAttr.ArrowColour(2); });
    swatches_[778]->SetColourSource([this] { return app_.gridAttr.ArrowColour(3); });
    swatches_[720]->SetColourSource([this] { return values_.backgroundColour; });
    auto* background = new SColourStatic(SColourStatic::BackgroundSample, this);
    background->setMinimumSize(96, 48);
    background->SetColourSource([this] { return values_.backgroundColour; });
    // The background sample also reads the mode, so it shows the grading chosen.
    background->SetModeSource([this] { return values_.gradedOption; });
    swatches_[SColourStatic::BackgroundSample] = background;

    auto* modeBox = new QGroupBox("Background", this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    modes_ = new QButtonGroup(this);
    for (int mode = 0; mode < ModeCount; ++mode) {
        auto* radio = new QRadioButton(ModeNames[mode], modeBox);
        modes_->addButton(radio, mode);
        modeLayout->addWidget(radio);
    }
    modeLayout->addWidget(background);
    // The id idClicked passes is the mode's index in ModeNames, as given to addButton.
    connect(modes_, &QButtonGroup::idClicked, this, &SDlgColour::OnColouringMode);

    auto* switches = new QVBoxLayout;
    for (const SwitchBox& s : SwitchBoxes) {
        auto* box = new QCheckBox(s.text, this);
        boxes_[s.control] = box;
        const auto field = s.field;
        // The field pointer is copied out of the table row, so the lambda does not depend on the
        // loop variable.
        connect(box, &QCheckBox::clicked, this, [this, field](bool on) { values_.*field = on; });
        switches->addWidget(box);
    }

    chessFonts_ = new QComboBox(this);
    for (const char* name : ChessFontNames)
        chessFonts_->addItem(name);
    auto* textFont = new QPushButton("Text Font", this);
    buttons_[760] = textFont;
    connect(textFont, &QPushButton::clicked, this, &SDlgColour::CmTextFont);
    sampleText_ = new QLabel("White Move", this);
    sampleText_->setAutoFillBackground(true);
    sampleText_->setMargin(4);

    layout->addWidget(sampleView_, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(colours, 0, 1);
    layout->addWidget(modeBox, 0, 2);
    layout->addLayout(switches, 1, 0);
    auto* fontColumn = new QVBoxLayout;
    fontColumn->addWidget(chessFonts_);
    fontColumn->addWidget(textFont);
    fontColumn->addWidget(sampleText_);
    fontColumn->addStretch();
    layout->addLayout(fontColumn, 1, 1, 1, 2);
}

SDlgColour::~SDlgColour() = default;

QAbstractButton* SDlgColour::ModeButton(int mode) const { return modes_->button(mode); }

void SDlgColour::OnInitDialog()
{
    const SGridAttr& attr = app_.gridAttr;
    // The order is grid, three arrows, border. OnCancel restores by these same indices.
    openingColours_ = {attr.GridColour(), attr.ArrowColour(1), attr.ArrowColour(2), attr.ArrowColour(3),
                       attr.BorderColour()};
    // The mode and the chess font are taken from the live objects rather than values_, because
    // those are what the page changes and OnCancel restores.
    openingMode_ = app_.background.GradedOption();
    openingChessFont_ = app_.chessFont;
    setWindowTitle("Grid Colours");

    // A stored mode the page does not offer leaves every button out, and the mode as it is.
    if (values_.gradedOption >= 0 && values_.gradedOption < ModeCount)
        modes_->button(values_.gradedOption)->setChecked(true);
    for (const SwitchBox& s : SwitchBoxes)
        boxes_[s.control]->setChecked(values_.*s.field);
    {
        // Blocking signals keeps the stored font from running OnChessFont and changing the live
        // font during setup. A stored type out of range shows the fourth name.
        const QSignalBlocker quiet(chessFonts_);
        chessFonts_->setCurrentIndex(values_.chessFontType >= 0 && values_.chessFontType < ChessFontCount
                                         ? values_.chessFontType
                                         : 3);
    }
    // UniqueConnection stops a repeated OnInitDialog from connecting the handler twice. Connecting
    // after the blocker ends keeps setup quiet.
    connect(chessFonts_, &QComboBox::currentIndexChanged, this, &SDlgColour::OnChessFont, Qt::UniqueConnection);
    ShowSampleText();
    RenderSample();
}

void SDlgColour::RenderSample()
{
    sample_->Render();
    sampleView_->update();
}

void SDlgColour::ShowSampleText()
{
    sampleText_->setFont(FontFromLogFont(values_.borderFont));
    QPalette palette = sampleText_->palette();
    palette.setColor(QPalette::Window, ToQColor(app_.gridAttr.GridColour()));
    palette.setColor(QPalette::WindowText, ToQColor(app_.gridAttr.BorderColour()));
    sampleText_->setPalette(palette);
    sampleText_->update();
}

void SDlgColour::CmColour(int control)
{
    const ColourButton* button = nullptr;
    // The row is found by control number; an unknown number does nothing.
    for (const ColourButton& b : ColourButtons)
        if (b.control == control)
            button = &b;
    if (!button)
        return;
    std::uint32_t& value = values_.*button->field;
    std::uint32_t colour = value;
    // A cancelled chooser or an unchanged colour leaves everything as it was, with no rebuild or
    // redraw.
    if (!prompts_.ChooseColour(colour, button->caption, &app_.settings.userColours, this) || colour == value)
        return;
    value = colour;
    SGridAttr& attr = app_.gridAttr;
    switch (button->which) {
    // The background is not a drawing attribute, so only its two swatches repaint and the drawing
    // objects are not rebuilt.
    case BoardColour::Background:
        swatches_[SColourStatic::BackgroundSample]->update();
        swatches_[720]->update();
        return;
    case BoardColour::Grid: attr.SetGridColour(colour); break;
    case BoardColour::Border: attr.SetBorderColour(colour); break;
    case BoardColour::Arrow: attr.SetArrowColour(1, colour); break;
    case BoardColour::Arrow2: attr.SetArrowColour(2, colour); break;
    case BoardColour::Arrow3: attr.SetArrowColour(3, colour); break;
    }
    // The drawing objects are rebuilt once after any attribute change, so they use the new colour.
    attr.RebuildGdiObjects();
    swatches_[button->swatch]->update();
    // Only the grid and border colours show in the sample board and the sample text; arrow colours
    // show only in their swatches.
    if (button->which == BoardColour::Grid || button->which == BoardColour::Border) {
        RenderSample();
        ShowSampleText();
    }
}

void SDlgColour::CmTextFont()
{
    LogFont font = values_.borderFont;
    if (!prompts_.ChooseFont(font, this) || font == values_.borderFont)
        return;
    values_.borderFont = font;
    ShowSampleText();
}

void SDlgColour::OnColouringMode(int mode)
{
    // Ids outside the offered modes and repeats of the current mode are ignored. Otherwise both
    // values_ and the live background take the mode, and only the background sample repaints.
    if (mode < 0 || mode >= ModeCount || mode == values_.gradedOption)
        return;
    values_.gradedOption = mode;
    app_.background.SetGradedOption(mode);
    swatches_[SColourStatic::BackgroundSample]->update();
}

void SDlgColour::OnChessFont(int type)
{
    // The guard is the same as for the modes. A valid new type goes to values_ and to the live
    // chess font, and the sample board is rendered again with it.
    if (type < 0 || type >= ChessFontCount || type == values_.chessFontType)
        return;
    values_.chessFontType = type;
    SelectChessFont(app_.chessFont, type);
    // A face not installed needs no word here: the sample shows the pieces the board will draw.
    RenderSample();
}

void SDlgColour::OnCancel()
{
    SGridAttr& attr = app_.gridAttr;
    const std::array<ColourRef, 5> now = {attr.GridColour(), attr.ArrowColour(1), attr.ArrowColour(2),
                                          attr.ArrowColour(3), attr.BorderColour()};
    // Comparing first means nothing is rebuilt when the colours never changed.
    if (now != openingColours_) {
        attr.SetGridColour(openingColours_[0]);
        attr.SetArrowColour(1, openingColours_[1]);
        attr.SetArrowColour(2, openingColours_[2]);
        attr.SetArrowColour(3, openingColours_[3]);
        attr.SetBorderColour(openingColours_[4]);
        attr.RebuildGdiObjects();
    }
    if (app_.background.GradedOption() != openingMode_)
        app_.background.SetGradedOption(openingMode_);
    // Only type and face are compared; when either differs, the whole opening font is copied back.
    if (app_.chessFont.type != openingChessFont_.type || app_.chessFont.face != openingChessFont_.face)
        app_.chessFont = openingChessFont_;
}

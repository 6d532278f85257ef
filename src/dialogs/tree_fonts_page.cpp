/*
 * A property page that edits the tree's fonts and colours in a TreeFontValues record shared with
 * the caller. The constructor builds three sample labels and two font buttons, then one colour
 * button and swatch for each ColourButtons row, adding the bold and italic switches of a font
 * beside that font's colour row. Control numbers key the samples_, buttons_, swatches_ and boxes_
 * maps. Every handler writes straight into values_ and then redraws the samples; OnInitDialog
 * loads the switches from the record.
 */
#include "dialogs/tree_fonts_page.h"

#include "dialogs/colour_static.h"
#include "dialogs/preference_prompts.h"
#include "graphics/colour_ref.h"
#include "graphics/font_device.h"
#include "settings/editor_services.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// One colour row: the button's key and label, the caption given to the colour prompt, the swatch's
// key, and the member of TreeFontValues that the colour is read from and written to.
struct ColourButton {
    int control;
    const char* text;
    const char* caption;
    int swatch;
    std::uint32_t TreeFontValues::*field;
};

// Table order is row order on the page. CmColour finds a row by its button key and acts on the
// first match.
const ColourButton ColourButtons[] = {
    {942, "Text", "Font Colour", 940, &TreeFontValues::fontColour},
    {946, "Moves", "Font Colour Moves", 944, &TreeFontValues::movesColour},
    {981, "High Move", "Font Colour High Move", 984, &TreeFontValues::highMoveColour},
    {991, "Branch", "Font Colour Branch Move", 994, &TreeFontValues::branchColour},
    {956, "Background", "Side Box Colour", 950, &TreeFontValues::boxColour},
    {958, "Branch BG", "Branch Move Background Colour", 952, &TreeFontValues::boxColour2},
    {960, "High Move BG", "High Move Background Colour", 954, &TreeFontValues::boxColour3},
};

// The bold and italic switches of the moves, high-move and branch fonts.
struct StyleBox {
    int control;
    const char* text;
    // The LogFont this switch edits; bold picks the weight, otherwise the italic flag.
    LogFont TreeFontValues::*font;
    bool bold;
};

// Each of the three fonts appears twice, once for each style.
const StyleBox StyleBoxes[] = {
    {962, "Bold", &TreeFontValues::movesFont, true},     {964, "Italic", &TreeFontValues::movesFont, false},
    {982, "Bold", &TreeFontValues::highMoveFont, true},  {980, "Italic", &TreeFontValues::highMoveFont, false},
    {992, "Bold", &TreeFontValues::branchFont, true},    {990, "Italic", &TreeFontValues::branchFont, false},
};

// Bold is judged by IsBoldWeight on the weight; italic counts as on for any non-zero value.
bool StyleOn(const LogFont& font, bool bold) { return bold ? IsBoldWeight(font.weight) : font.italic != 0; }

// The font is always applied, but the palette only when coloured, so the comment sample keeps the
// default colours. Auto-fill makes the paper colour show behind the text.
void SetLook(QLabel& sample, const LogFont& font, std::uint32_t ink, std::uint32_t paper, bool coloured)
{
    sample.setFont(FontFromLogFont(font));
    if (!coloured)
        return;
    QPalette palette = sample.palette();
    palette.setColor(QPalette::Window, ToQColor(paper));
    palette.setColor(QPalette::WindowText, ToQColor(ink));
    sample.setPalette(palette);
    sample.setAutoFillBackground(true);
}

} // namespace

SDlgFont::SDlgFont(EditorServices& app, PreferencePrompts& prompts, TreeFontValues& values, QWidget* parent)
    : SPropertyPage(parent), app_(app), prompts_(prompts), values_(values)
{
    auto* layout = new QGridLayout(this);
    // The samples take rows 0 to 2 across two columns; row keeps counting, so the colour rows
    // start at 3.
    const std::pair<int, const char*> samples[] = {{920, "AaBbYyZz"}, {922, "AaBbYyZz"}, {924, "Bd1-b3"}};
    int row = 0;
    for (const auto& [control, text] : samples) {
        auto* sample = new QLabel(text, this);
        sample->setMinimumWidth(160);
        sample->setMargin(4);
        samples_[control] = sample;
        layout->addWidget(sample, row++, 0, 1, 2);
    }
    auto* textFont = new QPushButton("Font", this);
    auto* commentFont = new QPushButton("Font", this);
    buttons_[926] = textFont;
    buttons_[928] = commentFont;
    connect(textFont, &QPushButton::clicked, this, &SDlgFont::CmMoveFont);
    connect(commentFont, &QPushButton::clicked, this, &SDlgFont::CmCommentFont);
    layout->addWidget(textFont, 0, 2);
    layout->addWidget(commentFont, 1, 2);

    for (const ColourButton& b : ColourButtons) {
        auto* button = new QPushButton(b.text, this);
        buttons_[b.control] = button;
        // Captured by value: the loop variable b does not outlive the iteration.
        const int control = b.control;
        connect(button, &QPushButton::clicked, this, [this, control] { CmColour(control); });
        auto* swatch = new SColourStatic(b.swatch, this);
        swatch->setMinimumSize(48, 24);
        const auto field = b.field;
        // The swatch reads values_ through this lambda each time it paints, so a colour change
        // only needs update().
        swatch->SetColourSource([this, field] { return values_.*field; });
        swatches_[b.swatch] = swatch;
        layout->addWidget(button, row, 0);
        layout->addWidget(swatch, row, 1);
        // The style switches stand beside the colour of their font.
        for (const StyleBox& s : StyleBoxes) {
            // 946, 981 and 991 are the Moves, High Move and Branch rows of ColourButtons. Each row
            // gets its own font's two switches: Bold in column 2 and Italic in column 3.
            const bool beside = (control == 946 && s.font == &TreeFontValues::movesFont) ||
                                (control == 981 && s.font == &TreeFontValues::highMoveFont) ||
                                (control == 991 && s.font == &TreeFontValues::branchFont);
            if (!beside)
                continue;
            auto* box = new QCheckBox(s.text, this);
            boxes_[s.control] = box;
            layout->addWidget(box, row, s.bold ? 2 : 3);
            const auto font = s.font;
            const bool bold = s.bold;
            // The switch changes the record at once. Of the three fonts, only the moves font has a
            // sample, so only it redraws.
            connect(box, &QCheckBox::clicked, this, [this, font, bold](bool on) {
                LogFont& record = values_.*font;
                if (bold)
                    record.weight = on ? WeightBold : WeightNormal;
                else
                    record.italic = on ? 1 : 0;
                if (font == &TreeFontValues::movesFont)
                    ShowSamples();
            });
        }
        ++row;
    }
}

void SDlgFont::OnInitDialog()
{
    // Each StyleBoxes entry has a checkbox, because its font matches exactly one of the three
    // colour rows.
    for (const StyleBox& s : StyleBoxes)
        boxes_[s.control]->setChecked(StyleOn(values_.*s.font, s.bold));
    ShowSamples();
}

void SDlgFont::ShowSamples()
{
    SetLook(*samples_[920], values_.treeFont, values_.fontColour, values_.boxColour, true);
    // The comment sample shows only the font, in the default colours.
    SetLook(*samples_[922], values_.commentFont, 0, 0, false);
    SetLook(*samples_[924], values_.movesFont, values_.movesColour, values_.boxColour, true);
}

void SDlgFont::CmMoveFont()
{
    // The prompt edits a copy, so cancelling it leaves values_ untouched.
    LogFont chosen = values_.treeFont;
    if (!prompts_.ChooseFont(chosen, this))
        return;
    values_.treeFont = chosen;
    // One choice sets the face and size of all four; each keeps its own weight and italic.
    for (LogFont TreeFontValues::*font :
         {&TreeFontValues::movesFont, &TreeFontValues::highMoveFont, &TreeFontValues::branchFont}) {
        // For example, if the chosen font is upright and the high-move font was italic, the
        // high-move font takes the new face and size and stays italic.
        LogFont& record = values_.*font;
        LogFont copy = chosen;
        copy.weight = record.weight;
        copy.italic = record.italic;
        record = copy;
    }
    ShowSamples();
}

void SDlgFont::CmCommentFont()
{
    // Unlike the tree font, the comment font is chosen on its own; no other font follows it.
    LogFont chosen = values_.commentFont;
    if (!prompts_.ChooseFont(chosen, this))
        return;
    values_.commentFont = chosen;
    ShowSamples();
}

void SDlgFont::CmColour(int control)
{
    for (const ColourButton& b : ColourButtons) {
        if (b.control != control)
            continue;
        std::uint32_t& value = values_.*b.field;
        std::uint32_t colour = value;
        // Nothing changes and nothing redraws when the prompt is cancelled or returns the same
        // colour. The settings' user colours are passed to the prompt.
        if (!prompts_.ChooseColour(colour, b.caption, &app_.settings.userColours, this) || colour == value)
            return;
        value = colour;
        // The swatch repaints from its colour source; the samples redraw because the text, moves
        // and background colours appear in them.
        swatches_[b.swatch]->update();
        ShowSamples();
        return;
    }
}

/*
 * Builds the help and About boxes. A box with a text store fetches its header, body, trailer and
 * caption entries in OnInitDialog, fills in the body's placeholders and shows the joined HTML. A
 * box without a store shows whatever SetPreparedText gave it. OnInitDialog also sets a default
 * size from the font, then applies the rectangle stored under the window key; done writes the
 * normal rectangle back under the same key. Layout pins Close to the bottom-right corner and lets
 * the browser fill the rest, on init and on every resize.
 */
#include "dialogs/help_box.h"

#include "dialogs/dialog_infrastructure.h"
#include "dialogs/dynamic_geometry.h"
#include "foundation/text_store.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>

#include <algorithm>

#include <utility>

namespace {

// The rich-text control's id; the Close button is the dialog's OK.
constexpr const char* BrowserName = "9310";

// The box's first size and its Close button, in dialog units of its font.
constexpr int DefaultWidthUnits = 300;
constexpr int DefaultHeightUnits = 184;
constexpr int CloseWidthUnits = 50;
constexpr int CloseHeightUnits = 14;

// Store entries are read as UTF-8.
QString FromStoreText(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

// The extra text is empty, so a %%B in a body disappears.
HelpBoxTexts EditorHelpTexts() { return {"18", "Apr  4 2022", "12:52:13", ""}; }

std::string FillHelpPlaceholders(std::string_view body, const HelpBoxTexts& texts)
{
    std::string out;
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        // The index check keeps a trailing %% as it stands. An unknown letter copies only the
        // first %, so %%X stays as it is. In %%%V the first % is copied and the rest becomes the
        // version.
        if (body.compare(i, 2, "%%") == 0 && i + 2 < body.size()) {
            const std::string* value = nullptr;
            switch (body[i + 2]) {
            case 'V': value = &texts.version; break;
            case 'D': value = &texts.buildDate; break;
            case 'T': value = &texts.buildTime; break;
            case 'B': value = &texts.extra; break;
            default: break;
            }
            if (value) {
                out += *value;
                // This skips the two percent signs; the loop's ++i then skips the letter.
                i += 2;
                continue;
            }
        }
        out += body[i];
    }
    return out;
}

SDynAbout3::SDynAbout3(const SBlowData* store, HelpBoxTexts texts, int bodyEntry, int captionEntry,
                       int headerEntry, int trailerEntry, QWidget* parent, std::string windowKey,
                       SettingsStore& settings, Reporter& reporter)
    : SDynAbout3(parent, std::move(windowKey), settings)
{
    // The widgets come from the store-less constructor; these members are what OnInitDialog needs
    // to fetch the texts.
    store_ = store;
    reporter_ = &reporter;
    texts_ = std::move(texts);
    bodyEntry_ = bodyEntry;
    captionEntry_ = captionEntry;
    headerEntry_ = headerEntry;
    trailerEntry_ = trailerEntry;
}

SDynAbout3::SDynAbout3(const SBlowData& store, const HelpBoxKind& kind, QWidget* parent, SettingsStore& settings,
                       Reporter& reporter)
    : SDynAbout3(&store, EditorHelpTexts(), kind.bodyEntry, kind.captionEntry, HelpHeaderEntry, HelpTrailerEntry,
                 parent, kind.windowKey, settings, reporter)
{
}

SDynAbout3::SDynAbout3(QWidget* parent, std::string windowKey, SettingsStore& settings)
    : QDialog(parent), windowKey_(std::move(windowKey)), settings_(settings), browser_(new QTextBrowser(this)),
      close_(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    browser_->setObjectName(BrowserName);
    browser_->setReadOnly(true);
    // The texts are the program's own: a link in them is not followed into the box.
    browser_->setOpenLinks(false);
    browser_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = browser_->palette();
    // The text area takes the button colour so it blends with the dialog face.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    browser_->setPalette(palette);
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

void SDynAbout3::OnInitDialog()
{
    const QFontMetrics metrics(font());
    const int unitX = metrics.averageCharWidth();
    const int unitY = metrics.height();
    // In dialog units, with an average character width of 8 and a line height of 16, Close is 100
    // by 28 pixels and the box is 600 by 368.
    close_->resize(CloseWidthUnits * unitX / 4, CloseHeightUnits * unitY / 8);
    resize(DefaultWidthUnits * unitX / 4, DefaultHeightUnits * unitY / 8);

    if (store_) {
        std::string header, body, trailer, caption;
        DoFetchString(*store_, header, std::size_t(headerEntry_), *reporter_);
        DoFetchString(*store_, body, std::size_t(bodyEntry_), *reporter_);
        DoFetchString(*store_, caption, std::size_t(captionEntry_), *reporter_);
        DoFetchString(*store_, trailer, std::size_t(trailerEntry_), *reporter_);
        setWindowTitle(QLatin1Char(' ') + FromStoreText(caption));
        prepared_ = FromStoreText(header + FillHelpPlaceholders(body, texts_) + trailer);
    }
    browser_->setHtml(prepared_);
    // A stored rectangle replaces the default size only when ApplyWindowRect finds that it fits
    // and lies on a screen.
    if (const auto stored = ReadDynamicRect(settings_, windowKey_))
        ApplyWindowRect(*stored, *this);
    Layout();
}

int SDynAbout3::DoModal(int dialogFontSize)
{
    ApplyUserDialogFont(*this, dialogFontSize);
    OnInitDialog();
    return exec();
}

void SDynAbout3::SetPreparedText(const QString& html)
{
    prepared_ = html;
    browser_->setHtml(prepared_);
}

void SDynAbout3::SaveGeometry() { WriteDynamicRect(settings_, windowKey_, NormalWindowRect(*this)); }

void SDynAbout3::done(int result)
{
    // The rectangle is saved before the base class ends the dialog, whatever the result.
    SaveGeometry();
    QDialog::done(result);
}

void SDynAbout3::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SDynAbout3::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Layout();
}

void SDynAbout3::Layout()
{
    const int m = DialogMargin();
    const QRect client = rect();
    // client.right() is the width minus one. With a width of 600, a margin of 10 and a Close
    // button 100 wide, the button's x is 490, and the browser stops one margin above it.
    close_->move(client.right() + 1 - m - close_->width(), client.bottom() + 1 - m - close_->height());
    browser_->setGeometry(m, m, std::max(0, client.width() - 2 * m), std::max(0, close_->y() - 2 * m));
}

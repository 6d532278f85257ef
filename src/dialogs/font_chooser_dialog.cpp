/*
 * A modal font chooser that edits a private copy of a font description. Picking a face or size in
 * the lists, or clicking a style box, writes straight into that copy and redraws the sample; the
 * caller reads Details() after Accept. OnInitDialog fills both lists and sets the controls from
 * the copy while the list signals are blocked, so filling them cannot overwrite the copy. DoModal
 * applies the dialog font, then calls OnInitDialog and runs the dialog.
 */
#include "dialogs/font_chooser_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "graphics/font_device.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Selects the line that reads exactly the text, or none.
void SelectText(QListWidget& list, const QString& text)
{
    // A face or size that is not among the items leaves no row selected, and the description keeps
    // its own value.
    const auto found = list.findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        list.setCurrentRow(-1);
    else
        list.setCurrentItem(found.first());
}

} // namespace

QStringList SDynFontCombo::SizeTexts()
{
    QStringList sizes;
    for (int size = 10; size <= 30; ++size)
        sizes << QString::number(size);
    // Twenty-one sizes from 10 to 30, then nine larger steps, for thirty in all.
    for (int size : {32, 34, 36, 40, 44, 48, 56, 64, 72})
        sizes << QString::number(size);
    return sizes;
}

SDynFontCombo::SDynFontCombo(const SFontDetails& details, const QStringList& faces, bool hideStyles,
                             QWidget* parent)
    : QDialog(parent), details_(details), faceNames_(faces), hideStyles_(hideStyles), sample_(new QLabel(this)),
      faces_(new QListWidget(this)), sizes_(new QListWidget(this)),
      italic_(new QCheckBox(QStringLiteral("Italic"), this)), bold_(new QCheckBox(QStringLiteral("Bold"), this)),
      underline_(new QCheckBox(QStringLiteral("Underline"), this)),
      accept_(new QPushButton(QStringLiteral("Accept"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this))
{
    sample_->setFrameShape(QFrame::Panel);
    sample_->setFrameShadow(QFrame::Sunken);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumHeight(60);
    // Faces are shown sorted, whatever order the caller gives them in.
    faces_->setSortingEnabled(true);
    accept_->setDefault(true);

    const int m = DialogMargin();
    auto* lists = new QHBoxLayout;
    lists->setSpacing(m);
    lists->addWidget(faces_, 3);
    lists->addWidget(sizes_, 1);
    auto* styles = new QHBoxLayout;
    styles->addWidget(italic_);
    styles->addWidget(bold_);
    styles->addWidget(underline_);
    styles->addStretch();
    styles->addWidget(accept_);
    styles->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(m);
    layout->addWidget(sample_);
    layout->addLayout(lists, 1);
    layout->addLayout(styles);

    connect(accept_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(faces_, &QListWidget::currentTextChanged, this, [this](const QString& face) {
        // Clearing a list or selecting no row reports an empty text, which must not become the
        // face.
        if (face.isEmpty())
            return;
        details_.face = face.toStdString();
        ShowSample();
    });
    connect(sizes_, &QListWidget::currentTextChanged, this, [this](const QString& size) {
        if (size.isEmpty())
            return;
        // A size list entry is always a number from 10 to 72, so it fits the 16-bit field.
        details_.size = std::int16_t(size.toInt());
        ShowSample();
    });
    // Each style box flips its own flag in the copy on a user click. setChecked does not send
    // clicked, so OnInitDialog can set the boxes without flipping anything.
    auto flip = [this](std::int32_t& flag) {
        return [this, &flag] {
            flag = flag ? 0 : 1;
            ShowSample();
        };
    };
    connect(italic_, &QCheckBox::clicked, this, flip(details_.italic));
    connect(bold_, &QCheckBox::clicked, this, flip(details_.bold));
    connect(underline_, &QCheckBox::clicked, this, flip(details_.underline));
}

void SDynFontCombo::OnInitDialog()
{
    setWindowTitle(QStringLiteral(" Font"));
    const QSignalBlocker quietFaces(faces_);
    const QSignalBlocker quietSizes(sizes_);
    faces_->clear();
    faces_->addItems(faceNames_);
    SelectText(*faces_, QString::fromStdString(details_.face));
    sizes_->clear();
    sizes_->addItems(SizeTexts());
    SelectText(*sizes_, QString::number(details_.size));
    italic_->setChecked(details_.italic != 0);
    bold_->setChecked(details_.bold != 0);
    underline_->setChecked(details_.underline != 0);
    for (QCheckBox* box : {italic_, bold_, underline_}) {
        // With hideStyles the boxes are hidden and disabled, but the copy keeps the style flags it
        // was given.
        box->setEnabled(!hideStyles_);
        box->setVisible(!hideStyles_);
    }
    ShowSample();
}

int SDynFontCombo::DoModal(int dialogFontSize)
{
    ApplyUserDialogFont(*this, dialogFontSize);
    OnInitDialog();
    return exec();
}

void SDynFontCombo::ShowSample()
{
    // The sample names the face and is drawn in the whole current description, size and styles
    // included.
    sample_->setFont(FontFromLogFont(details_.ToLogFont(false)));
    sample_->setText(QString::fromStdString(details_.face));
}

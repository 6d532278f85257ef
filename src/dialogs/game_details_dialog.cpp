/*
 * Edits a game's tags in a modal form. The constructor turns each tag's stored text into a
 * TypedField with its shown text, builds one line edit per tag and a multi-line edit for the
 * description, and places them on a grid with a row-by-row Tab order. accept reads every field
 * back through its TypedField and the codec into a fresh tag record. Only when every field
 * succeeds does that record replace the kept tags and the dialog close. Extra tags, when given,
 * appear read-only below the description.
 */
#include "dialogs/game_details_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "foundation/reporter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QVBoxLayout>

SDlgGameDetails::SDlgGameDetails(const SSGFDetails& tags, const GameTextCodec& codec, Reporter& reporter,
                                 QWidget* parent, const std::string& furtherTags)
    : QDialog(parent), tags_(tags), codec_(codec), reporter_(reporter)
{
    setWindowTitle(DialogCaption("Game Information"));
    const int m = DialogMargin();
    using T = SSGFDetails;
    for (int tag = 0; tag < T::TagCount; ++tag) {
        // The description is marked when its field is made and gets no line edit, so
        // Field(Description) stays null.
        fields_[std::size_t(tag)] = TypedField::Of(codec_, std::string(tags_[tag]), tag == T::Description);
        if (tag == T::Description)
            continue;
        auto* edit = new QLineEdit(fields_[std::size_t(tag)].shown, this);
        // A value longer than its field shows from its start, not its end.
        edit->setCursorPosition(0);
        edit->setObjectName(QString("tag%1").arg(tag));
        lines_[std::size_t(tag)] = edit;
    }
    // The description uses a plain-text edit so it can hold several lines, and Tab moves the focus
    // instead of inserting a tab.
    description_ = new QPlainTextEdit(fields_[T::Description].shown, this);
    description_->setObjectName("description");
    description_->setTabChangesFocus(true);

    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(m, m, m, m);
    int row = 0;
    auto label = [&](const char* text) {
        auto* l = new QLabel(text, frame);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // A row holds either a label and a field spanning three columns, or a field plus a right-hand
    // field in columns 2 and 3. A right label goes under the right field, so the row count
    // advances by two. For example, White, WhiteELO and Ratings take two rows, while Black and
    // BlackELO take one.
    auto fieldRow = [&](const char* text, int tag, int rightTag = -1, const char* rightLabel = nullptr) {
        grid->addWidget(label(text), row, 0);
        grid->addWidget(Field(tag), row, 1, 1, rightTag < 0 ? 3 : 1);
        if (rightTag >= 0) {
            grid->addWidget(Field(rightTag), row, 2, 1, 2);
            if (rightLabel)
                grid->addWidget(new QLabel(rightLabel, frame), row + 1, 2, 1, 2);
        }
        row += rightLabel ? 2 : 1;
    };
    fieldRow("Black", T::Black, T::BlackELO);
    fieldRow("White", T::White, T::WhiteELO, "Ratings");
    fieldRow("Result", T::Result);
    fieldRow("Place", T::Site);
    fieldRow("Event", T::Event, T::EventDate, "Event Date");
    fieldRow("Board", T::Board);
    fieldRow("Date", T::Date);
    fieldRow("Round", T::Round, T::Annotator, "Annotated by");
    fieldRow("Time Control", T::TimeControl);
    // Opening puts ECO and the opening name side by side, with no label below them.
    grid->addWidget(label("Opening"), row, 0);
    grid->addWidget(Field(T::ECO), row, 1);
    grid->addWidget(Field(T::Opening), row, 2, 1, 2);
    ++row;
    grid->addWidget(new QLabel("Game Description", frame), row++, 0, 1, 4);
    grid->addWidget(description_, row++, 0, 1, 4);
    furtherLabel_ = new QLabel("Extra PGN Tags", frame);
    furtherTags_ = new QPlainTextEdit(codec_.ToQt(furtherTags), frame);
    furtherTags_->setReadOnly(true);
    grid->addWidget(furtherLabel_, row++, 0, 1, 4);
    grid->addWidget(furtherTags_, row++, 0, 1, 4);
    // The extra-tags label and text are shown only when the caller passed some text.
    furtherLabel_->setVisible(!furtherTags.empty());
    furtherTags_->setVisible(!furtherTags.empty());
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);

    auto* accept = new QPushButton("Accept", this);
    auto* cancel = new QPushButton("Cancel", this);
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->setSpacing(m);
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    // Tab walks the fields as they stand, row by row, not in the order the tags are kept.
    QWidget* previous = nullptr;
    for (int tag : {T::Black, T::BlackELO, T::White, T::WhiteELO, T::Result, T::Site, T::Event, T::EventDate,
                    T::Board, T::Date, T::Round, T::Annotator, T::TimeControl, T::ECO, T::Opening}) {
        if (previous)
            setTabOrder(previous, Field(tag));
        previous = Field(tag);
    }
    setTabOrder(previous, description_);
    setTabOrder(description_, furtherTags_);
    setTabOrder(furtherTags_, accept);
    setTabOrder(accept, cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(m / 2);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
}

void SDlgGameDetails::keyPressEvent(QKeyEvent* event)
{
    // The key that opens the dialog from the main window closes it again.
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// isHidden reflects the setting made in the constructor even before the dialog is shown, unlike
// isVisible.
bool SDlgGameDetails::FurtherTagsShown() const { return !furtherTags_->isHidden(); }

void SDlgGameDetails::accept()
{
    SSGFDetails edited;
    for (int tag = 0; tag < SSGFDetails::TagCount; ++tag) {
        // Field(Description) is null, so the description is read from its own edit.
        const QString text = tag == SSGFDetails::Description ? description_->toPlainText() : Field(tag)->text();
        QString refused;
        std::string value;
        const bool read = fields_[std::size_t(tag)].Read(codec_, text, value, refused);
        edited.Set(tag, value);
        // The first field whose text the codec refuses stops the loop. The user is warned, focus
        // goes to that field, and the dialog stays open with the kept tags unchanged.
        if (!read) {
            reporter_.Report("SDlgGameDetails::OnOK()", RefusedCharacterText(codec_, refused).toStdString(),
                             MsgButtons::Ok, MsgIcon::Warning);
            if (tag == SSGFDetails::Description)
                description_->setFocus();
            else
                Field(tag)->setFocus();
            return;
        }
    }
    tags_ = edited;
    QDialog::accept();
}

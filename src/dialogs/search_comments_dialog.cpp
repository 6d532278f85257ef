#include "dialogs/search_comments_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "foundation/memory_pool.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "platform/game_text.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const Caption = " Search Comments";

// The first size of the dialog, in dialog units of its font.
constexpr int WidthUnits = 220;
constexpr int HeightUnits = 204;

// What the list keeps per item besides its line's text: the item with its
// three values and the view's and model's records of it, with room to spare.
constexpr std::size_t ListBytesPerItem = 512;

// A comment's lines, shown as the text fields show them.
QString Shown(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

} // namespace

SDlgSearchComments::SDlgSearchComments(GameModel& model, const GameTextCodec& codec, GeometryRecord& geometry,
                                       QWidget* parent)
    : QDialog(parent), model_(model), codec_(codec), geometry_(geometry), search_(new QLineEdit(this)),
      list_(new QListWidget(this)), comment_(new QPlainTextEdit(this)),
      searchButton_(new QPushButton(QStringLiteral("Search"), this)),
      exit_(new QPushButton(QStringLiteral("Exit"), this))
{
    setWindowTitle(Caption);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    comment_->setReadOnly(true);
    comment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Return belongs to the list's choice, not to a button.
    searchButton_->setAutoDefault(false);
    exit_->setAutoDefault(false);
    connect(searchButton_, &QPushButton::clicked, this, &SDlgSearchComments::Search);
    connect(exit_, &QPushButton::clicked, this, &SDlgSearchComments::reject);
    connect(list_, &QListWidget::currentRowChanged, this, &SDlgSearchComments::Choose);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

bool SDlgSearchComments::OnInitDialog()
{
    const QFontMetrics metrics(font());
    resize(WidthUnits * metrics.averageCharWidth() / 4, HeightUnits * metrics.height() / 8);
    ApplyGeometry(geometry_, *this);
    const bool found = Search();
    Layout();
    return found;
}

int SDlgSearchComments::DoModal(int dialogFontSize)
{
    ApplyUserDialogFont(*this, dialogFontSize);
    // A list that memory could not hold is not shown.
    if (!OnInitDialog())
        return QDialog::Rejected;
    EnsureRoomToPaint(*this);
    return exec();
}

bool SDlgSearchComments::Search()
{
    // The list's lines carry nodes: none may be chosen from the search before.
    chosenNode_ = nullptr;
    chosenRow_ = -1;
    {
        const QSignalBlocker quiet(list_);
        list_->clear();
    }
    const ShortageWatch watch(model_.memoryShortage, model_.reporter);
    const bool listed = watch.Run([this] {
        const std::string wanted = codec_.FromQt(search_->text());
        // The hits are gathered first: the list takes its items where a failed
        // allocation cannot stop it, so the room for them is made sure of before.
        std::vector<std::pair<SMoveNode*, QString>> hits;
        std::size_t characters = 0;
        model_.CommentIndex.ForEach([&](SMoveNode* node, CommentBlock* comment) {
            const std::string text(CommentOfEntry(comment));
            if (text.find(wanted) == std::string::npos)
                return;
            hits.emplace_back(node, Shown(codec_.ToQt(text)));
            characters += std::size_t(hits.back().second.size());
        });
        EnsureRoom(hits.size() * ListBytesPerItem + characters * sizeof(QChar));
        for (const auto& [node, shown] : hits) {
            QString line = shown;
            auto item = std::make_unique<QListWidgetItem>(line.replace(QLatin1Char('\n'), QLatin1Char(' ')));
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(node)));
            item->setData(Qt::UserRole + 1, shown);
            list_->addItem(item.release());
        }
    });
    if (!listed) {
        // Memory ran short: a list of part of the hits would pass the others over in silence.
        const QSignalBlocker quiet(list_);
        list_->clear();
    }
    if (list_->count() == 0) {
        // A search that finds nothing shows nothing of the one before.
        comment_->clear();
        setWindowTitle(Caption);
        return listed;
    }
    list_->setCurrentRow(0);
    setWindowTitle(QStringLiteral(" Search Comments  ( %1 )").arg(list_->count()));
    return true;
}

void SDlgSearchComments::Choose(int row)
{
    QListWidgetItem* item = row >= 0 ? list_->item(row) : nullptr;
    if (!item)
        return;
    chosenRow_ = row;
    chosenNode_ = static_cast<SMoveNode*>(item->data(Qt::UserRole).value<void*>());
    comment_->setPlainText(item->data(Qt::UserRole + 1).toString());
}

void SDlgSearchComments::reject()
{
    if (!isMaximized() && !isMinimized() && isVisible())
        TakeGeometry(geometry_, *this);
    QDialog::reject();
}

void SDlgSearchComments::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SDlgSearchComments::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (!isMaximized() && isVisible())
        TakeGeometry(geometry_, *this);
}

void SDlgSearchComments::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Layout();
}

void SDlgSearchComments::Layout()
{
    const int m = DialogMargin();
    const int width = this->width();
    const int height = this->height();
    const QSize button = searchButton_->sizeHint().expandedTo(exit_->sizeHint());
    const int editHeight = search_->sizeHint().height();
    const int top = m * 3 / 2;
    const int editRight = std::max(m, width - (2 * button.width() + 3 * m));
    search_->setGeometry(m, top, editRight - m, editHeight);
    searchButton_->setGeometry(editRight + m, top, button.width(), editHeight);
    exit_->setGeometry(width - m - button.width(), top, button.width(), editHeight);
    const int listTop = top + editHeight + m * 3 / 2;
    const int listBottom = std::max(listTop, height * 3 / 5);
    list_->setGeometry(m, listTop, std::max(0, width - 2 * m), listBottom - listTop);
    const int commentTop = listBottom + m;
    comment_->setGeometry(m, commentTop, std::max(0, width - 2 * m), std::max(0, height - m - commentTop));
}

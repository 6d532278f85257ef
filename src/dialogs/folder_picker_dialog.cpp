/*
 * A modal folder picker whose tree is filled lazily: each item stores its full path, and its
 * subfolders are listed only the first time the user opens it. Construction creates the widgets
 * and connections. OnInitDialog sizes the window, takes the rectangle stored under the dims key,
 * fills in the top folders and lays out; DoModal applies the dialog font before calling it.
 * Selecting an item copies its path into the text field, and done takes the field's text, so a
 * typed path counts too.
 */
#include "dialogs/folder_picker_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "dialogs/dynamic_geometry.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr const char* DimsKey = "SDlgTree_Dims";
// Per-item data: the folder's path, and whether its subfolders have already been listed.
constexpr int PathRole = Qt::UserRole;
constexpr int ListedRole = Qt::UserRole + 1;

} // namespace

SDlgTreeSelection::SDlgTreeSelection(SettingsStore& settings, QWidget* parent, QStringList topFolders)
    : QDialog(parent), settings_(settings), topFolders_(std::move(topFolders)), tree_(new QTreeWidget(this)),
      pathField_(new QLineEdit(this)), accept_(new QPushButton(QStringLiteral("Accept"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this))
{
    // With no folders given, the tree starts at the root, plus the home folder unless the home
    // folder is the root itself.
    if (topFolders_.isEmpty()) {
        topFolders_ << QDir::rootPath();
        if (QDir::homePath() != QDir::rootPath())
            topFolders_ << QDir::homePath();
    }
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setDragDropMode(QAbstractItemView::NoDragDrop);
    accept_->setDefault(true);
    connect(accept_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(tree_, &QTreeWidget::itemExpanded, this, &SDlgTreeSelection::Expand);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            pathField_->setText(item->data(0, PathRole).toString());
    });
}

void SDlgTreeSelection::OnInitDialog()
{
    const QFontMetrics metrics(font());
    // The default size is in dialog units. With an average character width of 8 and a line height
    // of 16, this gives 360 by 400 pixels. A stored rectangle that fits then overrides it.
    resize(180 * metrics.averageCharWidth() / 4, 200 * metrics.height() / 8);
    if (const auto stored = ReadDynamicRect(settings_, DimsKey))
        ApplyWindowRect(*stored, *this);
    setWindowTitle(QStringLiteral(" Directory Selection"));
    tree_->clear();
    for (const QString& folder : topFolders_)
        AddFolder(nullptr, QDir::cleanPath(folder), QDir::toNativeSeparators(QDir::cleanPath(folder)));
    Layout();
}

int SDlgTreeSelection::DoModal(int dialogFontSize)
{
    ApplyUserDialogFont(*this, dialogFontSize);
    OnInitDialog();
    return exec();
}

void SDlgTreeSelection::AddFolder(QTreeWidgetItem* parent, const QString& path, const QString& label)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, label);
    item->setData(0, PathRole, path);
    // Whether it has subfolders is found out when it is first opened.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void SDlgTreeSelection::Expand(QTreeWidgetItem* item)
{
    // Each item is listed only once, so reopening it does not add its subfolders a second time.
    if (item->data(0, ListedRole).toBool())
        return;
    item->setData(0, ListedRole, true);
    const QDir folder(item->data(0, PathRole).toString());
    const QStringList names =
        folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        AddFolder(item, folder.filePath(name), name);
    // An empty or unreadable folder loses its expand arrow after the first try.
    if (names.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void SDlgTreeSelection::done(int result)
{
    // The rectangle is saved on Accept and Cancel alike; the path is saved only on Accept.
    WriteDynamicRect(settings_, DimsKey, NormalWindowRect(*this));
    if (result == QDialog::Accepted)
        path_ = pathField_->text();
    QDialog::done(result);
}

void SDlgTreeSelection::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Layout();
}

void SDlgTreeSelection::Layout()
{
    const int gap = DialogMargin() / 2;
    const QSize button = accept_->sizeHint().expandedTo(cancel_->sizeHint());
    // Layout works from the bottom up. With a height of 400, a gap of 5, buttons 30 high and a
    // field 24 high, the buttons start at 365, the field at 336, and the tree is 326 high.
    const int buttonTop = height() - gap - button.height();
    cancel_->setGeometry(width() - gap - button.width(), buttonTop, button.width(), button.height());
    accept_->setGeometry(cancel_->x() - gap - button.width(), buttonTop, button.width(), button.height());
    const int fieldHeight = pathField_->sizeHint().height();
    const int fieldTop = buttonTop - gap - fieldHeight;
    pathField_->setGeometry(gap, fieldTop, std::max(0, width() - 2 * gap), fieldHeight);
    tree_->setGeometry(gap, gap, std::max(0, width() - 2 * gap), std::max(0, fieldTop - 2 * gap));
}

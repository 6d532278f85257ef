#include "platform/file_prompts.h"

#include "foundation/file_helpers.h"
#include "platform/file_names.h"

#include <QAbstractFileIconProvider>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <array>

const char* const ProgramFilter = "Programs (*)|*||";

QStringList NameFilters(const QString& filter)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break;
        QStringList patterns;
        for (QString pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        QString description = parts[i];
        description.remove(trailingPatterns);
        filters << description.trimmed() + " (" + patterns.join(' ') + ')';
    }
    return filters;
}

QString FilterSuffix(const QString& nameFilter)
{
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)[ )]"));
    const QRegularExpressionMatch match = firstPattern.match(nameFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

void SetUpPrompt(QFileDialog& dialog, bool open, const QString& filter, const QString& initialFolder,
                 const QString& title, const QString& defaultExtension, const QString& name, unsigned options)
{
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open && (options & PromptFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(options & PromptConfirmOverwrite));
    dialog.setNameFilters(NameFilters(filter));
    dialog.setDefaultSuffix(defaultExtension);
    // A bare name takes the extension of the chosen type; a typed extension still wins.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, defaultExtension](const QString& f) {
        const QString suffix = FilterSuffix(f);
        dialog.setDefaultSuffix(suffix.isEmpty() ? defaultExtension : suffix);
    });
    if (!initialFolder.isEmpty())
        dialog.setDirectory(initialFolder);
    if (!name.isEmpty()) {
        dialog.selectFile(name);
        // The type shown is the name's own (an ECH collection saved as ECH).
        const QString suffix = QFileInfo(name).suffix();
        for (const QString& nameFilter : dialog.nameFilters()) {
            if (!suffix.isEmpty() && FilterSuffix(nameFilter).compare(suffix, Qt::CaseInsensitive) == 0) {
                dialog.selectNameFilter(nameFilter);
                dialog.setDefaultSuffix(FilterSuffix(nameFilter));
                break;
            }
        }
    }
}

namespace {

// The columns of the dialog's detail view.
enum PromptColumn { ColumnName, ColumnSize, ColumnType, ColumnDate, ColumnCount };

// How wide a cell of the view must be to show the text whole, as the view measures its cells.
int CellWidth(const QTreeView& view, const QString& text)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

// Keeps the detail view of Qt's own file dialog (the desktop's dialog sizes
// itself) with its columns whole. Before the folder is read, the size, type
// and date columns take the widths of the widest texts they can show: a size
// of each unit, a date of each month, a folder and the files of the types the
// dialog offers; as the folder's files come in, each column takes at least the
// width of what it shows. The name column takes what is left. The dialog opens,
// and grows, as wide as that needs, within the screen.
class PromptFitter : public QObject {
public:
    PromptFitter(QFileDialog& dialog, QTreeView& view) : QObject(&dialog), dialog_(dialog), view_(view)
    {
        const QLocale locale = QLocale::system();
        for (int unit = 1; unit <= 5; ++unit) // the largest number of each unit, from bytes to TiB
            Widen(ColumnSize, locale.formattedDataSize((qint64(1) << (10 * unit)) - 1));
        for (int month = 1; month <= 12; ++month)
            Widen(ColumnDate,
                  locale.toString(QDateTime(QDate(2000, month, 28), QTime(23, 58, 58)), QLocale::ShortFormat));
        Widen(ColumnType, QAbstractFileIconProvider().type(QFileInfo(dialog.directory().absolutePath())));
        const QMimeDatabase types;
        for (const QString& filter : dialog.nameFilters()) {
            if (const QString suffix = FilterSuffix(filter); !suffix.isEmpty()) {
                const QMimeType type = types.mimeTypeForFile("file." + suffix, QMimeDatabase::MatchExtension);
                Widen(ColumnType, type.comment().isEmpty() ? type.name() : type.comment());
            }
        }
        // The name column keeps at least the width the dialog gave it.
        least_[ColumnName] = view.header()->sectionSize(ColumnName);

        dialog.installEventFilter(this);
        refit_.setSingleShot(true);
        connect(&refit_, &QTimer::timeout, this, [this] { Fit(false); });
        QAbstractItemModel* model = view.model();
        connect(model, &QAbstractItemModel::rowsInserted, &refit_, qOverload<>(&QTimer::start));
        connect(model, &QAbstractItemModel::dataChanged, &refit_, qOverload<>(&QTimer::start));
        connect(model, &QAbstractItemModel::layoutChanged, &refit_, qOverload<>(&QTimer::start));
        connect(model, &QAbstractItemModel::modelReset, &refit_, qOverload<>(&QTimer::start));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Shown, with everything laid out, before it is on the screen.
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            firstFolder_ = dialog_.directory().absolutePath();
            Fit(true);
        }
        return false;
    }

private:
    void Widen(int column, const QString& text) { least_[column] = std::max(least_[column], CellWidth(view_, text)); }

    // Fits the columns, and the dialog to them; `shown`: it is about to appear.
    void Fit(bool shown)
    {
        if (!dialog_.isVisible())
            return;
        QHeaderView& header = *view_.header();
        const QAbstractItemView& items = view_; // where the view's measure of a column is public
        const bool detail = dialog_.viewMode() == QFileDialog::Detail;
        std::array<int, ColumnCount> need{};
        int others = 0; // the size, type and date columns
        for (int column = 0; detail && column < std::min<int>(ColumnCount, header.count()); ++column) {
            if (header.isSectionHidden(column))
                continue;
            need[column] = std::max({least_[column], header.sectionSizeHint(column), items.sizeHintForColumn(column)});
            if (column != ColumnName)
                others += need[column];
        }
        const int scrollBar = view_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view_);
        // The dialog grows for the folder it opened in; in others, and once the
        // user has made it smaller, the name column gives way.
        shrunk_ = shrunk_ || dialog_.width() < placedWidth_;
        const int shortBy = detail ? need[ColumnName] + others + scrollBar - view_.maximumViewportSize().width() : 0;
        if (shown || (shortBy > 0 && !shrunk_ && dialog_.directory().absolutePath() == firstFolder_))
            Place(dialog_.width() + std::max(0, shortBy));
        if (!detail)
            return;
        for (int column = ColumnSize; column < std::min<int>(ColumnCount, header.count()); ++column)
            if (!header.isSectionHidden(column) && header.sectionSize(column) < need[column])
                header.resizeSection(column, need[column]);
        // The name column takes the rest: short of room, it gives way first.
        header.resizeSection(ColumnName, std::max(view_.maximumViewportSize().width() - scrollBar - others,
                                                  header.sectionSizeHint(ColumnName)));
    }

    // Makes the dialog `width` wide (its height as it is), no larger than the
    // screen has room for, and puts it whole on the screen, grown on both sides alike.
    void Place(int width)
    {
        const QScreen* screen = dialog_.screen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QRect frame = dialog_.frameGeometry();
        const QSize extra = frame.size() - dialog_.size();
        const QSize size(std::min(width, area.width() - extra.width()),
                         std::min(dialog_.height(), area.height() - extra.height()));
        QRect placed(frame.topLeft() - QPoint((size.width() - dialog_.width()) / 2, 0), size + extra);
        placed.moveLeft(
            std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - placed.width())));
        placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height())));
        if (size != dialog_.size())
            dialog_.resize(size);
        placedWidth_ = dialog_.width();
        if (placed.topLeft() != frame.topLeft())
            dialog_.move(placed.topLeft());
    }

    QFileDialog& dialog_;
    QTreeView& view_;
    std::array<int, ColumnCount> least_{};
    QString firstFolder_;
    int placedWidth_ = 0; // as this object last placed it
    bool shrunk_ = false; // by the user
    QTimer refit_;
};

// Runs a prompt's dialog: sized to show its detail view whole.
int RunPrompt(QFileDialog& dialog)
{
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        new PromptFitter(dialog, *view);
    return dialog.exec();
}

} // namespace

int PromptFileName(QWidget* owner, bool open, const QString& filter, const QString& initialFolder,
                   const QString& title, const QString& defaultExtension, QString& name, unsigned options)
{
    QFileDialog dialog(owner);
    SetUpPrompt(dialog, open, filter, initialFolder, title, defaultExtension, name, options);
    if (RunPrompt(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    name = dialog.selectedFiles().constFirst();
    return 1;
}

namespace {

// The files the dialog was given. The dialog hands out the names it could select
// in its list, which holds only the files of the chosen type: a name typed in
// its name box that the type hides would be dropped without a word.
QStringList ChosenFiles(const QFileDialog& dialog)
{
    const QStringList selected = dialog.selectedFiles();
    const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit || !edit->text().contains('"'))
        return selected;
    // "a.pgn" "b.ech": every second part between the quotes is a name.
    QStringList chosen;
    const QStringList parts = edit->text().split('"');
    for (qsizetype i = 1; i < parts.size(); i += 2) {
        const QString path = QDir::cleanPath(dialog.directory().absoluteFilePath(parts[i]));
        if (!parts[i].isEmpty() && !chosen.contains(path))
            chosen << path;
    }
    for (const QString& path : selected)
        if (!chosen.contains(QDir::cleanPath(path)))
            chosen << path;
    return chosen;
}

} // namespace

QStringList PromptFileNames(QWidget* owner, bool classic, const QString& filter, const QString& initialFolder,
                            const QString& title, const QString& defaultExtension)
{
    QFileDialog dialog(owner);
    if (classic) {
        dialog.setWindowTitle(title);
        dialog.setDirectory(initialFolder);
        dialog.setNameFilters(NameFilters(filter));
    } else {
        SetUpPrompt(dialog, true, filter, initialFolder, title, defaultExtension, QString(), OpenPromptOptions);
    }
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (RunPrompt(dialog) != QDialog::Accepted)
        return {};
    return ChosenFiles(dialog);
}

int ChooseProgram(QWidget* owner, bool classic, QString& path, const QString& title)
{
    if (classic)
        return PromptFileName(nullptr, true, ProgramFilter, QString(), title, QString(), path, OpenPromptOptions);
    const QString folder = path.isEmpty() ? QString() : FileNameText(DirectoryOf(FileNameBytes(path)));
    return PromptFileName(owner, true, ProgramFilter, folder, title, QString(), path, OpenPromptOptions);
}

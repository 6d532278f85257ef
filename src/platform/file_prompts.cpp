#include "platform/file_prompts.h"

#include "foundation/file_helpers.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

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

int PromptFileName(QWidget* owner, bool open, const QString& filter, const QString& initialFolder,
                   const QString& title, const QString& defaultExtension, QString& name, unsigned options)
{
    QFileDialog dialog(owner);
    SetUpPrompt(dialog, open, filter, initialFolder, title, defaultExtension, name, options);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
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
    if (dialog.exec() != QDialog::Accepted)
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

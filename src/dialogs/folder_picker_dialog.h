#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SettingsStore;

// Picks a folder from a tree of the file system, which is listed one level at a
// time as the user opens it; the path can also be typed. Keeps its window
// rectangle under "SDlgTree_Dims".
class SDlgTreeSelection : public QDialog {
    Q_OBJECT
public:
    // The tree starts at the given top folders: by default the file system's
    // root and the user's home folder.
    SDlgTreeSelection(SettingsStore& settings, QWidget* parent, QStringList topFolders = {});

    void OnInitDialog();
    int DoModal(int dialogFontSize);

    // After Accept: the folder chosen or typed.
    const QString& Path() const { return path_; }

    QTreeWidget* Tree() const { return tree_; }
    QLineEdit* PathField() const { return pathField_; }
    QPushButton* AcceptButton() const { return accept_; }
    QPushButton* CancelButton() const { return cancel_; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddFolder(QTreeWidgetItem* parent, const QString& path, const QString& label);
    void Expand(QTreeWidgetItem* item);
    void Layout();

    SettingsStore& settings_;
    QStringList topFolders_;
    QTreeWidget* tree_;
    QLineEdit* pathField_;
    QPushButton* accept_;
    QPushButton* cancel_;
    QString path_;
};

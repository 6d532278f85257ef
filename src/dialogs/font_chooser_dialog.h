#pragma once

#include "graphics/font_details.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// Chooses a face, a size and the styles of a font description, showing a
// sample of each choice in the font itself. Works on a copy: the caller takes
// Details() after Accept.
class SDynFontCombo : public QDialog {
    Q_OBJECT
public:
    // The faces offered are the caller's; hideStyles leaves only face and size.
    SDynFontCombo(const SFontDetails& details, const QStringList& faces, bool hideStyles, QWidget* parent);

    void OnInitDialog();
    int DoModal(int dialogFontSize);

    const SFontDetails& Details() const { return details_; }

    // The sizes offered: 10 to 30, then steps up to 72.
    static QStringList SizeTexts();

    QLabel* Sample() const { return sample_; }
    QListWidget* FaceList() const { return faces_; }
    QListWidget* SizeList() const { return sizes_; }
    QCheckBox* ItalicBox() const { return italic_; }
    QCheckBox* BoldBox() const { return bold_; }
    QCheckBox* UnderlineBox() const { return underline_; }
    QPushButton* AcceptButton() const { return accept_; }

private:
    void ShowSample();

    SFontDetails details_;
    QStringList faceNames_;
    bool hideStyles_;
    QLabel* sample_;
    QListWidget* faces_;
    QListWidget* sizes_;
    QCheckBox* italic_;
    QCheckBox* bold_;
    QCheckBox* underline_;
    QPushButton* accept_;
    QPushButton* cancel_;
};

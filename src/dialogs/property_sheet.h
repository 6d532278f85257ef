#pragma once

#include <QDialog>
#include <QWidget>

#include <vector>

class QPushButton;
class QTabWidget;

// One page of a property sheet. The sheet asks a page whether it may be left
// (when another tab is chosen and when OK is pressed), and tells every page
// about OK and Cancel.
class SPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit SPropertyPage(QWidget* parent = nullptr) : QWidget(parent) {}

    // Loads the controls; called once before the sheet is shown.
    virtual void OnInitDialog() {}
    // Takes the controls' values; false, with the refusal shown, when one of them cannot be taken.
    virtual bool OnKillActive() { return true; }
    virtual void OnOK() {}
    // Puts back what the page changed while it was open.
    virtual void OnCancel() {}
};

// A dialog of tabbed pages with OK and Cancel (no Apply button), shown in the
// user dialog font.
class CMyPropertySheet : public QDialog {
    Q_OBJECT
public:
    CMyPropertySheet(const QString& title, QWidget* parent = nullptr);

    // The sheet owns the page.
    void AddPage(SPropertyPage* page, const QString& tabTitle);
    // Gives the sheet and its pages the user dialog font and loads every page.
    void Prepare(int fontSize);
    // Prepare, then run.
    int DoModal(int fontSize);

    // OK: every page must let itself be left; the first that refuses is shown and the sheet stays open.
    void accept() override;
    void reject() override;

    QTabWidget* Tabs() const { return tabs_; }
    SPropertyPage* Page(int index) const { return pages_.at(std::size_t(index)); }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

private:
    void OnTabChanged(int index);

    QTabWidget* tabs_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    std::vector<SPropertyPage*> pages_;
    int active_ = 0;
    bool returning_ = false;
};

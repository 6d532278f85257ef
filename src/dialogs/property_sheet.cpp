/*
 * Hosts property pages as tabs of one dialog and drives their hooks: OnInitDialog on each page per
 * Prepare, OnKillActive when a tab is left or on OK, then OnOK or OnCancel on every page. active_
 * tracks the page in front. returning_ marks tab switches the sheet makes itself, so that
 * OnTabChanged does not validate them.
 */
#include "dialogs/property_sheet.h"

#include "dialogs/dialog_infrastructure.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CMyPropertySheet::CMyPropertySheet(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    tabs_ = new QTabWidget(this);
    okButton_ = new QPushButton("OK", this);
    cancelButton_ = new QPushButton("Cancel", this);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &CMyPropertySheet::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &CMyPropertySheet::reject);
    connect(tabs_, &QTabWidget::currentChanged, this, &CMyPropertySheet::OnTabChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);
}

void CMyPropertySheet::AddPage(SPropertyPage* page, const QString& tabTitle)
{
    pages_.push_back(page);
    tabs_->addTab(page, tabTitle);
}

void CMyPropertySheet::Prepare(int fontSize)
{
    ApplyUserDialogFont(*this, fontSize);
    for (SPropertyPage* page : pages_)
        page->OnInitDialog();
    // Returns to tab 0 without validating the page that was in front.
    returning_ = true;
    tabs_->setCurrentIndex(0);
    returning_ = false;
    active_ = 0;
}

int CMyPropertySheet::DoModal(int fontSize)
{
    Prepare(fontSize);
    return exec();
}

void CMyPropertySheet::OnTabChanged(int index)
{
    if (returning_ || index == active_)
        return;
    // Leaving a page asks it to validate. The switch back re-enters this slot, and returning_
    // makes that call return at once.
    if (active_ >= 0 && active_ < int(pages_.size()) && !pages_[std::size_t(active_)]->OnKillActive()) {
        // The page that refused stays in front.
        returning_ = true;
        tabs_->setCurrentIndex(active_);
        returning_ = false;
        return;
    }
    active_ = index;
}

void CMyPropertySheet::accept()
{
    // The page in front first: its refusal is the one the user is looking at.
    std::vector<int> order{active_};
    // With three pages and the second in front, the order is 1, 0, 2.
    for (int i = 0; i < int(pages_.size()); ++i)
        if (i != active_)
            order.push_back(i);
    for (int i : order) {
        // An index outside the pages, as with an empty sheet, is skipped.
        if (i < 0 || i >= int(pages_.size()))
            continue;
        if (!pages_[std::size_t(i)]->OnKillActive()) {
            returning_ = true;
            tabs_->setCurrentIndex(i);
            returning_ = false;
            active_ = i;
            return;
        }
    }
    // OnOK runs only after every page has accepted its edits.
    for (SPropertyPage* page : pages_)
        page->OnOK();
    QDialog::accept();
}

void CMyPropertySheet::reject()
{
    // Every page is told of the Cancel, with no validation.
    for (SPropertyPage* page : pages_)
        page->OnCancel();
    QDialog::reject();
}

/*
 * Runs the option pages as tabs of one dialog and carries their edits to the options data. Each
 * tab starts as an empty holder; switching to it builds the page, and pages_ then remembers it as
 * visited. shown_index_ holds the page whose controls are live, which differs from the tab bar's
 * index while a switch is being decided. Apply and OK both go through ApplyAll, which takes in the
 * shown page's controls and then applies the visited pages in tab order.
 */
#include "dialogs/options/options_sheet_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/options/options_compensation_page.h"
#include "dialogs/options/options_designer_page.h"
#include "dialogs/options/options_general_page.h"
#include "dialogs/options/options_unfolder_page.h"
#include "dialogs/shell/window_position.h"

namespace dialogs {

namespace {

const char* const page_titles[COptionsSheetDialog::page_count] = {"General", "Compensation", "Unfolder", "Designer"};

}  // namespace

COptionsSheetDialog::COptionsSheetDialog(COptionsSheet& sheet, QWidget* parent) : QDialog(parent), sheet_(sheet)
{
    setWindowTitle(QString::fromStdString(sheet.Caption()));
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("pages");
    for (const char* title : page_titles)
        tabs_->addTab(new QWidget, title);
    layout->addWidget(tabs_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    apply_ = buttons->button(QDialogButtonBox::Apply);
    apply_->setObjectName("apply");
    apply_->setEnabled(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionsSheetDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COptionsSheetDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &COptionsSheetDialog::Apply);
    connect(tabs_, &QTabWidget::currentChanged, this, &COptionsSheetDialog::OnTabChanged);
    // Comes last because it builds the first page, which needs tabs_ and may use apply_.
    SetActivePage(sheet.GetActiveIndex());
}

COptionsSheetDialog::~COptionsSheetDialog() = default;

OptionsPage* COptionsSheetDialog::VisitedPage(int index) const
{
    return index >= 0 && index < page_count ? pages_[std::size_t(index)] : nullptr;
}

OptionsPage* COptionsSheetDialog::Page(int index)
{
    if (index < 0 || index >= page_count)
        return nullptr;
    // A reference into pages_, so the assignments below already mark the page as visited when
    // OnInitDialog runs.
    OptionsPage*& page = pages_[std::size_t(index)];
    if (page != nullptr)
        return page;
    switch (index) {
    case 0:
        page = new COptionsGeneralPage(*this);
        break;
    case 1:
        page = new COptionsCompensationPage(*this);
        break;
    case 2:
        page = new COptionsUnfolderPage(*this);
        break;
    default:
        page = new COptionsDesignerPage(*this);
        break;
    }
    auto* holder = tabs_->widget(index);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page is made without a parent; the holder's layout gives it to the holder, which deletes
    // it with the dialog.
    layout->addWidget(page);
    page->OnInitDialog();
    return page;
}

void COptionsSheetDialog::SetActivePage(int index)
{
    tabs_->setCurrentIndex(index >= 0 && index < page_count ? index : 0);
    // QTabWidget signals only a change. Opening at index 0 finds tab 0 already current, so
    // shown_index_ is still -1 and the page is activated by hand; opening at 2 goes through the
    // signal.
    if (shown_index_ < 0)
        OnTabChanged(tabs_->currentIndex());
}

int COptionsSheetDialog::ActiveIndex() const { return tabs_->currentIndex(); }

void COptionsSheetDialog::OnTabChanged(int index)
{
    if (switching_)
        return;
    // The tab bar has already moved by now, so a refusal must move it back. If page 1 refuses a
    // switch to 3, setCurrentIndex(1) signals again; without switching_ that nested call would run
    // OnSetActive and overwrite the rejected input.
    if (OptionsPage* leaving = VisitedPage(shown_index_); leaving != nullptr && shown_index_ != index) {
        if (!leaving->OnKillActive()) {
            switching_ = true;
            tabs_->setCurrentIndex(shown_index_);
            switching_ = false;
            return;
        }
    }
    shown_index_ = index;
    sheet_.SetActivePage(index);
    if (OptionsPage* page = Page(index))
        page->OnSetActive();
}

bool COptionsSheetDialog::ApplyAll()
{
    // Pages left earlier were read by OnTabChanged; only the shown one can hold controls not yet
    // taken in.
    if (OptionsPage* active = VisitedPage(shown_index_); active != nullptr && !active->OnKillActive())
        return false;
    for (int index = 0; index < page_count; ++index) {
        OptionsPage* page = VisitedPage(index);
        if (page != nullptr && !page->OnApply()) {
            // Nothing is rolled back: if page 2 refuses, visited pages 0 and 1 stay applied, and
            // the Apply button is left as it was.
            SetActivePage(index);
            return false;
        }
    }
    apply_->setEnabled(false);
    return true;
}

bool COptionsSheetDialog::Apply()
{
    if (!ApplyAll())
        return false;
    // Apply leaves the sheet open on the same page, showing what was applied.
    if (OptionsPage* active = VisitedPage(shown_index_))
        active->OnSetActive();
    return true;
}

void COptionsSheetDialog::accept()
{
    if (ApplyAll())
        QDialog::accept();
}

void COptionsSheetDialog::reject()
{
    for (OptionsPage* page : pages_)
        if (page != nullptr)
            page->OnCancel();
    QDialog::reject();
}

void COptionsSheetDialog::SetModified() { apply_->setEnabled(true); }

bool COptionsSheetDialog::ApplyEnabled() const { return apply_->isEnabled(); }

void COptionsSheetDialog::RefreshVisitedPages()
{
    for (OptionsPage* page : pages_)
        if (page != nullptr)
            page->RefreshFromMembers();
}

void COptionsSheetDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    if (const auto stored = sheet_.RestoreWindowPosition(width(), height()))
        if (const auto place = placed_position(stored->first, stored->second, size(), available_desktop()))
            move(*place);
    sheet_.SetWindowOrigin(x(), y());
}

void COptionsSheetDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    sheet_.SetWindowOrigin(x(), y());
}

void OptionsSheetPresenterWidgets::RunModal(COptionsSheet& sheet)
{
    COptionsSheetDialog dialog(sheet, QApplication::activeWindow());
    if (while_shown) {
        // The queued call waits for the event loop that exec starts. Copying the function keeps it
        // valid if while_shown is reassigned before then.
        auto steps = while_shown;
        QMetaObject::invokeMethod(
            &dialog, [&dialog, steps] { steps(dialog); }, Qt::QueuedConnection);
    }
    dialog.exec();
}

}  // namespace dialogs

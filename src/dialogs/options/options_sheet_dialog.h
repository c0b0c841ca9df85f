#pragma once
// The Options sheet: the General, Compensation, Unfolder and Designer pages
// on tabs, with OK, Cancel and Apply. Pages are built on their first visit;
// OK and Apply apply every visited page (each saves its group), Cancel
// reloads every visited page from the profile. Each showing is a new window,
// so the pages reload from the profile every time the sheet opens.

#include <array>
#include <functional>

#include <QDialog>

#include "options/options_holder.h"

class QPushButton;
class QTabWidget;

namespace dialogs {

class OptionsPage;

class COptionsSheetDialog : public QDialog {
public:
    static constexpr int page_count = 4;

    COptionsSheetDialog(COptionsSheet& sheet, QWidget* parent = nullptr);
    ~COptionsSheetDialog() override;

    COptionsSheet& Data() { return sheet_; }
    // The page at index 0..3, built (visited) on first use; null for other indices.
    OptionsPage* Page(int index);
    // The page when it was visited, else null.
    OptionsPage* VisitedPage(int index) const;
    void SetActivePage(int index);
    int ActiveIndex() const;

    // Apply: false when a page refused (it is then the active page).
    bool Apply();
    void accept() override;
    void reject() override;

    // A page changed a value.
    void SetModified();
    bool ApplyEnabled() const;
    // Every visited page shows its members again.
    void RefreshVisitedPages();

protected:
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool ApplyAll();
    void OnTabChanged(int index);

    COptionsSheet& sheet_;
    QTabWidget* tabs_ = nullptr;
    QPushButton* apply_ = nullptr;
    std::array<OptionsPage*, page_count> pages_{};
    int shown_index_ = -1;
    bool switching_ = false;
    bool placed_ = false;
};

// Shows the sheet modally for the options holder; install it at start-up.
class OptionsSheetPresenterWidgets : public OptionsSheetPresenter {
public:
    void RunModal(COptionsSheet& sheet) override;
    // For tests: runs with the dialog once it is shown.
    std::function<void(COptionsSheetDialog&)> while_shown;
};

}  // namespace dialogs

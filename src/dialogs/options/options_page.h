#pragma once
// The common behaviour of the four option pages inside the options sheet: a
// page is built when it is first visited and then reloads its group from the
// profile; leaving it takes its controls back into the members (and refuses
// to leave while a number is wrong); OK and Apply reach every visited page.

#include <QWidget>

#include "dialogs/options/exchange.h"

class COptionsSheet;

namespace dialogs {

class COptionsSheetDialog;

class OptionsPage : public QWidget {
public:
    explicit OptionsPage(COptionsSheetDialog& sheet);

    // Reloads the group from the profile and sets up the controls.
    virtual void OnInitDialog() = 0;
    virtual void OnSetActive();
    // Takes the controls back; false keeps the page active.
    virtual bool OnKillActive();
    // Apply and OK of the sheet: by default the page's OK. False keeps the
    // sheet open on this page.
    virtual bool OnApply();
    virtual bool OnOK() = 0;
    virtual void OnCancel() = 0;

    // The sheet's Apply button becomes active.
    void SetModified();
    // The same, repainting the page (its swatches show a new colour).
    void SetModifiedAndRedraw();
    // Shows the members again (after a reset of the whole system).
    void RefreshFromMembers() { exchange_.ToControls(); }

protected:
    COptionsSheetDialog& Sheet() const { return sheet_; }
    // The end of every page's OK: the sheet's position, and a changed
    // compensation method regenerates the active model.
    void FinishOK();

    Exchange exchange_;

private:
    COptionsSheetDialog& sheet_;
};

}  // namespace dialogs

#pragma once
// The Manual page: faces picked one by one. The manual unfold is not built
// yet; the page says so and keeps the sheet's state clean.

#include "dialogs/unfold/unfold_page.h"

namespace dialogs {

class CUnfoldManualPage : public CUnfoldPage {
public:
    explicit CUnfoldManualPage(CUnfoldDialogSheet* sheet);

    void InitPage();
    void OnSetActive() override;
    void UpdateControls();
};

}  // namespace dialogs

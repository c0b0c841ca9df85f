#pragma once
// The Automatic page: the structure the engine found from the start face,
// the thickness it measured (shown, not edited) and the run.

#include "dialogs/unfold/unfold_page.h"

namespace dialogs {

class CUnfoldAutomaticPage : public CUnfoldPage {
public:
    explicit CUnfoldAutomaticPage(CUnfoldDialogSheet* sheet);

    void InitPage();
    void OnSetActive() override;
    void UpdateControls();
    QLineEdit* ThicknessField() override { return thickness_; }
    bool ReferenceEdgeEnabled() const override;

private:
    QLabel* structure_;
    QPushButton* unfold_;
    QPushButton* ref_edge_;
};

}  // namespace dialogs

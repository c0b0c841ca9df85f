#pragma once
// The Closed page: a tube-like start face unrolled from a start point. It
// shows the kind of the start face and takes the thickness the user types
// when the engine cannot measure it, the direction and the snap points.

#include "dialogs/unfold/unfold_page.h"

class QCheckBox;

namespace dialogs {

class CUnfoldClosedPage : public CUnfoldPage {
public:
    explicit CUnfoldClosedPage(CUnfoldDialogSheet* sheet);

    void InitPage();
    void OnSetActive() override;
    void UpdateControls();
    QLineEdit* ThicknessField() override { return thickness_; }
    bool FlipEnabled() const override;

private:
    void OnFlip();
    void OnShowSnapPoints();

    QLabel* kind_;
    QPushButton* unfold_;
    QPushButton* flip_;
    QPushButton* snap_points_;
    QCheckBox* show_snap_points_;
};

}  // namespace dialogs

#pragma once
// The Manual page: the user picks the faces to unfold one by one. Add>>
// offers the faces that may follow the walk to the pick tool, Remove>> the
// faces walked (a pick cuts the walk back to that face); Flip turns the
// active face's unfold direction; "Show all connections" lets faces of any
// kind adjoin.

#include "dialogs/unfold/unfold_page.h"

class QCheckBox;

namespace dialogs {

class CUnfoldManualPage : public CUnfoldPage {
public:
    explicit CUnfoldManualPage(CUnfoldDialogSheet* sheet);

    void InitPage();
    void OnSetActive() override;
    void UpdateControls();
    QLineEdit* ThicknessField() override { return thickness_; }
    bool FlipEnabled() const override;
    bool ReferenceEdgeEnabled() const override;

    bool AddMode() const { return add_mode_; }
    bool RemoveMode() const { return remove_mode_; }
    // The Add>> and Remove>> toggles, as a click on them.
    void ToggleAdd();
    void ToggleRemove();
    void OnShowAllConnections();
    // Shows the sheet's thickness in the field without counting as an edit.
    void ShowSheetThickness() { ShowThickness(true); }

private:
    void ClearModes();
    // Add mode (add true) or Remove mode switched on or off.
    void SwitchMode(bool add, bool on);

    QLabel* kind_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* flip_;
    QPushButton* unfold_;
    QPushButton* bend_lines_;
    QPushButton* ref_edge_;
    QCheckBox* show_all_;
    bool add_mode_ = false;
    bool remove_mode_ = false;
};

}  // namespace dialogs

#pragma once
// The Unfolder page: the colours with which the unfold workflows mark faces
// and the direction arrow, the arrow's size, what is built from an unfold
// result, tiling after an unfold and when bend lines are drawn.

#include "dialogs/options/options_page.h"

class COptionsUnfolder;
class QCheckBox;

namespace dialogs {

class COptionsUnfolderPage : public OptionsPage {
public:
    explicit COptionsUnfolderPage(COptionsSheetDialog& sheet);

    void OnInitDialog() override;
    bool OnApply() override;
    bool OnOK() override;
    void OnCancel() override;

    void OnCreateParametricPartClicked();

private:
    COptionsUnfolder& Options() const;

    QCheckBox* parametric_ = nullptr;
    QCheckBox* simplify_ = nullptr;
};

}  // namespace dialogs

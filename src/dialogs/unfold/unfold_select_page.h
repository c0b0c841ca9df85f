#pragma once
// The Select page: the prompt to pick the start face and the name of the
// part the unfold will build (with its default and numbering).

#include <string>

#include "dialogs/unfold/unfold_page.h"

namespace dialogs {

class CUnfoldSelectPage : public CUnfoldPage {
public:
    explicit CUnfoldSelectPage(CUnfoldDialogSheet* sheet);

    void InitPage();
    void OnSetActive() override;

    std::string PartName() const;
    void SetPartName(const std::string& name);

private:
    void OnPartNameChanged();
    void OnChangeDefault();

    ClickableLabel* prompt_;
    QLineEdit* part_name_;
};

}  // namespace dialogs

#pragma once
// The General page: colours, transparency, texture, backgrounds, sizes,
// precisions, view behaviour, the look of reference dimensions, the unit
// system, the named option sets and Auto Apply.

#include <array>
#include <string>
#include <vector>

#include "dialogs/options/options_page.h"
#include "platform/services/neighbour_slot.h"

class COptionsGeneral;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace dialogs {

class ColourSwatch;

// The Save Settings dialog of the option sets (it edits the sets of the
// DXF presets as well): SaveSettingsDialogWidgets, which the composition
// root installs through NeighbourSlot. While none is installed "Save..."
// says it is not available.
class SaveSettingsDialog {
public:
    enum class Choice { cancel, save_to_current, create_new };
    struct Answer {
        Choice choice = Choice::cancel;
        std::string name;
    };
    virtual ~SaveSettingsDialog() = default;
    // names: the listed sets; save_to_current_allowed: false for the default sets.
    // Cancel without the dialog.
    virtual Answer Run(const std::vector<std::string>& /*names*/, const std::string& /*current*/,
                       bool /*save_to_current_allowed*/)
    {
        return {};
    }
};

class COptionsGeneralPage : public OptionsPage {
public:
    explicit COptionsGeneralPage(COptionsSheetDialog& sheet);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnApply() override;
    bool OnOK() override;
    void OnCancel() override;

    // Marks the page modified, and applies it at once under Auto Apply.
    void ApplyOrSetModified();
    // A slider was let go (or stepped by the keyboard).
    void OnSliderReleased(QSlider* slider);
    void OnRenderingOptionClicked();
    void OnGradientClicked();
    void OnTextureMapClicked();
    void OnUnitsClicked(int units);
    void OnOptionSetSelected(int index);
    void OnRemoveOptionSet();
    void OnSaveOptionSet();
    void RefreshControls();

private:
    COptionsGeneral& Options() const;
    void ShowGradientSwatches();
    void FillOptionSetList();
    int FindCurrentOptionSetIndex() const;
    void SelectDefaultSetIfMissing();
    void RebuildVisualObjects();

    QSlider* transparency_ = nullptr;
    QSlider* point_size_ = nullptr;
    QSlider* line_width_ = nullptr;
    QSlider* view_speed_ = nullptr;
    QLabel* transparency_label_ = nullptr;
    QLabel* point_size_label_ = nullptr;
    QLabel* line_width_label_ = nullptr;
    QLabel* view_speed_label_ = nullptr;
    QCheckBox* texture_ = nullptr;
    QPushButton* select_texture_ = nullptr;
    QCheckBox* gradient_ = nullptr;
    std::array<ColourSwatch*, 3> gradient_swatches_{};
    QButtonGroup* units_ = nullptr;
    QComboBox* option_sets_ = nullptr;
    QPushButton* remove_set_ = nullptr;
    bool filling_sets_ = false;
};

}  // namespace dialogs

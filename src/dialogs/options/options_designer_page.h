#pragma once
// The Designer page: dimension settings, the colours of dimensions and
// sketch aids with their widths and sizes, the 3D dimension system, grid and
// snap of sketch planes, and Auto Apply. Applying it also pushes grid and
// snap into the sketch planes of the active model and regenerates it; without
// a document the options alone are applied.

#include <array>

#include "dialogs/options/options_page.h"
#include "platform/services/neighbour_slot.h"

class COptionsDesigner;
class QCheckBox;
class QLineEdit;
class QSlider;
class QWidget;

namespace dialogs {

// Grid and snap of every sketch plane of the active model, set by the
// shell's SketchPlaneGridsOfActiveModel, which the composition root
// installs through NeighbourSlot. While none is installed, applying the page
// leaves the sketch planes as they are.
class SketchPlaneGrids {
public:
    virtual ~SketchPlaneGrids() = default;
    // False when no model is active.
    virtual bool Apply(bool /*grid*/, double /*grid_spacing*/, bool /*snap*/, double /*snap_spacing*/) { return false; }
};

class COptionsDesignerPage : public OptionsPage {
public:
    explicit COptionsDesignerPage(COptionsSheetDialog& sheet);

    void OnInitDialog() override;
    bool OnApply() override;
    bool OnOK() override;
    void OnCancel() override;

    void ApplyOrSetModified();
    void OnWidthSliderReleased();
    void OnTextSizeSliderReleased();
    void OnCoordSystemSliderReleased();
    void OnGridClicked();
    void OnSnapClicked();

private:
    COptionsDesigner& Options() const;
    void EnableGridAndSnap();

    QCheckBox* grid_ = nullptr;
    QCheckBox* snap_ = nullptr;
    QLineEdit* snap_spacing_ = nullptr;
    // Enabled only with the grid on.
    std::array<QWidget*, 7> grid_controls_{};
};

}  // namespace dialogs

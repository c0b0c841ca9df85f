#pragma once
// The running main frame's Dimension System panel behind the dimension
// system tool's panel seam. Each call finds the panel anew; without a main
// frame nothing happens and "Select >>" reads off.

#include "tools/dimension_system_tool_seams.h"

namespace shell {

class DimensionSystemPanelOfMainFrame : public DimensionSystemPanel {
public:
    void show() override;
    bool is_selecting() override;
    void set_selecting(bool on) override;
    dimensions::dimension_system3d* system() override;
    void set_system(dimensions::dimension_system3d* system) override;
};

}  // namespace shell

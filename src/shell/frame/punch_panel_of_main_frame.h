#pragma once
// The running main frame's Punch panel (panel 14) behind the punch tool's
// panel seam: the tool's punch shown in it, the "Sketch" and "Origin"
// toggles and the "Insert Multiple" check. Each call finds the panel anew;
// without a main frame nothing is shown and Insert Multiple reads off.

#include "tools/punch_tool_seams.h"

namespace shell {

class PunchPanelOfMainFrame : public PunchPanel {
public:
    void show_feature(punch_feature_ver2* punch) override;
    void set_toggles(bool sketch_enabled, bool sketch_checked, bool origin_enabled, bool origin_checked) override;
    bool insert_multiple() const override;
};

}  // namespace shell

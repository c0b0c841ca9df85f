#pragma once
// The running main frame's Fillet Variables and Chamfer Variables panels
// behind the corner tools' panel slots, the panels' "New Fillet" and
// "New Chamfer" buttons, which hand the active document's corner tool a
// fresh working feature, and the views' tint of the features that depend
// on an edited corner feature. Each call finds the panel anew; without a
// main frame no panel shows a feature and nothing is shown.

#include "tools/corner_tool_seams.h"

namespace shell {

class FilletPanelOfMainFrame : public FilletPanel {
public:
    void show() override;
    feature* get_feature() override;
    void set_feature(feature* shown) override;
};

class ChamferPanelOfMainFrame : public ChamferPanel {
public:
    void show() override;
    feature* get_feature() override;
    void set_feature(feature* shown) override;
};

// The pale green of the views on the features' bodies
// (`tint_feature_bodies`), and off again.
class DependentFeatureTintOfViews : public DependentFeatureTint {
public:
    bool tint(const std::vector<feature*>& features) override;
    bool untint(const std::vector<feature*>& features) override;
};

// The buttons' calls: the active document's fillet or chamfer tool takes
// the Designer sizes into its working feature and shows it in its panel.
// Without a document nothing happens.
void new_fillet_of_active_document();
void new_chamfer_of_active_document();

}  // namespace shell

#pragma once
// The lip and cutout tool (ToolId 23): the user picks a straight side of a
// sketched flat; the Create Lip/Cutout dialog asks for the length (a cutout
// with "Cut"), the dimensioning and the distances; OK changes the sketch's
// profile in one undo step and ends the tool. Cancel, or a refusal, leaves
// the tool active and the model as it was.

#include <string>

#include "tools/lip_cutout_creation.h"
#include "tools/tool.h"

class sketch_feature;

class vm_qvl_lip_cutout_tool : public vm_qvl_tool {
public:
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;

    // The values the last dialog returned (kept for the next pick).
    const lip_cutout::Values& values() const { return values_; }

private:
    lip_cutout::Values values_;
};

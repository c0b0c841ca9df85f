#pragma once
// The body pick tool (tool 21, Merge Face): the imported body under the
// cursor lights up, and a click merges its faces that lie on one surface
// and the edges that then run on in one curve, as one undo step. Bodies of
// the system's own features are passed over.

#include "tools/tool.h"

class BODY;

class vm_qvl_body_pick_tool : public vm_qvl_tool {
public:
    void Activate() override;
    void Deactivate() override;
    bool OnMouseMove(ToolPoint point) override;
    bool OnClick(ToolPoint point) override;
    bool GetPrompt(ToolPoint, std::string& text) override;

    BODY* hovered_body() const { return hovered_; }

private:
    void hover(BODY* body);

    BODY* hovered_ = nullptr;
    bool saved_highlighting_ = false;
    bool saved_picking_suspended_ = false;
};

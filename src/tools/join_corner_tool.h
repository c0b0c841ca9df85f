#pragma once
// The join corner tool (ToolId 16): the user picks two flats of one part;
// when they may be joined the tool makes a join corner feature between
// them in one undo step. A refused join leaves the model and its history
// as they were, without an undo step.

#include <string>

#include "tools/tool.h"

class flat_object;

class vm_qvl_join_corner_tool : public vm_qvl_tool {
public:
    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;

    flat_object* first_flat() const { return first_; }

private:
    void highlight(flat_object* flat, bool on);
    void release();
    // The checks and the creation for the chosen pair; the refusal's
    // message, empty when the join was made.
    std::string join(flat_object* first, flat_object* second);

    flat_object* first_ = nullptr;
    flat_object* second_ = nullptr;
};

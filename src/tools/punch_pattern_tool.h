#pragma once
// The punch pattern tool (ToolId 17): a click on a punch hands it its own
// "Circular Pattern" or "Rectangular Pattern" command, as the tool's mode
// says; the punch makes the pattern and the tool gives way to the pick
// tool. The menu's pattern commands set the mode (PatternToolModes).

#include <string>

#include "tools/tool.h"
#include "tools/tool_modes.h"

class ENTITY;

class vm_qvl_punch_pattern_tool : public vm_qvl_tool, public PatternToolModes {
public:
    static constexpr int older_punch_cursor = 186;
    static constexpr int circular_pattern_command = 33008;
    static constexpr int rectangular_pattern_command = 33009;

    void Activate() override;
    bool OnClick(ToolPoint point) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;
    int GetCursor() override;

    // PatternToolModes
    bool is_rectangular() const override { return !circular_; }
    void set_rectangular(bool rectangular) override { circular_ = !rectangular; }

    // The punch the last click handed its command; null none.
    ENTITY* picked_punch() const { return picked_; }

private:
    ENTITY* punch_under_cursor() const;

    bool circular_ = false;
    ENTITY* picked_ = nullptr;
};

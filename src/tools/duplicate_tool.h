#pragma once
// The duplicate tool (ToolId 15): the first click picks a feature (with
// its dependants when the user agrees), every further click on a straight
// sheet-metal edge places a copy of them there, each in a "Duplicate" group
// of its own and one undo step. The copy's Mirror and Swap are then edited
// through the duplicate's own editing: the placement, the dialog the copy
// opens and its Cancel are one user's step (the tool manager's), so a
// Cancel takes the copy away and leaves the redo list as it was.

#include <string>

#include "platform/kernel/entity/entity_list.h"
#include "tools/tool.h"

class feature;
class duplicate_feature;

class vm_qvl_duplicate_tool : public vm_qvl_tool {
public:
    static constexpr int cursor_id = 191;
    static constexpr int pick_feature_command = 39000;
    static constexpr int place_copy_command = 39001;

    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;
    bool OnCommand(int id) override;

    feature* source() const { return source_; }
    const ENTITY_LIST& features() const { return features_; }
    // The copy the last placement made; null when it made none.
    duplicate_feature* last_copy() const { return last_copy_; }

private:
    bool pick_feature();
    bool place_copy();
    void highlight(bool on);

    feature* source_ = nullptr;
    // The features to copy. The tool keeps no bodies or flats of them: the
    // copy's dialog and every undo rebuild the part, which replaces them;
    // the highlight finds the bodies the features have at the time.
    ENTITY_LIST features_;
    duplicate_feature* last_copy_ = nullptr;
};

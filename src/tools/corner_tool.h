#pragma once
// The corner fillet (ToolId 5) and corner chamfer (ToolId 6) tools: one
// tool of two kinds. While the mouse moves it finds the outline corner
// nearest the cursor on the picked edge and previews it with a feature of
// its own that never joins a part's history; a click adds the corner to
// the feature the kind's panel shows when that is the last of the corner's
// part, else makes a new feature in a group of its own, in one undo step.
// An existing feature is edited through the tool too (BeginEdit, Commit,
// EndEdit): while it is edited, the features that depend on it are tinted.

#include <string>
#include <vector>

#include "model/objects/topology_references.h"
#include "tools/tool.h"

class feature;
class smpart;
class ATTRIB_CHAMFERDATA;
class CornerPanel;

class vm_qvl_corner_tool : public vm_qvl_tool {
public:
    enum class Kind { fillet, chamfer };
    static constexpr int command_fillet_this_edge = 32945;
    static constexpr int command_chamfer_this_edge = 33020;
    static constexpr int command_flip_chamfer = 33000;

    explicit vm_qvl_corner_tool(Kind kind);

    void Activate() override;
    void Deactivate() override;
    bool OnMouseMove(ToolPoint point) override;
    bool OnClick(ToolPoint point) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;
    int GetCursor() override;
    bool AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu) override;
    bool OnCommand(int id) override;

    Kind kind() const { return kind_; }
    // The tool's own preview; null until the tool first needed it.
    feature* get_PreviewFeature() const { return preview_; }
    // The preview takes the Designer sizes and the panel shows it.
    void ResetPreview();
    // Editing a corner feature of the panel: its display objects on and,
    // at the start, the part's features that depend on it tinted. False
    // when there are such features and the tint is not available.
    bool BeginEdit(feature* edited);
    // The edit ends: the feature's display objects on, its dependents'
    // tint off.
    void EndEdit(feature* edited);
    // Only while editing: the tool's own preview is applied at its corner,
    // a feature of a part has its part regenerated. Ends the editing; false
    // when nothing was committed or the commit failed.
    bool Commit(feature* edited);
    bool editing() const { return editing_; }
    // The feature of the running edit; null while none runs.
    feature* edited() const { return editing_ ? edited_ : nullptr; }
    // The features of the edited feature's part that depend on it.
    static std::vector<feature*> dependents_of(feature* edited);

    bool hover_valid() const { return hover_valid_; }
    bool flip() const { return flip_; }

private:
    feature* preview();
    CornerPanel& panel() const;
    void take_designer_sizes();
    bool find_corner(ToolPoint point, VERTEX_REFERENCE& corner) const;
    bool accept(const VERTEX_REFERENCE& corner);
    bool apply(const VERTEX_REFERENCE& corner);
    bool click_corner(const VERTEX_REFERENCE& corner);
    bool part_has_corner(smpart* part, const VERTEX_REFERENCE& corner) const;
    feature* create_in_group(smpart* part, const VERTEX_REFERENCE& corner, bool copy_preview);
    void flip_chamfer();
    void redraw();

    Kind kind_;
    feature* preview_ = nullptr;
    VERTEX_REFERENCE corner_;
    bool hover_valid_ = false;
    bool flip_ = false;
    bool editing_ = false;
    feature* edited_ = nullptr;
    ATTRIB_CHAMFERDATA* last_chamfer_corner_ = nullptr;
};

// The active document's tool of the kind; null without a document.
vm_qvl_corner_tool* corner_tool_of_active_document(vm_qvl_corner_tool::Kind kind);

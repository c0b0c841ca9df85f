#pragma once
// The interactive tools of the views (flange, sketch, erase...): each is one
// object per document that the tool manager activates and hands the mouse,
// key and command events of the views. Every event operation of the base
// does nothing and answers false, so a tool overrides only what it uses.

#include <string>
#include <utility>
#include <vector>

class ENTITY;
class vm_qvl_tool_manager;
class vm_qvl_single_pick;

struct ToolPoint {
    int x = 0;
    int y = 0;
};

// One item of the view's context menu; a separator has command 0 and no
// popup items, a popup has command 0 and the items it opens.
struct ContextMenuItem {
    ContextMenuItem() = default;
    ContextMenuItem(std::string text_, int command_, bool checked_ = false, std::vector<ContextMenuItem> popup_ = {})
        : text(std::move(text_)), command(command_), checked(checked_), popup(std::move(popup_))
    {
    }

    std::string text;
    int command = 0;
    bool checked = false;
    std::vector<ContextMenuItem> popup;

    bool is_separator() const { return command == 0 && popup.empty(); }
};

class vm_qvl_tool {
public:
    virtual ~vm_qvl_tool() = default;

    virtual void Activate() {}
    virtual void Deactivate() {}
    // Takes an existing entity of the tool's kind for editing (the tool is
    // active); false when it edits no such entity.
    virtual bool Edit(ENTITY* /*entity*/) { return false; }
    // True keeps the manager from picking a drag target for this press.
    virtual bool OnLeftButtonDown(ToolPoint) { return false; }
    // True: nothing else happens on this release (no drag end, no click).
    virtual bool OnLeftButtonUp(ToolPoint) { return false; }
    virtual bool OnClick(ToolPoint) { return false; }
    virtual bool OnDoubleClick(ToolPoint) { return false; }
    virtual bool OnMouseMove(ToolPoint) { return false; }
    virtual bool OnBeginDrag(ToolPoint) { return false; }
    virtual bool OnDrag(ToolPoint) { return false; }
    virtual bool OnEndDrag(ToolPoint) { return false; }
    virtual bool OnKeyDown(int /*key*/) { return false; }
    virtual bool OnCommand(int /*id*/) { return false; }
    // While the cursor hovers: the text of the view's tip (the result is
    // not used) and the cursor, 0 the arrow.
    virtual bool GetPrompt(ToolPoint, std::string& /*text*/) { return false; }
    virtual int GetCursor() { return 0; }
    // Appends the tool's items to the view's context menu; true when it did.
    // Asked of every tool, active or not.
    virtual bool AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>& /*menu*/) { return false; }

    void set_SinglePick(vm_qvl_single_pick* pick) { single_pick_ = pick; }
    void set_ToolManager(vm_qvl_tool_manager* manager) { manager_ = manager; }

protected:
    vm_qvl_single_pick* single_pick_ = nullptr;
    vm_qvl_tool_manager* manager_ = nullptr;
};

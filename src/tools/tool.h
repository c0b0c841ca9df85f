#pragma once
// The interactive tools of the views (flange, sketch, erase...): each is one
// object per document that the tool manager activates and hands the mouse,
// key and command events of the views. Every event operation of the base
// does nothing and answers false, so a tool overrides only what it uses.

class vm_qvl_tool_manager;
class vm_qvl_single_pick;

struct ToolPoint {
    int x = 0;
    int y = 0;
};

class vm_qvl_tool {
public:
    virtual ~vm_qvl_tool() = default;

    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual bool OnClick(ToolPoint) { return false; }
    virtual bool OnDoubleClick(ToolPoint) { return false; }
    virtual bool OnMouseMove(ToolPoint) { return false; }
    virtual bool OnBeginDrag(ToolPoint) { return false; }
    virtual bool OnDrag(ToolPoint) { return false; }
    virtual bool OnEndDrag(ToolPoint) { return false; }
    virtual bool OnKeyDown(int /*key*/) { return false; }
    virtual bool OnCommand(int /*id*/) { return false; }

    void set_SinglePick(vm_qvl_single_pick* pick) { single_pick_ = pick; }
    void set_ToolManager(vm_qvl_tool_manager* manager) { manager_ = manager; }

protected:
    vm_qvl_single_pick* single_pick_ = nullptr;
    vm_qvl_tool_manager* manager_ = nullptr;
};

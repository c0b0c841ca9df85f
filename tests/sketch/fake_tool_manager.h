/*
 * Lets code under test reach a tool manager through the application accessors, with one object
 * playing both roles: the accessors' look-up answers with the object itself. Text set through the
 * tool manager interface lands in public fields that a test reads back, and the picked feature
 * travels the other way, from a field the test fills. The object has to stay alive while the
 * tested code runs, because its registration is one of its own members.
 */
#pragma once

// A tool manager for the sketch tests, installed as the active one: it
// keeps the text shown at the cursor and answers the picked feature it is
// given; every other question gets nothing.

#include "model/neighbours/tool_manager_interface.h"
#include "platform/services/application_globals.h"
#include "platform/services/neighbour_slot.h"

#include <string>

namespace sketch_test {

class FakeToolManager final : public IQVLToolManager, public services::ApplicationAccessors {
public:
    FakeToolManager() : installed_(this) {}

    IQVLToolManager* active_tool_manager() override { return this; }

    // Each call overwrites both fields, so a test sees the last call only. The text is kept even
    // when show is false.
    void SetText(bool show, const std::string& text) override
    {
        cursor_shown = show;
        cursor_text = text;
    }
    feature* get_PickedFeature() const override { return picked_feature; }

    void set_Document(CPlakenorDoc*) override {}
    CPlakenorDoc* get_Document() const override { return nullptr; }
    int get_ActiveToolKind() const override { return 0; }
    int ActivateTool(int, bool) override { return 0; }
    bool IsToolActive(int) const override { return false; }
    int ExitTool() override { return 0; }
    int ActivateNextTool() override { return 0; }
    bool OnCommand(int) override { return false; }
    bool OnKeyDown(int) override { return false; }
    bool SuspendWidgets(bool) override { return false; }
    bool SuspendPicking(bool) override { return false; }
    int get_ButtonState() const override { return 0; }
    void set_ButtonState(int) override {}
    unsigned get_Flags() const override { return 0; }
    void set_Flags(unsigned) override {}
    ENTITY* get_PickedEntity(int) const override { return nullptr; }
    flat_object* set_PickedEntity(ENTITY*) override { return nullptr; }
    EDGE* get_PickedEdge() const override { return nullptr; }
    FACE* get_PickedBendFace() const override { return nullptr; }
    flat_object* get_PickedFlatObject() const override { return nullptr; }
    EntityDisplayObject* get_PickedDisplayObject() const override { return nullptr; }
    flat_object* get_LastClickedFlatObject() const override { return nullptr; }
    vm_qvl_single_pick* get_SinglePick() override { return nullptr; }
    IQVLPunchTool* get_PunchTool() const override { return nullptr; }

    bool cursor_shown = false;
    // A starting value other than the empty string lets a test tell "never called" from "called
    // with no text".
    std::string cursor_text = "untouched";
    feature* picked_feature = nullptr;

private:
    // Declared last, so the fields above are initialised before the object is registered and are
    // still there when the registration ends.
    ScopedNeighbour<services::ApplicationAccessors> installed_;
};

}  // namespace sketch_test

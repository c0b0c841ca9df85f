#pragma once
// The document's tool manager as the model, the features and the dialogs see
// it: which tool runs, switching tools, what the last pick under the cursor
// found and the manager's own tip text. The manager itself lives with the
// tools, a floor above; everyone below reaches the active document's one
// through services::get_active_tool_manager(), which answers none while no
// document is open.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <string>

class CPlakenorDoc;
class IVMInputPosition;
class EDGE;
class ENTITY;
class FACE;
class feature;
class flat_object;
class vm_qvl_single_pick;
struct EntityDisplayObject;

// What the single pick asks of the punch placement tool: forgetting the face
// it places on when the pick is reset.
class IQVLPunchTool {
public:
    virtual ~IQVLPunchTool() = default;
    virtual void ResetContextFace() = 0;
    // A library tool's values for the punch being placed: each switches the
    // placement tool to the kind and gives its preview the values (rotations
    // in degrees). Nothing is answered; a placement tool that does not place
    // the kind ignores the call.
    virtual void SetCircular(double /*diameter*/) {}
    virtual void SetRectangular(double /*size_x*/, double /*size_y*/, double /*rotation*/, int /*insertion*/) {}
    virtual void SetObround(double /*size_x*/, double /*size_y*/, double /*rotation*/, int /*insertion*/) {}
    virtual void SetPolygon(double /*diameter*/, int /*edges*/, double /*rotation*/, bool /*inside*/) {}
};

class IQVLToolManager {
public:
    virtual ~IQVLToolManager() = default;

    // The document the manager serves; its windows are refreshed through it.
    virtual void set_Document(CPlakenorDoc* document) = 0;
    virtual CPlakenorDoc* get_Document() const = 0;

    // The active tool's number (ToolId, 0 none). ActivateTool makes kind the
    // active tool, or switches it off when it is active already, and returns
    // the one active before; ExitTool switches to none.
    virtual int get_ActiveToolKind() const = 0;
    virtual int ActivateTool(int kind, bool end_view_modes) = 0;
    virtual bool IsToolActive(int kind) const = 0;
    virtual int ExitTool() = 0;
    virtual int ActivateNextTool() = 0;

    // A command or key for the active tool and the manager; true when taken.
    virtual bool OnCommand(int id) = 0;
    virtual bool OnKeyDown(int key) = 0;

    // The manager's own tip text, shown instead of the hover text.
    virtual void SetText(bool show, const std::string& text) = 0;
    // Each returns the previous value.
    virtual bool SuspendWidgets(bool suspend) = 0;
    virtual bool SuspendPicking(bool suspend) = 0;

    // 1 left, 2 middle, 4 right while held.
    virtual int get_ButtonState() const = 0;
    virtual void set_ButtonState(int state) = 0;
    // A word kept for other components.
    virtual unsigned get_Flags() const = 0;
    virtual void set_Flags(unsigned flags) = 0;

    // What the last pick found (see tools/tool_manager.h for the kinds).
    virtual ENTITY* get_PickedEntity(int kind) const = 0;
    virtual flat_object* set_PickedEntity(ENTITY* entity) = 0;
    virtual EDGE* get_PickedEdge() const = 0;
    virtual FACE* get_PickedBendFace() const = 0;
    virtual feature* get_PickedFeature() const = 0;
    virtual flat_object* get_PickedFlatObject() const = 0;
    virtual EntityDisplayObject* get_PickedDisplayObject() const = 0;
    virtual flat_object* get_LastClickedFlatObject() const = 0;

    // The cursor side of an entity's own drag. The flat under an input event
    // of the manager's window, looking through the widgets (the dragged one
    // sits under the cursor); and the point where the event's pick ray meets
    // the plane through origin with normal, false when it misses it. A
    // manager without a window answers none and false.
    virtual flat_object* PickFlatAt(IVMInputPosition* /*event*/) { return nullptr; }
    virtual bool PickPointOnPlane(IVMInputPosition* /*event*/, const SPAposition& /*origin*/,
                                  const SPAunit_vector& /*normal*/, SPAposition& /*out*/)
    {
        return false;
    }

    // The point of an edge under an input event of the manager's window, as
    // a tool placing on the model would snap to it (an arc's centre, a
    // straight edge's start, middle or end), and the entity that holds it;
    // null, out untouched, over no edge or without a window.
    virtual ENTITY* PickEdgePoint(IVMInputPosition* /*event*/, SPAposition& /*out*/) { return nullptr; }

    // Opens entity in tool kind for editing, activating the tool unless it
    // runs already; false when no tool of the kind takes it.
    virtual bool EditWithTool(int /*kind*/, ENTITY* /*entity*/) { return false; }

    // The manager's single pick; the punch placement tool, null while the
    // manager has none.
    virtual vm_qvl_single_pick* get_SinglePick() = 0;
    virtual IQVLPunchTool* get_PunchTool() const = 0;
};

#pragma once

// A tool manager for the systems' drag tests, installed as the active one:
// the flat it is told lies under the cursor, a pick ray it is given, and
// the entity the last pick found by type code, the edge point it is told
// lies under the cursor; every other question gets nothing.

#include "model/neighbours/tool_manager_interface.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/application_globals.h"
#include "platform/services/neighbour_slot.h"

#include <cmath>
#include <string>

namespace dimensions_test {

class DragPickToolManager final : public IQVLToolManager, public services::ApplicationAccessors {
public:
    DragPickToolManager() : installed_(this) {}

    IQVLToolManager* active_tool_manager() override { return this; }

    // The cursor: a ray from `from` along `along`, over `flat`.
    void cursor(const SPAposition& from, const SPAvector& along, flat_object* over)
    {
        ray_origin = from;
        ray_direction = along;
        flat = over;
    }

    flat_object* PickFlatAt(IVMInputPosition*) override { return flat; }
    bool PickPointOnPlane(IVMInputPosition*, const SPAposition& origin, const SPAunit_vector& normal,
                          SPAposition& out) override
    {
        const double along = ray_direction % normal;
        if (std::abs(along) < 1e-12) return false;
        const double t = ((origin - ray_origin) % normal) / along;
        out = ray_origin + t * ray_direction;
        return true;
    }
    ENTITY* get_PickedEntity(int kind) const override { return kind == picked_code ? picked_entity : nullptr; }
    // The edge point under the cursor: none unless one is given.
    ENTITY* PickEdgePoint(IVMInputPosition*, SPAposition& out) override
    {
        if (edge_point_entity != nullptr)
            out = edge_point;
        return edge_point_entity;
    }

    void set_Document(CPlakenorDoc*) override {}
    CPlakenorDoc* get_Document() const override { return nullptr; }
    int get_ActiveToolKind() const override { return 0; }
    int ActivateTool(int, bool) override { return 0; }
    bool IsToolActive(int) const override { return false; }
    int ExitTool() override { return 0; }
    int ActivateNextTool() override { return 0; }
    bool OnCommand(int) override { return false; }
    bool OnKeyDown(int) override { return false; }
    void SetText(bool, const std::string&) override {}
    bool SuspendWidgets(bool) override { return false; }
    bool SuspendPicking(bool) override { return false; }
    int get_ButtonState() const override { return 0; }
    void set_ButtonState(int) override {}
    unsigned get_Flags() const override { return 0; }
    void set_Flags(unsigned) override {}
    flat_object* set_PickedEntity(ENTITY*) override { return nullptr; }
    EDGE* get_PickedEdge() const override { return nullptr; }
    FACE* get_PickedBendFace() const override { return nullptr; }
    feature* get_PickedFeature() const override { return nullptr; }
    flat_object* get_PickedFlatObject() const override { return nullptr; }
    EntityDisplayObject* get_PickedDisplayObject() const override { return nullptr; }
    flat_object* get_LastClickedFlatObject() const override { return nullptr; }
    vm_qvl_single_pick* get_SinglePick() override { return nullptr; }
    IQVLPunchTool* get_PunchTool() const override { return nullptr; }

    SPAposition ray_origin{0.0, 0.0, 0.0};
    SPAvector ray_direction{0.0, 0.0, -1.0};
    flat_object* flat = nullptr;
    int picked_code = 0;
    ENTITY* picked_entity = nullptr;
    ENTITY* edge_point_entity = nullptr;
    SPAposition edge_point{0.0, 0.0, 0.0};

private:
    ScopedNeighbour<services::ApplicationAccessors> installed_;
};

}  // namespace dimensions_test

/*
 * Finds the model-space point on an edge that a mouse event means. pick_edge_point runs a new pick
 * through the tool manager's single pick, then either takes an ellipse's centre or projects a
 * straight edge's three candidate points into the view and lets choose_edge_point compare their
 * distances from the cursor. The position is written only on paths that return an entity.
 */
#include "tools/edge_point_pick.h"

#include <cmath>

#include "model/framework/model_options.h"
#include "model/neighbours/tool_manager_interface.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/application_globals.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/math/spa_convert.h"
#include "platform/vm/view/view_interface.h"
#include "tools/single_pick.h"

namespace {

constexpr int edge_pick_aperture = 10;

double screen_distance(const vm_view_point& a, const vm_view_point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

EdgePoint choose_edge_point(double to_start, double to_end, double to_middle)
{
    // Strict comparisons make the start lose every tie: distances 5 to the start, 9 to the end and
    // 5 to the middle give the middle, while 4, 4 and 6 give the end.
    if (to_start < to_end && to_start < to_middle)
        return EdgePoint::start;
    return to_middle <= to_end ? EdgePoint::middle : EdgePoint::end;
}

unsigned edge_point_pick_filter(int pick_mode) { return pick_mode == 2 ? 21u : 32773u; }

ENTITY* pick_edge_point(IVMInputPosition* event, SPAposition& position, int pick_mode)
{
    IQVLToolManager* manager = services::get_active_tool_manager();
    vm_qvl_single_pick* pick = manager != nullptr ? manager->get_SinglePick() : nullptr;
    if (pick == nullptr || event == nullptr)
        return nullptr;
    pick->Reset();
    const ToolPoint at{event->get_X(), event->get_Y()};
    pick->Pick(at, edge_point_pick_filter(pick_mode), edge_pick_aperture);
    ENTITY* picked = pick->get_PickedEntity();
    // The filter can let faces through, so the type is checked; the geometry must exist because
    // the ellipse test and the centre read it.
    if (picked == nullptr || !is_EDGE(picked) || static_cast<EDGE*>(picked)->geometry() == nullptr)
        return nullptr;
    auto* edge = static_cast<EDGE*>(picked);
    const SPAtransf T = get_owner_body_transf(edge);
    if (is_ELLIPSE(edge->geometry())) {
        // The centre is in the body's own space and needs T; the vertex positions below are
        // already in model space.
        position = static_cast<const ELLIPSE*>(edge->geometry())->centre() * T;
        return edge;
    }
    const EdgeToleranceOptions tolerances = current_edge_tolerance_options();
    if (!is_edge_straight(edge, tolerances.spline_curve_tolerance, true))
        return nullptr;
    // Only the on-screen comparison needs a view, so an elliptic edge is accepted without one.
    InterfacePtr<IVMView> view = event->get_View();
    if (view == nullptr)
        return nullptr;
    const SPAposition S = get_vertex_model_position(edge->start());
    const SPAposition E = get_vertex_model_position(edge->end());
    // Halving the chord gives a point on the edge only because the straightness test has passed.
    const SPAposition M = S + 0.5 * (E - S);
    // The model point under the cursor shows at the cursor's own pixel; the
    // pick ray's origin would not do, as a perspective ray starts at the eye.
    const vm_view_point cursor{static_cast<double>(at.x), static_cast<double>(at.y), 0.0};
    const double to_start = screen_distance(view->project_to_view(vm_from_spa(S)), cursor);
    const double to_end = screen_distance(view->project_to_view(vm_from_spa(E)), cursor);
    const double to_middle = screen_distance(view->project_to_view(vm_from_spa(M)), cursor);
    switch (choose_edge_point(to_start, to_end, to_middle)) {
    case EdgePoint::start:
        position = S;
        return edge->start();
    case EdgePoint::middle:
        position = M;
        return edge;
    case EdgePoint::end:
        break;
    }
    position = E;
    return edge->end();
}

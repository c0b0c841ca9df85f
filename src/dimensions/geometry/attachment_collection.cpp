/*
 * Turns the edges of an entity into candidate points and their kinds, held in two lists that grow
 * together. An edge is sorted in its own coordinates, first as closed or open, then as straight,
 * elliptical or other, and the sink applies the body's transform as it stores a point. The order
 * of adding matters: the choice of attachment points knows a straight edge by its start, middle
 * and end in a row.
 */
#include "dimensions/geometry/attachment_points.h"

#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"

#include <cmath>

namespace dimensions {

namespace {

struct CurveKinds {
    std::string_view centre;
    std::string_view start;
    std::string_view end;
};

CurveKinds ellipse_kinds(bool circular, bool closed)
{
    using namespace attachment_kind;
    if (circular)
        return {closed ? center_on_circle : center_on_arc, start_on_arc, end_on_arc};
    return {closed ? center_on_ellipse : center_on_elliptical_arc, start_on_elliptical_arc, end_on_elliptical_arc};
}

// Holds references to the caller's lists and to the transform, which must all outlive it. Adding
// through it keeps both lists at one length, which the choice demands.
struct CandidateSink {
    std::vector<SPAposition>& positions;
    std::vector<std::string>& kinds;
    const SPAtransf& transform;

    void add(const SPAposition& p, std::string_view kind)
    {
        positions.push_back(p * transform);
        kinds.emplace_back(kind);
    }
};

void collect_edge(EDGE* edge, double straight_tolerance, CandidateSink& sink)
{
    const SPAposition S = edge->start_pos();
    const SPAposition E = edge->end_pos();
    const bool closed = is_equal(S, E);
    const ELLIPSE* ellipse = is_ELLIPSE(edge->geometry()) ? static_cast<const ELLIPSE*>(edge->geometry()) : nullptr;
    const CurveKinds kinds =
        ellipse_kinds(ellipse != nullptr && std::fabs(ellipse->radius_ratio() - 1.0) < SPAresabs, closed);
    // Stored before the test for a closed edge, because the centre is all that a full circle or
    // ellipse gives; a closed spline gives nothing.
    if (ellipse != nullptr)
        sink.add(ellipse->centre(), kinds.centre);
    if (closed)
        return;
    // Spline edges that lie on a line count as lines, as the unfold takes them.
    const bool check_splines =
        COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder().m_blnCheckIsSplineCurveALine : true;
    if (is_edge_straight(edge, straight_tolerance, check_splines)) {
        sink.add(S, attachment_kind::start_on_line);
        sink.add(S + (E - S) / 2.0, attachment_kind::mid_on_line);
        sink.add(E, attachment_kind::end_on_line);
    } else if (ellipse != nullptr) {
        sink.add(S, kinds.start);
        sink.add(E, kinds.end);
    } else {
        sink.add(S, attachment_kind::start_on_spline);
        sink.add(E, attachment_kind::end_on_spline);
    }
}

}  // namespace

void collect_attachment_points(ENTITY* entity, std::vector<SPAposition>& positions, std::vector<std::string>& kinds,
                               double straight_tolerance)
{
    if (entity == nullptr)
        return;
    ENTITY_LIST edges;
    // A failed query is treated like an entity without edges: the lists stay as they were.
    if (!api_get_edges(entity, edges).ok())
        return;
    const SPAtransf transform = get_owner_body_transf(entity);
    CandidateSink sink{positions, kinds, transform};
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        // An edge without a curve has nothing to sort by and is passed over.
        if (edge->geometry() != nullptr)
            collect_edge(edge, straight_tolerance, sink);
    }
}

void collect_attachment_points(ENTITY* entity, std::vector<SPAposition>& positions, std::vector<std::string>& kinds)
{
    // Supplies the tolerance while there are no general options to ask; it is built once, on the
    // first call.
    static const COptionsUnfolder defaults;
    const COptionsUnfolder& unfolder = COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder() : defaults;
    collect_attachment_points(entity, positions, kinds, unfolder.GetSplineCurveTol());
}

}  // namespace dimensions

// The built-in flat-pattern source: the part's united flat body read through
// the kernel.

#include "export/contours_geo/export_contour.h"
#include "export/contours_geo/writer/flat_pattern_source.h"
#include "export/contours_geo/writer/geo_export_settings.h"
#include "export/contours_geo/writer/geo_flat_pattern.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "export/contours/face_contours.h"
#include "export/contours/part_measures.h"
#include "unfold/faces/face_queries.h"

#include <cmath>
#include <memory>
#include <string>

namespace export_geo {

namespace {

// Deletes the body (and the edges) it holds when the reading ends.
struct Discard {
    // May hold null pointers, which the destructor skips. Whatever is added here must not be
    // deleted elsewhere.
    std::vector<ENTITY*> entities;
    ~Discard()
    {
        for (ENTITY* e : entities)
            if (e != nullptr)
                api_delent(e);
    }
};

// One converted edge: a line, an arc or a full circle in the XY plane.
GeoEdge edge_of(EDGE* edge)
{
    GeoEdge e;
    e.start = edge->start_pos();
    e.end = edge->end_pos();
    e.middle = edge->mid_pos();
    CURVE* curve = edge->geometry();
    if (is_STRAIGHT(curve)) {
        e.kind = GeoEdgeKind::line;
        // A line has no centre; the middle gives the field a defined position.
        e.centre = e.middle;
        return e;
    }
    // The type test comes first because the cast is valid only for an ellipse. A curve with radii
    // 10 and 9 has ratio 0.9 and becomes other; only a ratio within 1e-8 of 1 passes as a circle.
    if (!is_ELLIPSE(curve) || std::fabs(static_cast<ELLIPSE*>(curve)->radius_ratio() - 1.0) > 1e-8) {
        e.kind = GeoEdgeKind::other;
        return e;
    }
    const auto* circle = static_cast<ELLIPSE*>(curve);
    e.centre = circle->centre();
    e.radius_vector = circle->major_axis();
    // A reversed edge runs against its curve, so the normal has to be turned to describe the
    // edge's own direction. A circle with normal z 1 on a reversed edge gives -1 and is clockwise.
    double normal_z = circle->normal().z();
    if (edge->sense() == REVERSED)
        normal_z = -normal_z;
    e.clockwise = normal_z < 0.0 && std::fabs(normal_z + 1.0) < 1e-8;
    // Ends that coincide mean the edge goes all the way round.
    e.kind = is_equal(e.start, e.end) ? GeoEdgeKind::circle : GeoEdgeKind::arc;
    return e;
}

}  // namespace

bool FlatPatternSource::read_flat_pattern(const smpart& part, const GeoExportSettings& settings,
                                          GeoFlatPattern& pattern, std::string& why)
{
    // Clears what an earlier call left. On failure the pattern may be partly filled, so it is to
    // be used only when true is returned.
    pattern = GeoFlatPattern{};
    ENTITY_LIST one_part;
    one_part.add(const_cast<smpart*>(&part));
    SPAposition low;
    SPAposition high;
    double area = 0.0;
    double thickness = 0.0;
    // The box, area and thickness returned here are not used further; the face is measured on its
    // own body below.
    const ENTITY_LIST bodies = compute_parts_box_area(one_part, low, high, area, thickness, settings.m_blnDrawBendWaist,
                                                      settings.m_dblDrawBendWaistReduction);
    // Takes over the bodies before the first check, so that every return from here on deletes
    // them.
    Discard discard;
    for (ENTITY* b : bodies)
        discard.entities.push_back(b);
    if (bodies.count() == 0 || bodies[0] == nullptr) {
        why = "it has no flat body";
        return false;
    }
    auto* body = static_cast<BODY*>(bodies[0]);
    ENTITY_LIST faces;
    // The part's united flat body comes with its plates and bend zones
    // merged into one face per piece already; more than one face is a
    // pattern in pieces, which a machine cannot take as one part.
    (void)api_get_faces(body, faces);
    // The outcome of api_get_faces is dropped, so a call that leaves the list empty is reported
    // here.
    if (faces.iteration_count() == 0) {
        why = "it has no flat face";
        return false;
    }
    if (faces.iteration_count() > 1) {
        why = "it is in " + std::to_string(faces.iteration_count()) +
              " pieces, which a machine cannot take as one part";
        return false;
    }
    auto* face = static_cast<FACE*>(faces[0]);
    // The later steps treat the edges as curves in one plane, so a curved face is refused before
    // any loop is read.
    if (!is_PLANE(face->geometry())) {
        why = "its flat face is not planar";
        return false;
    }
    const SPAtransf T = get_owner_transform(body);
    if (!get_body_box_area(body, pattern.face.box_low, pattern.face.box_high, pattern.face.centroid,
                           pattern.face.area)) {
        why = "its flat face cannot be measured";
        return false;
    }
    std::vector<ENTITY_LIST> loops;
    collect_face_contours(face, loops);
    // Index 0 is taken as the outer loop here and by the writer, so collect_face_contours has to
    // deliver it first.
    for (std::size_t i = 0; i < loops.size(); ++i) {
        GeoLoop loop;
        const ENTITY_LIST converted = BuildExportContour(
            loops[i], T, settings.m_intNbSegmentsForEllipse, settings.m_intSplineConverteringType,
            settings.m_intNbPointsForSplines, settings.m_dblSplineTolerance, settings.m_dblMaxRadiusForArcs);
        for (ENTITY* e : converted) {
            // Handed over at once, so that the converted edges are deleted even if a later loop
            // fails. edge_of copies plain values, so the pattern's edges keep no pointer to them.
            discard.entities.push_back(e);
            loop.edges.push_back(edge_of(static_cast<EDGE*>(e)));
        }
        // Measures the loop's own edges, not the converted ones, so replacing a spline or ellipse
        // by segments does not alter the area.
        if (!get_contour_box_area(loops[i], loop.region.box_low, loop.region.box_high, loop.region.centroid,
                                  loop.region.area)) {
            why = i == 0 ? "its outer contour cannot be measured" : "one of its inner contours cannot be measured";
            return false;
        }
        // The outer loop is never classified: a round or rectangular part is still written as a
        // contour. An inner loop that Classify does not recognise keeps an empty shape and is
        // written as a contour as well.
        if (i > 0) {
            GeLoopShape shape;
            // Classify gets a copy, so the list in loops stays as collected.
            ENTITY_LIST edges = loops[i];
            if (shape.Classify(edges, SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0)))
                loop.shape = shape;
        }
        pattern.loops.push_back(std::move(loop));
    }
    if (pattern.loops.empty()) {
        why = "its flat face has no contour";
        return false;
    }
    return true;
}

}  // namespace export_geo

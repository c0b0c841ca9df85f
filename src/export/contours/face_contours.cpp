/*
 * Breaks a face into edge lists and measures faces, bodies and contours by way of temporary
 * bodies. Loops are ranked by the length of a wire built from their edges, while a contour's area
 * comes from a planar sheet that is measured like any other body. Each temporary body is deleted
 * once its numbers have been read, so results are plain values or the face's own edges.
 */
#include "export/contours/face_contours.h"

#include "platform/kernel/geometry/curve.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "export/contours/sheet_bodies.h"
#include "unfold/faces/face_queries.h"

namespace {

constexpr double area_accuracy = 0.001;

// A straight edge that starts where it ends has no extent to contribute.
bool is_degenerate_straight(const EDGE* edge)
{
    return is_equal(edge->start_pos(), edge->end_pos()) && edge->geometry() != nullptr && is_STRAIGHT(edge->geometry());
}

// Walks the coedge ring from the loop's start until it comes round again. A ring that ends in null
// gives the edges met so far.
ENTITY_LIST loop_edges(const LOOP* loop)
{
    ENTITY_LIST edges;
    const COEDGE* start = loop->start();
    const COEDGE* c = start;
    // Bounded by the ring's own length: a broken ring cannot loop forever.
    for (int guard = 0; c != nullptr && guard < 1000000; ++guard) {
        if (c->edge() != nullptr && !is_degenerate_straight(c->edge()))
            edges.add(c->edge());
        c = c->next();
        if (c == start)
            break;
    }
    return edges;
}

// The length of the loop's wire; false when the wire cannot be made or
// measured.
bool wire_length(const ENTITY_LIST& edges, double& length)
{
    BODY* wire = make_wire_from_edge_copies(edges);
    if (wire == nullptr)
        return false;
    // The result is saved first because the wire must be deleted whether or not it could be
    // measured.
    const bool measured = api_wire_len(wire, length).ok();
    api_delent(wire);
    return measured;
}

}  // namespace

void collect_face_contours(FACE* face, std::vector<ENTITY_LIST>& loops)
{
    loops.clear();
    if (face == nullptr)
        return;
    std::vector<ENTITY_LIST> retained;
    std::size_t longest = 0;
    double longest_length = 0.0;
    for (const LOOP* loop = face->loop(); loop != nullptr; loop = loop->next()) {
        ENTITY_LIST edges = loop_edges(loop);
        double length = 0.0;
        // Skipped loops never enter retained, so longest indexes that list and not the face's
        // loops.
        if (edges.iteration_count() == 0 || !wire_length(edges, length))
            continue;
        // The strict comparison lets the earlier of two equally long loops win. Lengths 12, 40 and
        // 12 set longest to 1, and the output order becomes 40, 12, 12.
        if (length > longest_length) {
            longest_length = length;
            longest = retained.size();
        }
        retained.push_back(edges);
    }
    if (retained.empty())
        return;
    loops.push_back(retained[longest]);
    for (std::size_t i = 0; i < retained.size(); ++i)
        if (i != longest)
            loops.push_back(retained[i]);
}

bool get_edges_box(const ENTITY_LIST& edges, SPAposition& low, SPAposition& high)
{
    BODY* wire = make_wire_from_edge_copies(edges);
    if (wire == nullptr)
        return false;
    const SPAtransf t = get_owner_transform(wire);
    // The box must be read before the wire is deleted.
    const SPAbox box = get_body_box(wire, &t);
    api_delent(wire);
    low = box.low();
    high = box.high();
    return true;
}

bool get_planar_face_properties(FACE* face, SPAposition& centroid, double& area)
{
    if (face == nullptr)
        return false;
    // Results go into locals first, so the caller's area and centroid stay untouched on failure.
    double measured = 0.0;
    SPAposition c;
    SPAunit_vector normal;
    // The kernel's answer is checked: a face it cannot measure has no area.
    if (!api_planar_face_pr(face, measured, c, normal, area_accuracy).ok())
        return false;
    area = measured;
    // The kernel's centroid is in the body's own coordinates; the owner transform carries it to
    // model space.
    centroid = c * get_owner_transform(face);
    return true;
}

bool get_body_box_area(BODY* body, SPAposition& low, SPAposition& high, SPAposition& centroid, double& area)
{
    if (body == nullptr)
        return false;
    // From here a failure still leaves area at zero and the box filled in, so callers must rely on
    // the return value.
    area = 0.0;
    const SPAtransf t = get_owner_transform(body);
    const SPAbox box = get_body_box(body, &t);
    low = box.low();
    high = box.high();
    ENTITY_LIST faces;
    if (!api_get_faces(body, faces).ok() || faces.iteration_count() == 0)
        return false;
    return get_planar_face_properties(static_cast<FACE*>(faces.first()), centroid, area);
}

bool get_contour_box_area(const ENTITY_LIST& edges, SPAposition& low, SPAposition& high, SPAposition& centroid,
                          double& area)
{
    BODY* sheet = nullptr;
    if (!make_planar_sheet_from_edges(edges, sheet))
        return false;
    const bool measured = get_body_box_area(sheet, low, high, centroid, area);
    api_delent(sheet);
    return measured;
}

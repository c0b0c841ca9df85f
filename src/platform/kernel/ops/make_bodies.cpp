/*
 * Builds solid, wire and sheet bodies from corner lists, centres and radii, free edges or existing
 * faces. Each public function does its work in a lambda run by api_run and reports unusable input
 * through bad_argument. Blocks and polyhedra share one routine, cylinders, cones and frusta
 * another, and both hand their faces to make_body_from_faces. A wire body is a chain of coedges,
 * and covering it moves closed chains into face loops. Corner order or wire direction decides
 * which way a face looks.
 */
#include "platform/kernel/ops/make_bodies.h"

#include "platform/kernel/ops/bad_argument.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/plane.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/geometry/sphere.h"
#include "platform/kernel/geometry/torus.h"
#include "platform/kernel/ops/face_copy.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/surface_entity.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace {

// Newell's normal of a closed polygon (its length is twice the area).
SPAvector newell_normal(const std::vector<SPAposition>& pts)
{
    SPAvector n;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const SPAposition& a = pts[i];
        const SPAposition& b = pts[(i + 1) % pts.size()];
        // For the square (0,0,0), (1,0,0), (1,1,0), (0,1,0) only the third side counts, adding (1
        // - 0) * (1 + 1) = 2 to z. Counter-clockwise order so gives (0, 0, 2), and the opposite
        // order would give (0, 0, -2).
        n += SPAvector((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                       (a.x() - b.x()) * (a.y() + b.y()));
    }
    return n;
}

// A loop of coedges linked in a ring.
LOOP* make_loop(const std::vector<std::pair<EDGE*, REVBIT>>& uses)
{
    // uses must not be empty, because the ring is closed through the last coedge made. A single
    // use becomes its own next and previous.
    COEDGE* first = nullptr;
    COEDGE* prev = nullptr;
    for (const auto& [edge, sense] : uses) {
        COEDGE* c = new COEDGE(edge, sense, prev, nullptr);
        if (first == nullptr)
            first = c;
        prev = c;
    }
    prev->set_next(first);
    first->set_previous(prev);
    return new LOOP(first, nullptr);
}

// Vertices and edges are shared by corner index, not by position, so equal points under different
// indices stay separate. Indices are checked before the first entity is made.
BODY* polyhedron(const std::vector<SPAposition>& corners, const std::vector<std::vector<int>>& faces)
{
    const int n = static_cast<int>(corners.size());
    for (const auto& f : faces) {
        if (f.size() < 3)
            bad_argument("a face needs at least three corners");
        for (int i : f)
            if (i < 0 || i >= n)
                bad_argument("corner index " + std::to_string(i) + " out of range");
    }
    std::vector<VERTEX*> vertices(corners.size(), nullptr);
    auto vertex = [&](int i) {
        if (vertices[static_cast<std::size_t>(i)] == nullptr)
            vertices[static_cast<std::size_t>(i)] = make_vertex(corners[static_cast<std::size_t>(i)]);
        return vertices[static_cast<std::size_t>(i)];
    };
    std::map<std::pair<int, int>, EDGE*> edges;
    std::vector<FACE*> made;
    for (const auto& f : faces) {
        std::vector<SPAposition> pts;
        for (int i : f)
            pts.push_back(corners[static_cast<std::size_t>(i)]);
        const SPAvector normal = newell_normal(pts);
        if (normal.len() < SPAresabs)
            bad_argument("a face of the polyhedron has no area");
        std::vector<std::pair<EDGE*, REVBIT>> uses;
        for (std::size_t k = 0; k < f.size(); ++k) {
            const int a = f[k];
            const int b = f[(k + 1) % f.size()];
            const SPAvector d = corners[static_cast<std::size_t>(b)] - corners[static_cast<std::size_t>(a)];
            if (d.len() < SPAresabs)
                bad_argument("a side of the polyhedron has zero length");
            // The smaller index goes first, so a side is found whichever way a face runs along it:
            // 3 to 0 and 0 to 3 both look up (0, 3). std::minmax returns references, so a and b
            // must stay named variables.
            auto key = std::minmax(a, b);
            auto it = edges.find(key);
            if (it == edges.end()) {
                STRAIGHT* line = new STRAIGHT(corners[static_cast<std::size_t>(a)], normalise(d));
                EDGE* e = new EDGE(vertex(a), vertex(b), line, FORWARD);
                it = edges.emplace(key, e).first;
            }
            // An edge runs the way of the face that met it first. In a block the bottom face makes
            // the edge 1 to 0; the side face {0, 1, 5, 4} then walks 0 to 1, finds vertex 1 at the
            // start and takes it REVERSED.
            uses.emplace_back(it->second,
                              it->second->start() == vertices[static_cast<std::size_t>(a)] ? FORWARD : REVERSED);
        }
        const SPAposition root = pts.front();
        PLANE* surf = new PLANE(plane(root, normalise(normal), normalise(pts[1] - pts[0])));
        made.push_back(new FACE(make_loop(uses), nullptr, surf, FORWARD));
    }
    return make_body_from_faces(made);
}

BODY* cylinder_cone(const SPAposition& pt1, const SPAposition& pt2, double major, double minor, double top,
                    const SPAposition* xpt)
{
    const SPAvector axis = pt2 - pt1;
    const double h = axis.len();
    if (h < SPAresabs)
        bad_argument("the cylinder or cone needs distinct base and top centres");
    // The negated comparisons reject NaN too, since every comparison with NaN is false. The sum is
    // finite only if all three radii are.
    if (!(major > SPAresabs) || !(minor > SPAresabs) || !(top >= 0.0) || !std::isfinite(major + minor + top))
        bad_argument("the cylinder or cone needs positive base radii and a top radius of at least 0");
    const SPAunit_vector z = normalise(axis);
    SPAunit_vector x = perpendicular_direction(z);
    if (xpt != nullptr) {
        const SPAvector d = *xpt - pt1;
        // Only the part of xpt - pt1 across the axis counts. For a point on the axis nothing is
        // left to normalise, and the default direction stays.
        const SPAvector in_plane = d - (d % z) * z;
        if (in_plane.len() > SPAresabs)
            x = normalise(in_plane);
    }
    const double ratio = minor / major;
    const ellipse base(pt1, z, major * x, ratio);
    // The slope becomes the sine and cosine of the side's angle to the axis. For major 5, top 2
    // and height 4 the slope is -0.75 and len 1.25, giving -0.6 and 0.8; a cylinder gives 0 and 1.
    const double slope = (top - major) / h;  // radius change per unit height
    const double len = std::sqrt(1.0 + slope * slope);
    CONE* side = new CONE(cone(base, slope / len, 1.0 / len));

    EDGE* bottom = make_edge_on_curve(base, 0.0, 2 * std::numbers::pi);
    EDGE* upper = nullptr;
    // A top radius within SPAresabs counts as an apex: no top edge, a single side loop and no top
    // face.
    if (top > SPAresabs)
        upper = make_edge_on_curve(ellipse(pt2, z, top * x, ratio), 0.0, 2 * std::numbers::pi);

    // The side lies left of the base circle run counter-clockwise about
    // the axis, and left of the top circle run the other way.
    LOOP* side_loops = make_loop({{bottom, FORWARD}});
    if (upper != nullptr)
        side_loops->set_next(make_loop({{upper, REVERSED}}));
    std::vector<FACE*> faces;
    faces.push_back(new FACE(side_loops, nullptr, side, FORWARD));
    // The base plane faces out of the body along -z, so it uses the bottom edge against the
    // direction in which the side uses it.
    faces.push_back(
        new FACE(make_loop({{bottom, REVERSED}}), nullptr, new PLANE(plane(pt1, normalise(-z), x)), FORWARD));
    if (upper != nullptr)
        faces.push_back(new FACE(make_loop({{upper, FORWARD}}), nullptr, new PLANE(plane(pt2, z, x)), FORWARD));
    return make_body_from_faces(faces);
}

}  // namespace

outcome api_make_polyhedron(const std::vector<SPAposition>& corners, const std::vector<std::vector<int>>& faces,
                            BODY*& body)
{
    return api_run([&] {
        if (faces.empty())
            bad_argument("a polyhedron needs faces");
        body = polyhedron(corners, faces);
    });
}

outcome api_solid_block(const SPAposition& pt1, const SPAposition& pt2, BODY*& block)
{
    return api_run([&] {
        // Sorting each coordinate lets the two points be any opposite corners; the corner table
        // below needs this order for its faces to look outwards.
        const double x0 = std::min(pt1.x(), pt2.x()), x1 = std::max(pt1.x(), pt2.x());
        const double y0 = std::min(pt1.y(), pt2.y()), y1 = std::max(pt1.y(), pt2.y());
        const double z0 = std::min(pt1.z(), pt2.z()), z1 = std::max(pt1.z(), pt2.z());
        if (x1 - x0 < SPAresabs || y1 - y0 < SPAresabs || z1 - z0 < SPAresabs)
            bad_argument("a block needs extent in x, y and z");
        const std::vector<SPAposition> c = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                                            {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
        // Bottom, top, then the sides y0, x1, y1, x0.
        const std::vector<std::vector<int>> f = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                 {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        block = polyhedron(c, f);
    });
}

outcome api_solid_cylinder_cone(const SPAposition& pt1, const SPAposition& pt2, double major_radius,
                                double minor_radius, double top_radius, const SPAposition* xpt, BODY*& body)
{
    return api_run([&] { body = cylinder_cone(pt1, pt2, major_radius, minor_radius, top_radius, xpt); });
}

outcome api_make_frustum(double height, double radius1, double radius2, double top, BODY*& frustum)
{
    return api_run([&] {
        // From the base centre the offset to this point is (1, 0, height / 2). cylinder_cone drops
        // the part along the axis, which leaves the x direction for radius1.
        const SPAposition xpt(1, 0, 0);
        frustum = cylinder_cone(SPAposition(0, 0, -height / 2), SPAposition(0, 0, height / 2), radius1, radius2,
                                radius2 > 0.0 ? top : 0.0, &xpt);
    });
}

outcome api_solid_sphere(const SPAposition& centre, double radius, BODY*& sphere_body)
{
    return api_run([&] {
        if (!(radius > SPAresabs) || !std::isfinite(radius))
            bad_argument("a sphere needs a positive radius");
        FACE* f = new FACE(nullptr, nullptr, new SPHERE(centre, radius), FORWARD);
        sphere_body = make_body_from_faces({f});
    });
}

// The given edges themselves go into the body, not copies. Senses are settled before vertices are
// merged, because a sense decides which end of an edge is its head and which its tail. No edge is
// changed until the whole chain has been found to meet.
outcome api_make_ewire(int num_edges, EDGE* edges[], BODY*& body)
{
    return api_run([&] {
        if (num_edges < 1 || edges == nullptr)
            bad_argument("a wire needs at least one edge");
        for (int i = 0; i < num_edges; ++i) {
            if (edges[i] == nullptr)
                bad_argument("edge " + std::to_string(i) + " is missing");
            if (edges[i]->coedge() != nullptr)
                bad_argument("edge " + std::to_string(i) + " is already used");
            for (int j = 0; j < i; ++j)
                if (edges[j] == edges[i])
                    bad_argument("edge " + std::to_string(i) + " is given twice");
        }
        // Senses: each edge runs on from where the previous one ends.
        std::vector<REVBIT> senses(static_cast<std::size_t>(num_edges), FORWARD);
        // Edge 0 has no predecessor, so edge 1 decides its sense. If edge 0 runs A to B and edge 1
        // runs A to C, edge 0 is walked B to A. When both its ends meet edge 1, it stays FORWARD.
        if (num_edges > 1) {
            const EDGE* e0 = edges[0];
            const EDGE* e1 = edges[1];
            const bool end_meets = is_equal(e0->end_pos(), e1->start_pos()) || is_equal(e0->end_pos(), e1->end_pos());
            const bool start_meets =
                is_equal(e0->start_pos(), e1->start_pos()) || is_equal(e0->start_pos(), e1->end_pos());
            if (!end_meets && start_meets)
                senses[0] = REVERSED;
        }
        auto tail = [&](int i) {
            return senses[static_cast<std::size_t>(i)] == FORWARD ? edges[i]->end_pos() : edges[i]->start_pos();
        };
        for (int i = 1; i < num_edges; ++i) {
            const SPAposition at = tail(i - 1);
            if (is_equal(edges[i]->start_pos(), at))
                senses[static_cast<std::size_t>(i)] = FORWARD;
            else if (is_equal(edges[i]->end_pos(), at))
                senses[static_cast<std::size_t>(i)] = REVERSED;
            else
                bad_argument("edges " + std::to_string(i - 1) + " and " + std::to_string(i) + " do not meet");
        }
        auto head_vertex = [&](int i) {
            return senses[static_cast<std::size_t>(i)] == FORWARD ? edges[i]->start() : edges[i]->end();
        };
        auto tail_vertex = [&](int i) {
            return senses[static_cast<std::size_t>(i)] == FORWARD ? edges[i]->end() : edges[i]->start();
        };
        // Where two edges meet they share one vertex.
        auto merge = [&](int i, VERTEX* keep) {
            VERTEX* old = head_vertex(i);
            if (old == keep || keep == nullptr)
                return;
            if (senses[static_cast<std::size_t>(i)] == FORWARD)
                edges[i]->set_start(keep);
            else
                edges[i]->set_end(keep);
            // The old vertex is removed only once no edge uses it, so one that still serves
            // another edge survives the merge.
            keep->add_edge(edges[i]);
            if (old != nullptr) {
                old->delete_edge(edges[i]);
                if (old->count_edges() == 0)
                    old->lose();
            }
        };
        for (int i = 1; i < num_edges; ++i)
            merge(i, tail_vertex(i - 1));
        const bool closed =
            is_equal(tail(num_edges - 1), senses[0] == FORWARD ? edges[0]->start_pos() : edges[0]->end_pos());
        // The first edge's head becomes the last edge's tail vertex. A single closed edge has no
        // second edge to join and is left alone.
        if (closed && num_edges > 1)
            merge(0, tail_vertex(num_edges - 1));

        COEDGE* first = nullptr;
        COEDGE* prev = nullptr;
        for (int i = 0; i < num_edges; ++i) {
            COEDGE* c = new COEDGE(edges[i], senses[static_cast<std::size_t>(i)], prev, nullptr);
            if (first == nullptr)
                first = c;
            prev = c;
        }
        if (closed) {
            prev->set_next(first);
            first->set_previous(prev);
        } else {
            // The free ends of an open wire point at themselves.
            prev->set_next(prev);
            first->set_previous(first);
        }
        WIRE* wire = new WIRE(first, nullptr);
        body = new BODY;
        body->set_wire(wire);
        wire->set_owner(body);
    });
}

namespace {

// Points along a closed wire, for its plane and orientation.
std::vector<SPAposition> sample_ring(COEDGE* first)
{
    std::vector<SPAposition> pts;
    for_each_in_ring(first, [&](COEDGE* c) {
        EDGE* e = c->edge();
        // Each edge gives its starting point but not its end, which the next edge supplies. A
        // straight side needs one point; a circle in one edge gives 32.
        const int steps = is_STRAIGHT(e->geometry()) ? 1 : 32;
        const SPAinterval r = e->param_range();
        for (int k = 0; k < steps; ++k) {
            const double f = static_cast<double>(k) / steps;
            // A reversed coedge is walked from the far end of the range: at k = 8 of 32, f is 0.25
            // and the parameter lies at 0.75.
            const double t = c->sense() == FORWARD ? r.interpolate(f) : r.interpolate(1.0 - f);
            pts.push_back(e->eval_position(t));
        }
    });
    return pts;
}

bool is_closed_ring(COEDGE* first)
{
    // The last coedge visited decides. In a chain of several edges left open by api_make_ewire
    // that one points at itself, not at first, so the answer is false.
    bool closed = false;
    for_each_in_ring(first, [&](COEDGE* c) { closed = c->next() == first; });
    return closed;
}

}  // namespace

// Works in two passes: the first checks each wire and prepares its surface and sense, the second
// rebuilds the body. A bad wire late in the ring is thus found before an earlier one loses its
// coedges.
outcome api_cover_wires(BODY* body, const surface* surf, ENTITY_LIST& new_faces)
{
    return api_run([&] {
        if (!is_BODY(body) || body->wire() == nullptr)
            bad_argument("only a body with wires can be covered");
        struct cover {
            WIRE* wire;
            std::unique_ptr<surface> surf;
            REVBIT sense;
        };
        std::vector<cover> covers;
        for_each_in_ring(body->wire(), [&](WIRE* w) {
            if (w->coedge() == nullptr || !is_closed_ring(w->coedge()))
                bad_argument("the wire is not closed and cannot be covered");
            const std::vector<SPAposition> pts = sample_ring(w->coedge());
            const SPAvector n = newell_normal(pts);
            if (n.len() < SPAresabs)
                bad_argument("the wire encloses no area");
            const SPAunit_vector normal = normalise(n);
            std::unique_ptr<surface> s;
            if (surf != nullptr) {
                s.reset(surf->make_copy());
            } else {
                // The tolerance grows with the distance from the first point: a sample 100 units
                // away may be off the plane by 1e-4 plus SPAresabs.
                for (const SPAposition& p : pts)
                    if (std::fabs((p - pts.front()) % normal) >
                        1e-6 * std::max(1.0, (p - pts.front()).len()) + SPAresabs)
                        bad_argument("the wire is not planar and no surface was given");
                s = std::make_unique<plane>(pts.front(), normal);
            }
            // The face lies left of its boundary: its normal follows the
            // wire's turning direction.
            const SPAposition mid = pts[pts.size() / 2];
            // The surface normal at a boundary sample is compared with the wire's normal. A wire
            // running clockwise seen from +z, on a given plane with normal +z, yields -1 and so a
            // REVERSED face. This must come before s is moved away.
            const SPAunit_vector sn = s->eval_normal(s->param(mid));
            covers.push_back({w, std::move(s), (sn % normal) < 0.0 ? REVERSED : FORWARD});
        });
        std::vector<FACE*> faces;
        for (cover& c : covers) {
            COEDGE* first = c.wire->coedge();
            // The coedge ring passes from the wire to the loop. The wire has to let go of it here,
            // because it is lost further down.
            c.wire->set_coedge(nullptr);
            LOOP* loop = new LOOP(first, nullptr);
            SURFACE* geometry = nullptr;
            // The type tag picks the class for an unchecked cast. Whatever is not among the four
            // named kinds is taken as a spline.
            switch (c.surf->type()) {
            case plane_type:
                geometry = new PLANE(static_cast<const plane&>(*c.surf));
                break;
            case cone_type:
                geometry = new CONE(static_cast<const cone&>(*c.surf));
                break;
            case sphere_type:
                geometry = new SPHERE(static_cast<const sphere&>(*c.surf));
                break;
            case torus_type:
                geometry = new TORUS(static_cast<const torus&>(*c.surf));
                break;
            default:
                geometry = new SPLINE(static_cast<const spline&>(*c.surf));
                break;
            }
            FACE* f = new FACE(loop, nullptr, geometry, c.sense);
            f->set_sides(DOUBLE_SIDED, BOTH_OUTSIDE);
            faces.push_back(f);
            new_faces.add(f);
        }
        std::vector<WIRE*> wires;
        // The wires are gathered first, since losing one during the walk would disturb the links
        // being followed.
        for_each_in_ring(body->wire(), [&](WIRE* w) { wires.push_back(w); });
        body->set_wire(nullptr);
        for (WIRE* w : wires)
            w->lose();
        for (std::size_t i = 0; i + 1 < faces.size(); ++i)
            faces[i]->set_next(faces[i + 1]);
        SHELL* shell = new SHELL(faces.front(), nullptr, nullptr);
        LUMP* lump = new LUMP(shell, body->lump());
        body->set_lump(lump);
        lump->set_body(body);
    });
}

outcome api_body_to_2d(BODY* body)
{
    return api_run([&] {
        if (!is_BODY(body))
            bad_argument("no body");
        for_each_in_ring(body->lump(), [&](LUMP* l) {
            for_each_in_ring(l->shell(), [&](SHELL* s) {
                for_each_in_ring(s->face(), [&](FACE* f) { f->set_sides(DOUBLE_SIDED, BOTH_OUTSIDE); });
            });
        });
    });
}

outcome api_mk_by_faces(BODY* /*body*/, int num_faces, FACE* faces[], BODY*& new_body)
{
    return api_run([&] {
        if (num_faces < 1 || faces == nullptr)
            bad_argument("no faces given");
        std::vector<FACE*> list;
        for (int i = 0; i < num_faces; ++i) {
            if (!is_FACE(faces[i]))
                bad_argument("entry " + std::to_string(i) + " is not a face");
            list.push_back(faces[i]);
        }
        // One call copies all the faces, so that edges common to them can stay shared. The side
        // flags are set on the copies, not on the source faces.
        std::vector<FACE*> copies = copy_faces(list);
        for (FACE* f : copies)
            f->set_sides(DOUBLE_SIDED, BOTH_OUTSIDE);
        new_body = make_body_from_faces(copies);
    });
}

/*
 * Builds solid sheet-metal parts from legs and bends, and finds the faces of a body at given
 * points. make_sheet_part walks the sheet's mid-plane in the x-z plane, sets both skins off by
 * half the thickness, closes them into a wire, sweeps it along y and cuts the holes.
 * make_open_tray crosses two such channels on a common base and cuts its corners free. The probes
 * stored on the way are points on the skins, which face_at and faces_at turn into faces. A build
 * that the kernel refuses ends with a null body, so callers test body first.
 */
#include "sheet_metal_parts.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/face.h"

namespace {

// A point of the profile plane: u along x, v along z.
struct Uv {
    double u = 0.0;
    double v = 0.0;
    Uv operator+(const Uv& o) const { return {u + o.u, v + o.v}; }
    Uv operator-(const Uv& o) const { return {u - o.u, v - o.v}; }
    Uv operator*(double s) const { return {u * s, v * s}; }
};

// A quarter turn from u towards v, exact where turned would round: (1, 0) gives (0, 1). The left
// skin lies on this side of the direction of travel.
Uv left_of(const Uv& d) { return {-d.v, d.u}; }
Uv turned(const Uv& d, double a)
{
    return {d.u * std::cos(a) - d.v * std::sin(a), d.u * std::sin(a) + d.v * std::cos(a)};
}
SPAposition at(const Uv& p, double y = 0.0) { return {p.u, y, p.v}; }

// One piece of a skin: a line (no middle) or an arc through its middle.
struct Piece {
    Uv start, middle, end;
    bool arc = false;
};

EDGE* make_piece_edge(const Piece& p, bool reversed)
{
    EDGE* e = nullptr;
    // Reversing swaps the ends but keeps the middle, so an arc runs back over the same curve. The
    // right skin needs this for the profile to go round in one direction.
    const Uv& a = reversed ? p.end : p.start;
    const Uv& b = reversed ? p.start : p.end;
    const outcome r = p.arc ? api_curve_arc_3pt(at(a), at(p.middle), at(b), false, e) : api_mk_ed_line(at(a), at(b), e);
    return r.ok() ? e : nullptr;
}

BODY* make_hole_tool(const Uv& from, const Uv& to, const SheetHole& h)
{
    BODY* tool = nullptr;
    return api_solid_cylinder_cone(at(from, h.across), at(to, h.across), h.radius, h.radius, h.radius, nullptr, tool)
                   .ok()
               ? tool
               : nullptr;
}

// The slot's outline on the plane through base (the leg's direction along,
// the width across), swept through the sheet along depth.
BODY* make_slot_tool(const Uv& base, const Uv& along, const Uv& depth, const SheetHole& h)
{
    // The half circles reach past y0 and y1 by the radius: across 20, slot_length 10 and radius 3
    // put the centres at 15 and 25 and make a slot from 12 to 28.
    const double y0 = h.across - h.slot_length / 2;
    const double y1 = h.across + h.slot_length / 2;
    const Uv side = along * h.radius;
    EDGE* edges[4] = {};
    bool made =
        api_mk_ed_line(at(base + side, y0), at(base + side, y1), edges[0]).ok() &&
        api_curve_arc_3pt(at(base + side, y1), at(base, y1 + h.radius), at(base - side, y1), false, edges[1]).ok() &&
        api_mk_ed_line(at(base - side, y1), at(base - side, y0), edges[2]).ok() &&
        api_curve_arc_3pt(at(base - side, y0), at(base, y0 - h.radius), at(base + side, y0), false, edges[3]).ok();
    BODY* wire = nullptr;
    if (!made || !api_make_ewire(4, edges, wire).ok())
        return nullptr;
    sweep_options options;
    options.set_solid(true);
    BODY* tool = nullptr;
    return api_sweep_with_options(wire, SPAvector(depth.u, 0.0, depth.v), &options, tool).ok() ? tool : nullptr;
}

// The rectangle's outline on the plane through base, swept through the
// sheet along depth.
BODY* make_rectangle_tool(const Uv& base, const Uv& along, const Uv& depth, const SheetHole& h)
{
    // Unlike the slot, the rectangle ends at y0 and y1: rectangle_across is its whole extent, and
    // rectangle_along is split evenly to either side of base.
    const double y0 = h.across - h.rectangle_across / 2;
    const double y1 = h.across + h.rectangle_across / 2;
    const Uv side = along * (h.rectangle_along / 2);
    EDGE* edges[4] = {};
    const bool made = api_mk_ed_line(at(base + side, y0), at(base + side, y1), edges[0]).ok() &&
                      api_mk_ed_line(at(base + side, y1), at(base - side, y1), edges[1]).ok() &&
                      api_mk_ed_line(at(base - side, y1), at(base - side, y0), edges[2]).ok() &&
                      api_mk_ed_line(at(base - side, y0), at(base + side, y0), edges[3]).ok();
    BODY* wire = nullptr;
    if (!made || !api_make_ewire(4, edges, wire).ok())
        return nullptr;
    sweep_options options;
    options.set_solid(true);
    BODY* tool = nullptr;
    return api_sweep_with_options(wire, SPAvector(depth.u, 0.0, depth.v), &options, tool).ok() ? tool : nullptr;
}

}  // namespace

SheetPartShape bent_plate_shape()
{
    SheetPartShape shape;
    shape.legs = {50.0, 30.0};
    shape.bend_angles = {std::numbers::pi / 2.0};
    shape.holes = {{0, 15.0, 10.0, 2.5}, {0, 35.0, 30.0, 2.5}, {1, 15.0, 20.0, 4.0}};
    return shape;
}

SheetPartShape staircase_shape(int bends)
{
    SheetPartShape shape;
    shape.width = 30.0;
    // One leg more than bends: 3 bends give 4 legs and the turns +90, -90, +90. The alternating
    // signs bring the direction back to x after every second bend, so the profile climbs instead
    // of curling into itself.
    for (int k = 0; k <= bends; ++k) {
        shape.legs.push_back(20.0);
        shape.holes.push_back({k, 10.0, 15.0, 3.0});
        if (k < bends)
            shape.bend_angles.push_back(k % 2 == 0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0);
    }
    return shape;
}

SheetPart make_sheet_part(const SheetPartShape& shape)
{
    SheetPart part;
    const double t = shape.thickness;
    std::vector<Piece> left, right;
    // mid and d are the current place and direction on the mid-plane; each leg and bend starts
    // where the last one left them. shape.legs must not be empty, as the caps below read the last
    // piece.
    Uv mid{0.0, 0.0};
    Uv d{1.0, 0.0};
    std::vector<Uv> leg_starts, leg_dirs;
    for (std::size_t k = 0; k < shape.legs.size(); ++k) {
        const Uv n = left_of(d);
        const Uv end = mid + d * shape.legs[k];
        left.push_back({mid + n * (t / 2), {}, end + n * (t / 2), false});
        right.push_back({mid - n * (t / 2), {}, end - n * (t / 2), false});
        // At y = 0.5 the probe keeps off holes that stand further in. In the staircase the hole is
        // also at the leg's middle, but with across 15 and radius 3 it covers only y from 12 to
        // 18.
        part.left_skin_probes.push_back(at(mid + d * (shape.legs[k] * 0.5) + n * (t / 2), 0.5));
        part.right_skin_probes.push_back(at(mid + d * (shape.legs[k] * 0.5) - n * (t / 2), 0.5));
        leg_starts.push_back(mid);
        leg_dirs.push_back(d);
        mid = end;
        if (k >= shape.bend_angles.size())
            break;
        const double a = shape.bend_angles[k];
        const double r = k < shape.bend_radii.size() ? shape.bend_radii[k] : shape.inner_radius;
        const double s = a >= 0.0 ? 1.0 : -1.0;
        // The centre lies on the side the bend turns to, so r is the radius of the inner skin,
        // whichever skin that is. With r = 3 and t = 2 it is 4 from the mid-plane; a left turn
        // gives the left skin radius 3 and the right skin 5, a right turn the reverse.
        const Uv centre = mid + n * (s * (r + t / 2));
        auto arc_piece = [&](double offset) {
            const Uv from = mid + n * offset;
            const Uv radial = from - centre;
            return Piece{from, centre + turned(radial, a / 2), centre + turned(radial, a), true};
        };
        left.push_back(arc_piece(t / 2));
        right.push_back(arc_piece(-t / 2));
        part.left_skin_probes.push_back(at(left.back().middle, 0.5));
        part.right_skin_probes.push_back(at(right.back().middle, 0.5));
        mid = centre + turned(mid - centre, a);
        d = turned(d, a);
    }

    // Left skin forward, end cap, right skin backward, start cap.
    std::vector<EDGE*> edges;
    for (const Piece& p : left)
        edges.push_back(make_piece_edge(p, false));
    edges.push_back(make_piece_edge({left.back().end, {}, right.back().end, false}, false));
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        edges.push_back(make_piece_edge(*it, true));
    edges.push_back(make_piece_edge({right.front().start, {}, left.front().start, false}, false));
    for (EDGE* e : edges)
        if (e == nullptr)
            return part;
    BODY* wire = nullptr;
    if (!api_make_ewire(static_cast<int>(edges.size()), edges.data(), wire).ok())
        return part;
    sweep_options options;
    options.set_solid(true);
    BODY* body = nullptr;
    if (!api_sweep_with_options(wire, SPAvector(0.0, shape.width, 0.0), &options, body).ok())
        return part;

    // The holes' tools are united first and punched in one cut: cutting
    // them one by one hands the growing part to the kernel on every hole,
    // which makes a staircase of hundreds of bends take minutes.
    std::vector<BODY*> tools;
    for (const SheetHole& h : shape.holes) {
        const auto k = static_cast<std::size_t>(h.leg);
        const Uv n = left_of(leg_dirs[k]);
        const Uv c = leg_starts[k] + leg_dirs[k] * h.along;
        BODY* tool = nullptr;
        // A rectangle goes before a slot and a slot before a round hole when sizes for more than
        // one are set. The tool runs from t below the mid-plane to t above it: with t = 2 it goes
        // from -2 to 2 and passes well through the skins at -1 and 1, so its ends do not lie in a
        // skin.
        if (h.rectangle_along > 0.0 && h.rectangle_across > 0.0)
            tool = make_rectangle_tool(c - n * t, leg_dirs[k], n * (2 * t), h);
        else if (h.slot_length > 0.0)
            tool = make_slot_tool(c - n * t, leg_dirs[k], n * (2 * t), h);
        else
            tool = make_hole_tool(c - n * t, c + n * t, h);
        if (tool == nullptr)
            return part;
        tools.push_back(tool);
    }
    // The first tool takes in the others, and body, the second argument, keeps the result of the
    // cut.
    if (!tools.empty() && (!api_unite_all({tools.begin() + 1, tools.end()}, tools.front()).ok() ||
                           !api_subtract(tools.front(), body).ok()))
        return part;
    // Set only now, so that each return above hands back a null body even though the probes are
    // already filled.
    part.body = body;
    part.reference_start = at(left.front().start, shape.width);
    part.reference_end = at(left.front().start, 0.0);
    return part;
}

SheetPart make_open_tray(const TrayShape& shape)
{
    // Two channels (wall, base, wall) on one base: the second is turned a
    // quarter about the base's normal so its walls stand on the other sides.
    auto channel = [&](double base, double across) {
        SheetPartShape s;
        s.thickness = shape.thickness;
        s.inner_radius = shape.inner_radius;
        s.width = across;
        // Every joint turns left: down the lip, along the flange, down the
        // wall, across the base and back up the other side.
        std::vector<double> side = {shape.height};
        if (shape.flange > 0.0)
            side.push_back(shape.flange);
        if (shape.flange > 0.0 && shape.lip > 0.0)
            side.push_back(shape.lip);
        // The sides are mirrored about the base: height 20, flange 10 and lip 5 give legs 5, 10,
        // 20, base, 20, 10, 5, so the base is leg 3 and its skin piece is 6. A lip without a
        // flange is left out.
        s.legs.assign(side.rbegin(), side.rend());
        s.legs.push_back(base);
        s.legs.insert(s.legs.end(), side.begin(), side.end());
        s.bend_angles.assign(s.legs.size() - 1, std::numbers::pi / 2);
        return make_sheet_part(s);
    };
    // The base's skin piece (leg k is piece 2 k).
    const std::size_t base_piece =
        2 * (1 + (shape.flange > 0.0 ? 1 : 0) + (shape.flange > 0.0 && shape.lip > 0.0 ? 1 : 0));
    SheetPart tray;
    SheetPart first = channel(shape.length, shape.width);
    SheetPart second = channel(shape.width, shape.length);
    if (first.body == nullptr || second.body == nullptr)
        return tray;
    // The middle of each base's mid-plane (the base is the second leg; its
    // skin probes sit at its middle, on either skin).
    auto base_centre = [&](const SheetPart& p, double across) {
        const SPAposition& a = p.left_skin_probes[base_piece];
        const SPAposition& b = p.right_skin_probes[base_piece];
        return SPAposition((a.x() + b.x()) / 2, across / 2, (a.z() + b.z()) / 2);
    };
    const SPAposition centre = base_centre(first, shape.width);
    // The product reads left to right: the second base's centre goes to the origin, is turned a
    // quarter about x, and moves onto the first base's centre. In a plain tray the base runs along
    // z with x as its normal, so the two bases then coincide.
    const SPAtransf onto_first = translate_transf(SPAposition(0, 0, 0) - base_centre(second, shape.length)) *
                                 rotate_transf(std::numbers::pi / 2, SPAvector(1, 0, 0)) *
                                 translate_transf(centre - SPAposition(0, 0, 0));
    if (!api_apply_transf(second.body, onto_first).ok() || !api_remove_transf(second.body).ok() ||
        !api_unite(second.body, first.body).ok())
        return tray;
    const double g = shape.corner_relief;
    const double z0 = centre.z() - shape.length / 2;
    for (const double y : {0.0, shape.width})
        for (const double z : {z0, z0 + shape.length}) {
            // The relief is centred on the corner and reaches g each way. With the default sizes 6
            // clears the 5 of bend radius and thickness outside the base, and a side of 50 keeps
            // an arm of 38. The span along x must reach past the whole part.
            BODY* relief = nullptr;
            const outcome made =
                shape.round_reliefs
                    ? api_solid_cylinder_cone(SPAposition(-1000.0, y, z), SPAposition(1000.0, y, z), g, g, g, nullptr,
                                              relief)
                    : api_solid_block(SPAposition(-1000.0, y - g, z - g), SPAposition(1000.0, y + g, z + g), relief);
            if (!made.ok() || !api_subtract(relief, first.body).ok())
                return tray;
        }
    tray.body = first.body;
    // Only x comes from the probe, since it tells the two skins apart; y and z put the point at
    // the base's middle.
    tray.left_skin_probes = {SPAposition(first.left_skin_probes[base_piece].x(), centre.y(), centre.z())};
    tray.right_skin_probes = {SPAposition(first.right_skin_probes[base_piece].x(), centre.y(), centre.z())};
    return tray;
}

FACE* face_at(BODY* body, const SPAposition& p)
{
    const std::vector<FACE*> found = faces_at(body, {p});
    return found.front();
}

std::vector<FACE*> faces_at(BODY* body, const std::vector<SPAposition>& points)
{
    ENTITY_LIST faces;
    api_get_faces(body, faces);
    struct Boxed {
        FACE* face;
        SPAposition lo, hi;
    };
    std::vector<Boxed> boxes;
    for (int i = 0; i < faces.count(); ++i) {
        ENTITY* e = faces[i];
        if (e == nullptr)
            continue;
        ENTITY_LIST one;
        one.add(e);
        Boxed b{static_cast<FACE*>(e), {}, {}};
        api_get_entity_box(one, b.lo, b.hi);
        boxes.push_back(b);
    }
    std::vector<FACE*> result;
    for (const SPAposition& p : points) {
        FACE* hit = nullptr;
        for (const Boxed& b : boxes) {
            // The box margin is wider than the 1e-6 of the distance test below, so a box does not
            // drop a face that would match.
            const double tol = 1e-4;
            if (p.x() < b.lo.x() - tol || p.y() < b.lo.y() - tol || p.z() < b.lo.z() - tol || p.x() > b.hi.x() + tol ||
                p.y() > b.hi.y() + tol || p.z() > b.hi.z() + tol)
                continue;
            SPAposition closest;
            if (find_cls_ptto_face(p, b.face, closest) < 1e-6) {
                hit = b.face;
                break;
            }
        }
        // Pushed also when nothing was hit, so that each result keeps the index of its point and
        // face_at can read the front.
        result.push_back(hit);
    }
    return result;
}

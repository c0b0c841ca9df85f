/*
 * Keeps a single arrow body that is built along the z axis on the first valid placement and
 * afterwards only given new transforms. Placing and hiding both go through the same step, which
 * replaces the previous transform. The faces listed at creation let a picked face be matched to
 * the arrow.
 */
#include "unfold_workflow/direction_arrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

namespace unfold_workflow {

namespace {

// The heads' base radius and the shaft's radius, in the arrow's own units.
const double head_radius = std::tan(std::numbers::pi / 6.0) * 0.5;
// Derived from the head radius, which must stay defined above it so that it is initialised first:
// about 0.289 for the head gives about 0.0144 here.
const double shaft_radius = head_radius * 0.05;
// A hidden arrow keeps a body, too small to be seen.
constexpr double hidden_scale = 0.001;

BODY* frustum_at(double height, double base, double top, double z)
{
    BODY* body = nullptr;
    if (!api_make_frustum(height, base, base, top, body).ok())
        return nullptr;
    // The frustum is made centred on the origin, so z is where its middle goes; if the move fails
    // the body is deleted and the caller gets null.
    if (z != 0.0 && !api_apply_transf(body, translate_transf(SPAvector(0, 0, z))).ok()) {
        api_delent(body);
        return nullptr;
    }
    return body;
}

}  // namespace

DirectionArrow::~DirectionArrow()
{
    if (body_ != nullptr)
        api_delent(body_);
}

bool DirectionArrow::Make()
{
    if (body_ != nullptr)
        return true;
    BODY* shaft = frustum_at(2.0, shaft_radius, shaft_radius, 0.0);
    BODY* front = frustum_at(0.5, head_radius, shaft_radius, 0.75);
    BODY* back = frustum_at(0.5, head_radius, shaft_radius, -0.25);
    bool ok = shaft != nullptr && front != nullptr && back != nullptr;
    // A successful unite consumes the head into the shaft, so its pointer is cleared and the
    // cleanup below deletes only heads that are still separate.
    ok = ok && api_unite(front, shaft).ok();
    if (ok)
        front = nullptr;
    ok = ok && api_unite(back, shaft).ok();
    if (ok)
        back = nullptr;
    for (BODY* left : {front, back})
        if (left != nullptr)
            api_delent(left);
    if (!ok) {
        if (shaft != nullptr)
            api_delent(shaft);
        return false;
    }
    body_ = shaft;
    ENTITY_LIST faces;
    if (api_get_faces(body_, faces).ok())
        for (ENTITY* f : faces)
            faces_.push_back(static_cast<FACE*>(f));
    return true;
}

void DirectionArrow::Apply(const SPAtransf& placement)
{
    (void)api_remove_transf(body_);
    (void)api_apply_transf(body_, placement);
    placement_ = placement;
}

bool DirectionArrow::Place(const SPAposition& origin, const SPAvector& direction, double scale)
{
    const double length = std::sqrt(direction % direction);
    // The body is made last, so bad input creates nothing; the negated comparison also refuses a
    // scale that is not a number.
    if (length < 1e-12 || !(scale > 0.0) || !Make())
        return false;
    const SPAvector d = direction / length;
    // Framed about the x axis, or the y axis for an arrow along x.
    const bool along_x =
        std::fabs(std::fabs(d.x()) - 1.0) < 1e-12 && std::fabs(d.y()) < 1e-12 && std::fabs(d.z()) < 1e-12;
    const SPAvector reference = along_x ? SPAvector(0, 1, 0) : SPAvector(1, 0, 0);
    // Here * is the cross product. With v = d x reference and u = v x d, u x v gives d again, so
    // the arrow's z axis lands on the direction: d along z gives v = y and u = x.
    SPAvector v = d * reference;
    v = v / std::sqrt(v % v);
    SPAvector u = v * d;
    u = u / std::sqrt(u % u);
    // Scaling comes first, about the arrow's own origin; the other order would scale the position
    // as well.
    Apply(scale_transf(scale) *
          coordinate_transf(origin, SPAunit_vector(u.x(), u.y(), u.z()), SPAunit_vector(v.x(), v.y(), v.z())));
    shown_ = true;
    return true;
}

void DirectionArrow::Hide()
{
    if (body_ != nullptr)
        Apply(scale_transf(hidden_scale));
    shown_ = false;
}

bool DirectionArrow::Owns(const ENTITY* face) const
{
    return face != nullptr && std::find(faces_.begin(), faces_.end(), face) != faces_.end();
}

double GetDirectionArrowScale(int kind, double camera_extent, int direction_size)
{
    if (kind != 1 && kind != 2)
        return 1.0;
    // The size is a percentage: an extent of 500 and a size of 10 give 50.
    return camera_extent * direction_size * 0.01;
}

}  // namespace unfold_workflow

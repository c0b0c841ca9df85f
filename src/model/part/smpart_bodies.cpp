// The bodies a part hands to the exports: its objects' own, copies of them,
// and the copies united into one.

#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/operations/attribute_removal.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/body_repair.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"

#include <vector>

namespace {

flat_object* as_flat(ENTITY* e) { return is_flat_object(e) ? static_cast<flat_object*>(e) : nullptr; }

BODY* copy_of(BODY* body)
{
    BODY* copy = nullptr;
    return body != nullptr && api_copy_body(body, copy).ok() ? copy : nullptr;
}

// The first body takes in the others, all in one union: uniting them one by
// one would hand the growing result to the kernel again on every step. On
// any failure every copy goes and there is no result.
BODY* unite(const ENTITY_LIST& bodies)
{
    if (bodies.count() == 0)
        return nullptr;
    auto* first = static_cast<BODY*>(bodies[0]);
    const outcome united = api_run([&] {
        std::vector<BODY*> others;
        for (ENTITY* e : bodies) {
            strip_attrib_qvl(e);
            if (e != first)
                others.push_back(static_cast<BODY*>(e));
        }
        const outcome step = api_unite_all(others, first);
        if (!step.ok())
            sys_error(step.error_number(), step.error_info_ref());
    });
    if (united.ok())
        return first;
    for (ENTITY* e : bodies)
        if (!e->is_lost())
            (void)api_del_entity(e);
    return nullptr;
}

}  // namespace

void feature::collect_Bodies2D(ENTITY_LIST& list, bool rounded_ends, double percentage)
{
    ENTITY_LIST objects;
    get_Objects(objects);
    const bool all = feature_kinds_neighbour().is_punch_feature_kind(this) && includes_AllObjects();
    for (ENTITY* e : objects) {
        flat_object* flat = as_flat(e);
        if (flat == nullptr || !(flat->get_Operation() || all))
            continue;
        if (rounded_ends && flat->build_RoundedEndsBody(list, percentage))
            return;
        if (BODY* copy = copy_of(flat->get_Body2D()))
            list.add(copy);
    }
}

void feature::collect_Bodies3D(ENTITY_LIST& list)
{
    ENTITY_LIST objects;
    get_Objects(objects);
    for (ENTITY* e : objects)
        if (flat_object* flat = as_flat(e); flat != nullptr && flat->get_Operation())
            if (BODY* copy = copy_of(flat->get_Body3D()))
                list.add(copy);
}

ENTITY_LIST smpart::get_Bodies2D() const
{
    ENTITY_LIST bodies;
    for (ENTITY* e : get_FlatObjects())
        if (flat_object* flat = as_flat(e); flat != nullptr && flat->get_Operation() && flat->get_Body2D() != nullptr)
            bodies.add(flat->get_Body2D());
    return bodies;
}

ENTITY_LIST smpart::get_Bodies3D() const
{
    ENTITY_LIST bodies;
    for (ENTITY* e : get_FlatObjects())
        if (flat_object* flat = as_flat(e); flat != nullptr && flat->get_Body3D() != nullptr)
            bodies.add(flat->get_Body3D());
    return bodies;
}

ENTITY_LIST smpart::collect_Bodies2D(bool rounded_ends, double percentage) const
{
    ENTITY_LIST bodies;
    for (feature* f = get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        f->collect_Bodies2D(bodies, rounded_ends && feature_kinds_neighbour().takes_rounded_ends(f), percentage);
    return bodies;
}

ENTITY_LIST smpart::collect_Bodies3D() const
{
    ENTITY_LIST bodies;
    for (feature* f = get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        f->collect_Bodies3D(bodies);
    return bodies;
}

// The flat pattern leaves the part as one planar face per connected piece:
// the union keeps every plate and bend zone as a face of its own, side by
// side on one plane, so their common edges are merged away here, once, for
// every reader of the flat (DXF and GEO contours, the flat's SAT export, the
// parts' areas). A bend-zone border is then no cut line; the bend lines and
// zone borders are drawn from the bend objects on their own layers. The
// part's own flats keep their separate 2D bodies, which editing, picking and
// the view's colouring need. A merge that fails leaves no body: a flat cut
// into strips must not leave the program as if it were the part.
BODY* smpart::unite_Bodies(bool rounded_ends, double percentage) const
{
    BODY* united = unite(collect_Bodies2D(rounded_ends, percentage));
    if (united == nullptr)
        return nullptr;
    ENTITY_LIST faces;
    if (api_get_faces(united, faces).ok() && faces.iteration_count() <= 1)
        return united;
    if (api_clean_body(united).ok())
        return united;
    (void)api_del_entity(united);
    return nullptr;
}

// The plates meet their bends along lines in the sides of the sheet: after
// the union a side is still cut into one face per plate, which a program
// reading the export takes for separate faces of the part. Faces on one
// surface are merged; a merge the kernel refuses leaves the union as it is,
// still the same solid.
BODY* smpart::unite_Bodies3D() const
{
    BODY* united = unite(collect_Bodies3D());
    if (united != nullptr)
        (void)api_clean_body(united);
    return united;
}

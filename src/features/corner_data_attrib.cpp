/*
 * Resolves a corner's stored name (vertex pointer, generation and side) to the vertex that now
 * stands for it in the 2D bodies. Both lookups start from the owning feature and give null without
 * one. The const lookup only answers, while locate_Corner also stores the plate and position it
 * found and fills the caller's walk of the loop. The dependency queries at the end work from the
 * stored members and search for nothing.
 */
#include "features/corner_data_attrib.h"

#include "features/corner_display_seam.h"
#include "features/corner_outline_follow.h"
#include "features/corner_vertex_locate.h"
#include "features/corner_walk.h"
#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/edge.h"

corner_data_attrib::corner_data_attrib() { follow_corners_into_new_outlines(); }

corner_data_attrib::corner_data_attrib(feature* owner, const VERTEX_REFERENCE& corner)
    : attrib_qvl(owner), corner_vertex_(corner.get_Vertex()), corner_generation_(corner.get_GenerationCount()),
      corner_side_(corner.get_Side())
{
    follow_corners_into_new_outlines();
}

VERTEX_REFERENCE corner_data_attrib::get_CornerReference() const
{
    // The cast is made only after is_VERTEX confirms the type. Any other entity gives a null
    // vertex, while generation and side are passed on unchanged.
    return {is_VERTEX(corner_vertex_) ? static_cast<VERTEX*>(corner_vertex_) : nullptr, corner_generation_,
            corner_side_};
}

void corner_data_attrib::set_CornerVertex(VERTEX* vertex) { set_field(corner_vertex_, static_cast<ENTITY*>(vertex)); }

void corner_data_attrib::copy_CornerFields(const corner_data_attrib& from)
{
    flat_ = from.flat_;
    corner_position_ = from.corner_position_;
}

VERTEX* corner_data_attrib::find_CornerVertex() const
{
    const feature* owner = corner_Owner();
    flat_object* plate = nullptr;
    return owner != nullptr ? locate_corner_vertex(get_CornerReference(), owner, plate) : nullptr;
}

VERTEX* corner_data_attrib::locate_Corner(CornerWalk& walk)
{
    const feature* owner = corner_Owner();
    if (owner == nullptr)
        return nullptr;
    flat_object* plate = nullptr;
    VERTEX* vertex = locate_corner_vertex(get_CornerReference(), owner, plate);
    if (vertex == nullptr)
        return nullptr;
    // A lookup that reports no plate leaves the previous one in place.
    if (plate != nullptr)
        set_field(flat_, plate);
    // Stored before the edge test below, so the position is up to date even when the corner is
    // then refused for not joining exactly two edges.
    corner_position_ = get_vertex_model_position(vertex);
    // The edges at the corner from the face's loops: a vertex read from a
    // file (and its copies) lists only one of its edges itself.
    if (!find_corner_walk(vertex, walk) || count_face_edges_at(walk, vertex) != 2)
        return nullptr;
    return vertex;
}

bool corner_data_attrib::set_ShowDisplayObjects(bool on)
{
    // Only showing needs an owner; hiding always goes through, so a preview can still be taken
    // down after the owner stops qualifying.
    if (corner_Owner() == nullptr && on)
        return false;
    corner_display_objects().set_shown(this, on);
    attrib_qvl::set_ShowDisplayObjects(on);
    if (on)
        update_display();
    return on;
}

bool corner_data_attrib::depends_on(const ENTITY_LIST& list) const
{
    for (const feature* f : {feature1_, feature2_})
        if (f != nullptr && f->depends_on(list))
            return true;
    // The plate is a computed member, so it counts here only once locate_Corner has found the
    // corner or copy_CornerFields has brought it over.
    if (flat_ != nullptr && flat_->depends_on(list))
        return true;
    return get_CornerReference().touches_any(list);
}

bool corner_data_attrib::references(const ENTITY_LIST& list, int /*flag*/) const
{
    return list.lookup(this) >= 0 || (feature1_ != nullptr && list.lookup(feature1_) >= 0) ||
           (feature2_ != nullptr && list.lookup(feature2_) >= 0);
}

void corner_data_attrib::get_Features(ENTITY_LIST& list) const
{
    if (feature1_ != nullptr)
        list.add(feature1_);
    if (feature2_ != nullptr)
        list.add(feature2_);
    get_CornerReference().add_feature_to(list);
}

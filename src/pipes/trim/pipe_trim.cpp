/*
 * Divides a source pipe's body along a cutter into new pipes, and finds the pipe that an entity or
 * a ray leads to. The cut runs on copies: one boolean gives the outside and inside parts, their
 * lumps become separate bodies, and each body is wrapped in a pipe and segment carrying the
 * source's thickening values. Lookup runs the other way, from an entity to its owner's entitymap
 * and on to the pipe, which is also how a ray hit is traced back.
 */
#include "pipes/trim/pipe_trim.h"

#include "model/objects/mapping_attribs.h"
#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_document_neighbour.h"
#include "pipes/pipe_entities.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>

namespace pipes {

namespace {

// Falls back to the entity itself when no owner is found, so callers can look for a map on the
// result without a null check.
ENTITY* owner_of(ENTITY* entity)
{
    ENTITY* owner = nullptr;
    if (!api_get_owner(entity, owner).ok() || owner == nullptr)
        return entity;
    return owner;
}

BODY* copy_of(BODY* body)
{
    BODY* copy = nullptr;
    return api_copy_body(body, copy).ok() ? copy : nullptr;
}

// The source cut by a copy of the cutter: first what lies outside the
// cutter's wall, then what lies within it, both from one intersection.
// Neither when the cut fails (the two do not meet, the cutter swallows it).
std::pair<BODY*, BODY*> outside_and_inside(BODY* source, BODY* cutter)
{
    BODY* blank = copy_of(source);
    BODY* tool = copy_of(cutter);
    BODY* inside = nullptr;
    // The blank is changed in place and ends as the outside part, while the common part comes back
    // as a new body. On failure whichever copies exist are deleted here, so the caller has nothing
    // to release.
    if (blank == nullptr || tool == nullptr || !api_subtract_keeping_common(tool, blank, inside).ok()) {
        for (BODY* b : {blank, tool})
            if (b != nullptr)
                (void)api_del_entity(b);
        return {nullptr, nullptr};
    }
    return {blank, inside};
}

// Each lump of the body becomes a body of its own, in chain order; the
// first stays in the given body. The body's transform is applied first so
// that every piece stands where its lump stood.
std::vector<BODY*> lumps_apart(BODY* body)
{
    std::vector<BODY*> apart;
    if (body == nullptr)
        return apart;
    (void)api_remove_transf(body);
    LUMP* first = body->lump();
    // A body without lumps is deleted here, so an empty result leaves the caller owning nothing.
    if (first == nullptr) {
        (void)api_del_entity(body);
        return apart;
    }
    apart.push_back(body);
    LUMP* rest = first->next();
    // Cuts the chain first; otherwise the given body would still reach lumps that are about to get
    // bodies of their own.
    first->set_next(nullptr);
    while (rest != nullptr) {
        // The successor is read before the link is cleared, or the remaining lumps would be lost.
        LUMP* next = rest->next();
        rest->set_next(nullptr);
        auto* piece = new BODY(rest);
        rest->set_body(piece);
        apart.push_back(piece);
        rest = next;
    }
    return apart;
}

// A copied body still carries the source's entitymap: the piece must name
// its own segment only.
void drop_entity_maps(BODY* body)
{
    for (entitymap* map = find_entitymap(body); map != nullptr; map = find_entitymap(body)) {
        map->lose();
        // Finding the same map again means that losing it did not detach it; without this stop the
        // loop would never end.
        if (find_entitymap(body) == map)
            break;
    }
}

}  // namespace

pipe_segment* find_pipe_segment_of(ENTITY* entity)
{
    if (entity == nullptr)
        return nullptr;
    const entitymap* map = find_entitymap(owner_of(entity));
    if (map == nullptr || !is_pipe_segment(map->get_EntityPointer()))
        return nullptr;
    return static_cast<pipe_segment*>(map->get_EntityPointer());
}

pipe* find_pipe_of(ENTITY* entity)
{
    if (entity == nullptr)
        return nullptr;
    // A map may name the pipe directly or one of its segments. The direct case is tried first,
    // then the segment's owner is taken.
    const entitymap* map = find_entitymap(owner_of(entity));
    if (map != nullptr && is_pipe(map->get_EntityPointer()))
        return static_cast<pipe*>(map->get_EntityPointer());
    pipe_segment* segment = find_pipe_segment_of(entity);
    return segment != nullptr ? segment->get_Owner() : nullptr;
}

BODY* trimmed_body_of(const pipe* p)
{
    if (p == nullptr)
        return nullptr;
    if (p->get_Body() != nullptr)
        return p->get_Body();
    return p->get_FirstSegment() != nullptr ? p->get_FirstSegment()->get_Body() : nullptr;
}

bool trim_pipe_with_pipe(pipe* source, pipe* cutter, std::vector<pipe*>& pieces)
{
    pieces.clear();
    BODY* s = trimmed_body_of(source);
    BODY* c = trimmed_body_of(cutter);
    if (s == nullptr || c == nullptr || source == cutter)
        return false;
    const auto [outside, inside] = outside_and_inside(s, c);
    std::vector<BODY*> bodies = lumps_apart(outside);
    for (BODY* piece : lumps_apart(inside))
        bodies.push_back(piece);
    // One lump in all means that the cutter left the source whole, and a failed cut gives none. An
    // outside part of two lumps with one inside gives three bodies and goes on.
    if (bodies.size() < 2) {
        for (BODY* b : bodies)
            (void)api_del_entity(b);
        return false;
    }
    PipeDocumentNeighbour& document = pipe_document_neighbour();
    for (BODY* body : bodies) {
        // Stale maps go before the new segment is made, since find_pipe_segment_of would otherwise
        // follow them from the piece back to the source's segment.
        drop_entity_maps(body);
        pipe* piece = nullptr;
        pipe_segment* segment = nullptr;
        if (!api_qvl_create_pipe(&piece).ok() || !api_qvl_create_pipe_segment(piece, body, &segment).ok()) {
            if (piece != nullptr)
                piece->erase();
            (void)api_del_entity(body);
            continue;
        }
        piece->set_ThickenSide(source->get_ThickenSide());
        piece->set_Thickness(source->get_Thickness());
        piece->set_Flag(source->get_Flag());
        document.add_to_active_part(piece);
        piece->on_created(1);
        piece->refresh_display();
        pieces.push_back(piece);
    }
    return !pieces.empty();
}

int count_ray_hits(const SPAposition& from, const SPAunit_vector& direction, BODY* body)
{
    if (body == nullptr)
        return 0;
    ENTITY_LIST targets;
    targets.add(body);
    ENTITY_LIST hit;
    std::vector<double> parameters;
    // A hit count of 0 asks for all hits, whereas piece_hit_first passes 1 because it needs just
    // the nearest.
    if (!api_ray_test_ents(from, direction, 0.001, 0, targets, hit, parameters).ok())
        return 0;
    return hit.count();
}

pipe* piece_hit_first(const SPAposition& from, const SPAunit_vector& direction, const std::vector<pipe*>& pieces)
{
    ENTITY_LIST targets;
    // Pipes without a body add no target; if that leaves the list empty, the ray test is not run
    // at all.
    for (pipe* p : pieces)
        if (BODY* body = trimmed_body_of(p))
            targets.add(body);
    ENTITY_LIST hit;
    std::vector<double> parameters;
    if (targets.count() == 0 || !api_ray_test_ents(from, direction, 0.001, 1, targets, hit, parameters).ok() ||
        hit.count() == 0)
        return nullptr;
    return find_pipe_of(hit[0]);
}

}  // namespace pipes

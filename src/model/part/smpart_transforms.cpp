// The part's placement applied to its bodies: the flat pattern takes the
// part's transform at the end of every regeneration, the solid takes the
// move and rotate tools' transform after its flats' alignment.

#include "model/neighbours/dimensions_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

namespace {

// The body's own transform becomes t (none for the identity).
void replace_body_transf(BODY* body, const SPAtransf& t)
{
    (void)api_remove_transf(body);
    if (!t.identity())
        (void)api_apply_transf(body, t);
}

void rebuild_reference_dimensions_of(const smpart& part)
{
    if (const smpart_manager* root = part.get_SMPartManager())
        if (ENTITY* dimensions = root->get_ReferenceDimensionManager())
            (void)dimensions_neighbour().rebuild_reference_dimensions(dimensions);
}

}  // namespace

void smpart::apply_Transform(const SPAtransf& t, bool move_bend_lines)
{
    const ENTITY_LIST flats = get_FlatObjects();
    if (t.identity()) {
        // The usual case, after every regeneration: only a body that holds
        // a transform has anything to take in, and a body met twice has
        // none the second time, so one walk over the flats does it.
        for (ENTITY* e : flats) {
            if (!is_flat_object(e))
                continue;
            auto* flat = static_cast<flat_object*>(e);
            if (BODY* body = flat->get_Operation() ? flat->get_Body2D() : nullptr;
                body != nullptr && body->transform() != nullptr)
                (void)api_remove_transf(body);
            flat->forget_Body2DBox();
        }
    } else {
        for (ENTITY* body : get_Bodies2D())
            replace_body_transf(static_cast<BODY*>(body), t);
        // A plate's kept 2D box was measured with the transform it had then.
        for (ENTITY* e : flats)
            if (is_flat_object(e))
                static_cast<flat_object*>(e)->forget_Body2DBox();
    }
    if (move_bend_lines)
        for (ENTITY* e : flats)
            if (is_flat_object(e))
                static_cast<flat_object*>(e)->transform_BendLines(t);
    rebuild_reference_dimensions_of(*this);
}

void smpart::apply_Transf(const SPAtransf& t)
{
    for (ENTITY* e : get_Bodies3D()) {
        auto* body = static_cast<BODY*>(e);
        const entitymap* map = find_entitymap(body);
        ENTITY* mapped = map != nullptr ? map->get_EntityPointer() : nullptr;
        const SPAtransf alignment =
            is_flat_object(mapped) ? static_cast<flat_object*>(mapped)->get_AlignmentTransf() : SPAtransf();
        replace_body_transf(body, alignment * t);
    }
    rebuild_reference_dimensions_of(*this);
}

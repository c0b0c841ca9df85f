/*
 * Cuts a sheet at the plane z = 0, flips face senses and chains the lumps of several sheets under
 * one body. A kernel call that fails in the cut or in listing faces raises through
 * fail_pipe_build. Bodies handed in may be used up: the cut deletes its input when it returns a
 * separated face, and gathering discards the piece's body. Callers must go on with the returned or
 * gathered pointer.
 */
#include "pipes/transition_sheet_pieces.h"

#include "pipes/builder_frame.h"
#include "pipes/corner_cone_sheet.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

namespace pipes {

namespace {

// Takes the middle of the bounding box, so a face reaching from z = -2 to z = 6 gives 2 and counts
// as above the base.
double middle_height(BODY* piece)
{
    const SPAbox box = get_body_box(piece);
    return (box.low().z() + box.high().z()) / 2.0;
}

}  // namespace

BODY* keep_sheet_above_base(BODY* sheet)
{
    BODY* slice = nullptr;
    const outcome sliced = api_planar_slice(sheet, SPAposition(0, 0, 0), SPAunit_vector(0, 0, -1), slice);
    if (!sliced.ok() || slice == nullptr)
        fail_pipe_build("the base plane does not cut a piece of the transition: " + sliced.message());
    const outcome imprinted = api_imprint(slice, sheet);
    (void)api_del_entity(slice);
    if (!imprinted.ok())
        fail_pipe_build("the base could not be imprinted on a piece of the transition: " + imprinted.message());
    ENTITY_LIST faces;
    if (!api_get_faces(sheet, faces).ok())
        fail_pipe_build("the faces of a piece of the transition could not be listed");
    // With a single face there is nothing to separate, so the same body goes back without a height
    // test.
    if (faces.count() <= 1)
        return sheet;
    BODY* kept = nullptr;
    for (ENTITY* e : faces) {
        BODY* piece = nullptr;
        if (!api_unhook_face(static_cast<FACE*>(e), piece).ok() || piece == nullptr)
            fail_pipe_build("a face of a piece of the transition could not be taken apart");
        // The first face with its middle above zero is kept; the rest are deleted at once, so no
        // loose bodies remain.
        if (kept == nullptr && middle_height(piece) > 0.0)
            kept = piece;
        else
            (void)api_del_entity(piece);
    }
    (void)api_del_entity(sheet);
    if (kept == nullptr)
        fail_pipe_build("a piece of the transition lies wholly below its base");
    return kept;
}

void turn_sheet_faces_along(BODY* sheet, const SPAposition& point, const SPAvector& wanted)
{
    // A right angle counts as agreement. Otherwise all faces flip together, which preserves their
    // senses relative to one another.
    if (sheet_normal_at(sheet, point) % wanted >= 0.0)
        return;
    ENTITY_LIST faces;
    if (!api_get_faces(sheet, faces).ok())
        fail_pipe_build("the faces of a piece of the transition could not be listed");
    for (ENTITY* e : faces) {
        auto* face = static_cast<FACE*>(e);
        face->set_sense(face->sense() == REVERSED ? FORWARD : REVERSED);
    }
}

void gather_sheet_piece(BODY*& gathered, BODY* piece)
{
    if (gathered == nullptr) {
        gathered = piece;
        return;
    }
    // Relinking lumps leaves their coordinates untouched, so a transform on either body would put
    // them in the wrong place.
    if (gathered->transform() != nullptr || piece->transform() != nullptr)
        fail_pipe_build("a placed piece cannot be gathered with the others");
    LUMP* last = gathered->lump();
    while (last != nullptr && last->next() != nullptr)
        last = last->next();
    LUMP* moved = piece->lump();
    for (LUMP* l = moved; l != nullptr; l = l->next())
        l->set_body(gathered);
    if (last != nullptr)
        last->set_next(moved);
    else
        gathered->set_lump(moved);
    // Emptied before it is lost, so that the discarded body no longer refers to lumps that now
    // belong to the gathered one.
    piece->set_lump(nullptr);
    piece->lose();
}

}  // namespace pipes

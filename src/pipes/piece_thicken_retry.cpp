/*
 * Thickens a sheet piece and, if that is refused, tries once more from the wall's opposite
 * surface. The caller's pointer changes only when the second try succeeds.
 */
#include "pipes/piece_thicken_retry.h"

#include "pipes/builder_frame.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_slicing.h"
#include "platform/kernel/ops/body_ops.h"

#include <string>

namespace pipes {

void thicken_piece_or_retry_from_other_surface(BODY*& piece, double t, int side, const SheetThickener& thicken)
{
    const outcome first = thicken(piece, t, side);
    if (first.ok())
        return;
    if (side != thicken_sides::along_normal && side != thicken_sides::against_normal)
        fail_pipe_build("a piece of the sheet could not be thickened: " + first.message());
    // The wall's far surface, from which growing back towards the sheet
    // fills what the first try would have filled.
    const double towards_wall = side == thicken_sides::along_normal ? t : -t;
    // The move starts from the piece as the refused try left it, so `thicken` must leave it
    // usable. For side 2 and t 4 the face moves by -4 and then grows back along its normal.
    BODY* moved = offset_sheet_face(piece, towards_wall);
    if (moved == nullptr)
        fail_pipe_build("a piece of the sheet could not be thickened (" + first.message() +
                        ") nor moved onto its wall's other surface");
    const int back = side == thicken_sides::along_normal ? thicken_sides::against_normal : thicken_sides::along_normal;
    const outcome second = thicken(moved, t, back);
    if (!second.ok()) {
        (void)api_del_entity(moved);
        fail_pipe_build("a piece of the sheet could not be thickened, neither from its sheet (" + first.message() +
                        ") nor from its wall's other surface (" + second.message() + ")");
    }
    (void)api_del_entity(piece);
    // The old body is already deleted here, so other copies of its pointer must not be used
    // afterwards.
    piece = moved;
}

}  // namespace pipes

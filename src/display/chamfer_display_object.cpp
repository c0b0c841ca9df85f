/*
 * Draws a chamfer from its owner's data, choosing between face outline and cut line by the view's
 * filter. Nothing is drawn without a 3D drawing interface, a context or a chamfer source.
 */
#include "display/chamfer_display_object.h"

#include "display/corner_owner_sources.h"
#include "display/display_geometry.h"
#include "display/draw_options.h"
#include "display/owner_sources.h"
#include "display/preview_drawing.h"
#include "platform/vm/draw/draw_interfaces.h"

void vm_qvl_chamfer_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                         IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    std::optional<display::ChamferReader> reader;
    const display::ChamferSource* chamfer = display::chamfer_source(owner_as<ENTITY>(), reader);
    if (!d || !context || !get_Visible() || !chamfer)
        return;
    const ScopedLook look = widget_outline_look(context, display::current_options(), get_Locked());
    if (is_model_view(filter)) {
        const auto c = chamfer->face_corners();
        // The points are taken in pairs as the four edges 0-1, 2-3, 0-2 and 1-3. Corners 0 and 3
        // are therefore opposite each other, and a source listing them around the rim would give
        // diagonals.
        const vm_vec3 lines[8] = {c[0], c[1], c[2], c[3], c[0], c[2], c[1], c[3]};
        d->Lines(lines, 8);
    } else {
        d->Line(chamfer->cut_start(), chamfer->cut_end());
    }
}

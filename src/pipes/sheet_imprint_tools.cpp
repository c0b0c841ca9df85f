/*
 * Cuts a sheet body with a tool body and reduces the sheet to one face chosen by a point, and
 * builds a tool for such cuts out of flat quadrilaterals. The cut marks both bodies, after which
 * the sheet's faces are searched in list order. The tool stays the caller's throughout, while the
 * sheet pointer is swapped for a new body only on success.
 */
#include "pipes/sheet_imprint_tools.h"

#include "pipes/sheet_operations.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/body_repair.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

namespace pipes {

bool imprint_and_keep_face(BODY*& sheet, BODY* tool, const SPAposition& point)
{
    if (sheet == nullptr || tool == nullptr)
        return false;
    ENTITY_LIST tool_faces;
    ENTITY_LIST sheet_faces;
    if (!api_get_faces(tool, tool_faces).ok() || !api_get_faces(sheet, sheet_faces).ok())
        return false;
    // The kernel behaviour the cut was made for.
    AcisOptions options(AcisVersion(7, 0, 0));
    if (!api_selectively_imprint(tool, tool_faces, sheet, sheet_faces, true, nullptr, &options).ok())
        return false;
    // The imprint can split faces, so the list taken before it may no longer cover the sheet.
    ENTITY_LIST faces;
    if (!api_get_faces(sheet, faces).ok())
        return false;
    const SPAtransf owner = get_owner_body_transf(sheet);
    for (ENTITY* e : faces) {
        auto* face = static_cast<FACE*>(e);
        // A point on a cut line is on the boundary of the faces that meet there; the first one
        // listed wins.
        point_face_containment where = point_unknown_face;
        if (!api_point_in_face(point, face, owner, where).ok() ||
            (where != point_inside_face && where != point_boundary_face))
            continue;
        BODY* kept = nullptr;
        if (!api_unhook_face(face, kept).ok() || kept == nullptr)
            return false;
        (void)api_del_entity(sheet);
        // The rest of the list belonged to the body just deleted, so the loop must end here.
        sheet = kept;
        return true;
    }
    return false;
}

BODY* make_polyline_strip_tool(const std::vector<SPAposition>& points, const SPAunit_vector& across, double width)
{
    if (points.size() < 2)
        return nullptr;
    const SPAvector half = across * (width / 2.0);
    BODY* tool = nullptr;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const SPAposition q0 = points[i] - half;
        const SPAposition q1 = points[i + 1] - half;
        if (is_equal(q0, q1))
            continue;
        SPAunit_vector normal;
        // For a segment from (0,0,0) to (10,0,0), `across` along y and width 4, the corners are
        // (0,-2,0), (10,-2,0), (10,2,0) and (0,2,0), with the normal along +z.
        BODY* strip = make_quad_sheet(q0, q1, q1 + 2.0 * half, q0 + 2.0 * half, normal);
        if (strip == nullptr) {
            if (tool != nullptr)
                (void)api_del_entity(tool);
            return nullptr;
        }
        if (tool == nullptr) {
            tool = strip;
        } else if (!api_stitch(tool, strip).ok()) {
            (void)api_del_entity(strip);
            (void)api_del_entity(tool);
            return nullptr;
        }
    }
    // Still null when every segment was skipped.
    return tool;
}

}  // namespace pipes

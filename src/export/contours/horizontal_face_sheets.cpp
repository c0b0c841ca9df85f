/*
 * Rebuilds each horizontal planar face of a body as a separate flat sheet. The face's contours
 * arrive with the outer one first; that one becomes the sheet, and each later one becomes a tool
 * body subtracted from it. Both kinds pass through the same conversion and chaining, so holes and
 * outline share one frame.
 */
#include "export/contours/horizontal_face_sheets.h"

#include <vector>

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "export/contours/edge_chains.h"
#include "export/contours/face_contours.h"
#include "export/contours/sheet_bodies.h"
#include "unfold/faces/face_queries.h"

namespace {

bool is_horizontal_plane(const FACE* face, const SPAtransf& t)
{
    if (face->geometry() == nullptr || !is_PLANE(face->geometry()))
        return false;
    // The stored normal is in body coordinates, so a face counts as horizontal by how the body is
    // placed.
    const SPAunit_vector n = static_cast<const PLANE*>(face->geometry())->normal() * t;
    const SPAvector z(0.0, 0.0, 1.0);
    return is_equal(n, z) || is_equal(n, -z);
}

// The sheet of one contour: its converted edges chained, else its own.
BODY* contour_sheet(const ENTITY_LIST& contour, const SPAtransf& t, const ExportContourSettings& settings)
{
    // Converted edges already carry t and belong to no body, so the sheet builder adds no
    // placement. The contour's own edges get theirs from their owner, so either way the transform
    // is applied once.
    const ENTITY_LIST converted = build_export_contour(contour, t, settings);
    const ENTITY_LIST chain = order_contour_edges(converted);
    BODY* sheet = nullptr;
    // The fallback depends only on an empty chain: a chain that has edges but cannot be covered
    // yields null.
    make_planar_sheet_from_edges(chain.iteration_count() > 0 ? chain : contour, sheet);
    // The sheet is built on copies: the converted edges are ours to free.
    for (ENTITY* e : converted)
        api_delent(e);
    return sheet;
}

}  // namespace

ENTITY_LIST make_horizontal_face_sheets(ENTITY* body, const ExportContourSettings& settings)
{
    ENTITY_LIST sheets;
    ENTITY_LIST faces;
    if (body == nullptr || !is_BODY(body) || !api_get_faces(body, faces).ok())
        return sheets;
    const SPAtransf t = get_owner_transform(body);
    for (ENTITY* e : faces) {
        auto* face = static_cast<FACE*>(e);
        if (!is_horizontal_plane(face, t))
            continue;
        std::vector<ENTITY_LIST> contours;
        collect_face_contours(face, contours);
        BODY* sheet = nullptr;
        for (const ENTITY_LIST& contour : contours) {
            if (sheet == nullptr) {
                sheet = contour_sheet(contour, t, settings);
                if (sheet == nullptr)
                    break;  // no outer sheet: the holes have nothing to cut
                continue;
            }
            BODY* hole = contour_sheet(contour, t, settings);
            // A successful subtraction consumes the hole body, so it is deleted here only when the
            // cut fails.
            if (hole != nullptr && !api_subtract(hole, sheet).ok())
                api_delent(hole);
        }
        if (sheet != nullptr)
            sheets.add(sheet);
    }
    return sheets;
}

/*
 * Turns kernel faces into the input database of an unfold run and then drives the engine on it. A
 * run is prepared either from the two located skins, with order, partners and thickness set here,
 * or from a whole body, where those are left unset. Producing the flat comes after a successful
 * preparation and uses the part's reference edge. The engine is handed pointers to the run's own
 * databases, so the run must stay in place until then.
 */
#include "sheet_part_run.h"

#include <memory>

#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "unfold/faces/face_surface.h"

SkinFaces locate_skin_faces(const SheetPart& part)
{
    return {faces_at(part.body, part.left_skin_probes), faces_at(part.body, part.right_skin_probes)};
}

bool prepare_sheet_part_run(const SheetPart& part, double thickness, SheetPartRun& run)
{
    return prepare_sheet_part_run(locate_skin_faces(part), thickness, run);
}

bool prepare_sheet_part_run(const SkinFaces& skins, double thickness, SheetPartRun& run, bool no_cylinder_recognition)
{
    const std::vector<FACE*>& left = skins.left;
    const std::vector<FACE*>& right = skins.right;
    // Taken from the left skin alone, so the right skin needs as many pieces for the partner ids
    // below to be valid.
    run.pieces = static_cast<int>(left.size());
    std::vector<int> order, partners;
    for (const std::vector<FACE*>* skin : {&left, &right})
        for (FACE* face : *skin) {
            std::unique_ptr<GeSurface> surface;
            if (face == nullptr || !CreateGeSurfaceFromFace(face, surface, no_cylinder_recognition, &run.error)) {
                // A null face stops the test before the conversion can write a message, so the
                // probe text fills in; a message from the conversion is kept.
                if (run.error.empty())
                    run.error = "no face at a skin probe";
                return false;
            }
            // Read before the surface is added, so the id equals its index; the order below counts
            // from 0 and therefore needs an input that starts empty.
            surface->m_id = run.input.GetCount();
            run.input.AddSurface(std::move(surface));
        }
    // With 3 pieces the order is 0, 1, 2 and the partners are 3, 4, 5.
    for (int k = 0; k < run.pieces; ++k) {
        order.push_back(k);
        partners.push_back(run.pieces + k);
    }
    run.unfold.Prepare(&run.input, &run.output, &run.pattern);
    run.unfold.SetUnfoldOrder(order);
    run.unfold.SetPartners(partners);
    run.unfold.SetThickness(thickness);
    return true;
}

bool prepare_whole_body_run(BODY* body, SheetPartRun& run, std::vector<FACE*>& faces, const FACE* left_out)
{
    ENTITY_LIST listed;
    if (body == nullptr || !api_get_faces(body, listed).ok()) {
        run.error = "no faces";
        return false;
    }
    faces.clear();
    for (ENTITY* entity : listed) {
        auto* face = static_cast<FACE*>(entity);
        // Skipped before an id is given out, so ids stay without gaps and faces[id] still matches
        // its surface.
        if (face == left_out)
            continue;
        std::unique_ptr<GeSurface> surface;
        if (!CreateGeSurfaceFromFace(face, surface, false, &run.error))
            return false;
        surface->m_id = run.input.GetCount();
        run.input.AddSurface(std::move(surface));
        faces.push_back(face);
    }
    run.unfold.Prepare(&run.input, &run.output, &run.pattern);
    return true;
}

int produce_sheet_part_flat(const SheetPart& part, SheetPartRun& run)
{
    const int result = run.unfold.ProduceFlatPatern(GePoint4(part.reference_start), GePoint4(part.reference_end));
    // Copied whatever the result, replacing any text left from the preparation.
    run.error = run.unfold.GetErrorText();
    return result;
}

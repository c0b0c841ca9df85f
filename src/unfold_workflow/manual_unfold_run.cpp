/*
 * Prepares a manual walk for the unfold engine and checks its flat result. The candidates become
 * surfaces in list order, so the face index held by a step also finds its surface. Directions are
 * then laid on those surfaces, and the steps are reduced to an order with a parallel list of
 * sides. The overlap check looks up the developed face by its id in the output.
 */
#include "unfold_workflow/manual_unfold_run.h"

#include "options/options_unfolder.h"
#include "platform/services/settings_profile.h"
#include "unfold/faces/face_surface.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold_workflow/flat_overlap.h"
#include "unfold_workflow/manual_unfold_set.h"

namespace unfold_workflow {

bool calculate_start_thickness()
{
    return services::SettingsProfile::current().get_bool(COptionsUnfolder::section,
                                                         "m_blnUnfoldManualCalculateThickness", true);
}

bool convert_manual_candidates(const GeManualUnfold& set, std::unique_ptr<GeDatabase>& input, std::string& error)
{
    auto converted = std::make_unique<GeDatabase>();
    for (FACE* face : set.GetCandidateFaces()) {
        std::unique_ptr<GeSurface> surface;
        std::string why;
        if (!CreateGeSurfaceFromFace(face, surface, false, &why)) {
            error = why.empty() ? "Error: Unsupported surface type." : why;
            return false;
        }
        surface->m_id = converted->GetCount();
        converted->AddSurface(std::move(surface));
    }
    converted->RenumberIds();
    // Handed over after the last face has converted, so a failure leaves the caller's input as it
    // was.
    input = std::move(converted);
    return true;
}

void apply_manual_directions(const GeManualUnfold& set, GeDatabase& input)
{
    // Clears flips left by an earlier run, as the same input can serve several.
    for (int i = 0; i < input.GetCount(); ++i)
        input.GetAt(i)->SetFlipped(false);
    for (int n = 0; n < set.GetStepCount(); ++n) {
        const ManualStep& step = set.GetStep(n);
        if (GeSurface* surface = input.GetAt(step.face); surface != nullptr && step.direction == 1)
            surface->SetFlipped(true);
    }
}

void build_manual_order(const GeManualUnfold& set, std::vector<int>& order, std::vector<int>& partners)
{
    order.clear();
    partners.clear();
    const int count = set.GetStepCount();
    for (int n = 0; n < count; ++n) {
        const ManualStep& step = set.GetStep(n);
        // Example: a start at A, continuations to B and C, returns to B and A and a continuation
        // to D give the order A, B, C, A, D; the return to B is passed over because another return
        // follows it.
        const bool run_goes_on = step.relation == step_start_or_return && n + 1 < count &&
                                 set.GetStep(n + 1).relation == step_start_or_return;
        if (run_goes_on)
            continue;
        order.push_back(step.face);
        partners.push_back(-step.direction);
    }
}

bool flat_face_overlaps_others(const GeDatabase& output, int id, double tolerance)
{
    const GePlaneSurface* face = nullptr;
    for (int i = 0; i < output.GetCount() && face == nullptr; ++i)
        if (output.GetAt(i)->m_id == id)
            face = dynamic_cast<const GePlaneSurface*>(output.GetAt(i));
    // A step's face without a plane surface in the output cannot be compared and counts as not
    // overlapping.
    if (face == nullptr)
        return false;
    for (int i = 0; i < output.GetCount(); ++i) {
        const auto* other = dynamic_cast<const GePlaneSurface*>(output.GetAt(i));
        if (other != nullptr && other != face && flat_faces_overlap(*face, *other, tolerance))
            return true;
    }
    return false;
}

}  // namespace unfold_workflow

#include "unfold/conical/elliptic_cylinder_completion.h"

#include <memory>

#include "unfold/conical/conical_messages.h"
#include "unfold/conical/cylinder_completion.h"
#include "unfold/conical/cylinder_stages.h"
#include "unfold/conical/elliptic_cylinder_stages.h"
#include "unfold/geometry/ge_surface.h"

namespace {

// Pass 1 only finds the cut: nothing is resized for pass 2.
bool keep_pass1_length(ConicalDevelopState&) { return true; }

bool is_mirrored(const ConicalDevelopState& s) { return s.measure_side == 2; }

// The surface's bend lines, on a tube only: each marked one that is a
// generator off the cut becomes a flat line across the pattern.
void make_bend_data(ConicalDevelopState& s)
{
    const SurfaceBendLines& given = s.bend_lines;
    if (!given.present || !s.full_turn)
        return;
    const EllipticSection section = make_elliptic_section(s);
    auto bending = std::make_unique<GeBendingInformation>();
    bending->bend_face = s.surface != nullptr ? s.surface->GetFace() : nullptr;
    add_surface_bend_lines(s, *bending, s.thickness, [&](int i, GePoint4& q1, GePoint4& q2) {
        return develop_elliptic_cylinder_ruling(given.starts[i], given.ends[i], section, s, q1, q2);
    });
    s.bending = std::move(bending);
}

void map_pair(ConicalDevelopState& s)
{
    if (s.pair_to_map.GetSize() != 2)
        return;
    GePoint4 q1;
    GePoint4 q2;
    develop_elliptic_cylinder_point_pair(s.pair_to_map[0], s.pair_to_map[1], make_elliptic_section(s), s, q1, q2);
    s.pair_direction = GeVector3(is_mirrored(s) ? -1.0 : 1.0, 0.0, 0.0);
    if (is_mirrored(s)) {
        q1 = mirrored_in_x(q1);
        q2 = mirrored_in_x(q2);
    }
    s.mapped_pair.Add(q1);
    s.mapped_pair.Add(q2);
}

}  // namespace

CompletionResult complete_elliptic_cylinder_loop(ConicalDevelopState& s)
{
    // A tube's seam points that do not pair up would leave the outline open:
    // the development stops, as the circular cylinder's does.
    static const CutOpenRules rules{
        false, conical_messages::odd_seam_count_other_cases, true, keep_pass1_length, make_bend_data, map_pair};
    return complete_cut_open_loop(s, rules);
}

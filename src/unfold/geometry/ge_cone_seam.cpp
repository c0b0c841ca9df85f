// Finding the seam of a closed cone or cylinder face: the first two
// overlapping boundary lines (as they came from the model); the face is then
// cut open along the line through them (ge_seam_cut).

#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_seam_cut.h"

bool GeConicalSurface::ResolveSeam()
{
    const GeLine* seam[2] = {nullptr, nullptr};
    GeLine seam_line[2];
    if (!ge_find_seam_lines(*this, true, seam, seam_line))
        return true;

    const GePoint4 s = seam_line[0].GetStart();
    const GeVector3 direction = IsCylinder() ? GetAxis() : seam_line[0].GetEnd().Subtract(s).Normalized();
    const GeSeam cut = ge_seam_along(seam, seam_line, s, direction, 1e9);
    auto loops = ge_cut_at_seam(*this, cut);
    DeleteLoops();
    for (auto& loop : loops)
        AppendLoopAsIs(std::move(loop));
    return true;
}

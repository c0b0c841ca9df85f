// What the unfold pick tool draws for the sheet: the construction aids of
// the page in front (snap points, bend lines, start line, reference edge).

#include <algorithm>
#include <cmath>

#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page.h"
#include "unfold_workflow/ge_unfold_face.h"

namespace dialogs {

namespace {

// A bend line closer than this to the start line lies on it.
constexpr double on_line_tolerance = 1e-6;

vm_vec3 to_vec(const GePoint4& p) { return {p.x, p.y, p.z}; }
vm_vec3 to_vec(const SPAposition& p) { return {p.x(), p.y(), p.z()}; }

// The distance of p from the infinite line through origin along the unit
// direction.
double distance_from_line(const vm_vec3& p, const vm_vec3& origin, const vm_vec3& direction)
{
    const vm_vec3 d{p.x - origin.x, p.y - origin.y, p.z - origin.z};
    const double along = d.x * direction.x + d.y * direction.y + d.z * direction.z;
    const vm_vec3 off{d.x - along * direction.x, d.y - along * direction.y, d.z - along * direction.z};
    return std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z);
}

void add_line(std::vector<vm_vec3>& lines, const vm_vec3& a, const vm_vec3& b)
{
    lines.push_back(a);
    lines.push_back(b);
}

}  // namespace

UnfoldToolDrawing CUnfoldDialogSheet::GetToolDrawing() const
{
    UnfoldToolDrawing drawing;
    if (!IsSheetVisible())
        return drawing;
    const int page = ActivePageIndex();
    drawing.flip_available = CanFlipDirection();
    const int bend_lines = std::min(m_bendLineStarts.GetSize(), m_bendLineEnds.GetSize());
    if (page == unfold_page_closed && m_blnAnalysed && service_.GetClosedFace() != nullptr) {
        SPAposition start, end;
        const bool has_start = service_.GetClosedStartLine(start, end);
        vm_vec3 a = to_vec(start), b = to_vec(end);
        drawing.snap_points = GetShownSnapPoints();
        const double length =
            std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
        if (has_start && length > 0.0 && !drawing.snap_points.empty() &&
            (m_settings.m_nClosedCurOsnapMode & unfold_workflow::snap_on_face) != 0 &&
            m_settings.m_blnClosedShowBendLines) {
            const vm_vec3 origin = a;
            const vm_vec3 direction{(b.x - a.x) / length, (b.y - a.y) / length, (b.z - a.z) / length};
            for (int i = 0; i < bend_lines; ++i) {
                const vm_vec3 s = to_vec(m_bendLineStarts[i]), e = to_vec(m_bendLineEnds[i]);
                if (distance_from_line(s, origin, direction) >= on_line_tolerance ||
                    distance_from_line(e, origin, direction) >= on_line_tolerance) {
                    add_line(drawing.lines, s, e);
                } else {
                    // The bend line on the start line is drawn as the start line.
                    a = s;
                    b = e;
                }
            }
        }
        if (has_start)
            add_line(drawing.highlighted_lines, a, b);
    } else if (page == unfold_page_manual && m_settings.m_blnManualShowBendLines) {
        for (int i = 0; i < bend_lines; ++i)
            add_line(drawing.lines, to_vec(m_bendLineStarts[i]), to_vec(m_bendLineEnds[i]));
    }
    SPAposition edge_start, edge_end;
    if ((page == unfold_page_automatic || page == unfold_page_manual) && Page(page).ReferenceEdgeEnabled() &&
        service_.GetReferenceEdge(edge_start, edge_end))
        add_line(drawing.highlighted_lines, to_vec(edge_start), to_vec(edge_end));
    return drawing;
}

}  // namespace dialogs

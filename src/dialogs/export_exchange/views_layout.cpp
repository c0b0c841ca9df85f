/*
 * Holds the cells of the views layout, each with an icon, a viewing direction and an up vector.
 * Axis icons go in the base cell, isometric icons in the corners and projection marks on the
 * sides. Axis and isometric icons bring their own view, whereas a mark gets its view from the base
 * cell through UpdateProjections. SetCellView and RotateBase therefore end with that call, and
 * Drop works through SetCellView.
 */
#include "dialogs/export_exchange/views_layout.h"

namespace dialogs {
namespace {

using export_views::base_cell;
using export_views::empty_icon;

// v turned a quarter turn about the unit axis k, by the right-hand rule for
// sign +1: exact, so that four turns give v back.
SPAunit_vector quarter_turn(const SPAunit_vector& v, const SPAunit_vector& k, int sign)
{
    const SPAvector kv(k.x(), k.y(), k.z());
    const SPAvector vv(v.x(), v.y(), v.z());
    // Rotation by 90 degrees, where the cosine term vanishes: * is the cross product and % the dot
    // product. With v (0,1,0) and k (0,0,1), sign +1 gives (-1,0,0) and sign -1 gives (1,0,0).
    const SPAvector turned = (kv * vv) * static_cast<double>(sign) + kv * (kv % vv);
    return normalise(turned);
}

bool is_corner(int cell) { return cell == 0 || cell == 2 || cell == 6 || cell == 8; }
bool is_side(int cell) { return cell == 1 || cell == 3 || cell == 5 || cell == 7; }

}  // namespace

export_views::AxisView icon_view(int icon)
{
    if (export_views::is_axis_icon(icon))
        return export_views::axis_views()[static_cast<std::size_t>(icon)];
    static const std::array<export_views::AxisView, 4> isometric{{
        {normalise(SPAvector(-1, -1, 1)), SPAunit_vector(0, 0, 1)},
        {normalise(SPAvector(1, -1, 1)), SPAunit_vector(0, 0, 1)},
        {normalise(SPAvector(1, 1, 1)), SPAunit_vector(0, 0, 1)},
        {normalise(SPAvector(-1, 1, 1)), SPAunit_vector(0, 0, 1)},
    }};
    // Isometric icons start at 6, so icon 7 takes entry 1. Other icons, marks included, get the
    // view along z with y up.
    if (export_views::is_isometric_icon(icon))
        return isometric[static_cast<std::size_t>(icon - 6)];
    return {SPAunit_vector(0, 0, 1), SPAunit_vector(0, 1, 0)};
}

ViewsLayout::ViewsLayout()
{
    for (export_views::ViewCell& c : cells_) {
        c.icon = empty_icon;
        c.direction = SPAunit_vector(0, 0, 1);
        c.up = SPAunit_vector(0, 1, 0);
    }
}

bool ViewsLayout::IsAllowed(int cell, int icon)
{
    // Tested before the cell range, so an empty icon passes for any cell number; SetCellView needs
    // its own range check for that reason.
    if (icon == empty_icon)
        return true;
    if (cell < 0 || cell >= export_views::layout_cells)
        return false;
    if (export_views::is_axis_icon(icon))
        return cell == base_cell;
    if (export_views::is_isometric_icon(icon))
        return is_corner(cell);
    if (icon == first_angle_mark || icon == third_angle_mark)
        return is_side(cell);
    return false;
}

bool ViewsLayout::SetCellView(int cell, int icon)
{
    if (cell < 0 || cell >= export_views::layout_cells || !IsAllowed(cell, icon))
        return false;
    export_views::ViewCell& c = cells_[static_cast<std::size_t>(cell)];
    c.icon = icon;
    // A new axis icon also resets the up vector, which undoes earlier turns of the base. Marks and
    // the empty icon leave the old vectors in place.
    if (export_views::is_axis_icon(icon) || export_views::is_isometric_icon(icon)) {
        const export_views::AxisView view = icon_view(icon);
        c.direction = view.direction;
        c.up = view.up;
    }
    UpdateProjections();
    return true;
}

int ViewsLayout::GetCellView(int cell) const
{
    if (cell < 0 || cell >= export_views::layout_cells)
        return empty_icon;
    return cells_[static_cast<std::size_t>(cell)].icon;
}

// Does not touch the side cells; they follow at the next UpdateProjections.
void ViewsLayout::set_base_up(const SPAunit_vector& up) { cells_[base_cell].up = up; }

void ViewsLayout::UpdateProjections()
{
    const export_views::ViewCell& base = cells_[base_cell];
    if (base.icon == empty_icon)
        return;
    const SPAunit_vector d = base.direction;
    const SPAunit_vector u = base.up;
    // The third axis, up cross direction: up (0,1,0) and direction (0,0,1) give (1,0,0).
    const SPAunit_vector s = normalise(SPAvector(u.x(), u.y(), u.z()) * SPAvector(d.x(), d.y(), d.z()));
    struct Side {
        int cell;
        bool about_up;    // else about s, and the up turns too
        int first_angle;  // the turn for mark 10; any other mark turns the other way
    };
    // Cells 3 and 5 turn about the up vector, 1 and 7 about s. With direction (0,0,1) and up
    // (0,1,0), cell 5 gets direction (-1,0,0) for first_angle_mark and (1,0,0) for the other mark.
    for (const Side& side : {Side{3, true, +1}, Side{5, true, -1}, Side{1, false, +1}, Side{7, false, -1}}) {
        export_views::ViewCell& c = cells_[static_cast<std::size_t>(side.cell)];
        if (c.icon == empty_icon)
            continue;
        const int sign = c.icon == first_angle_mark ? side.first_angle : -side.first_angle;
        const SPAunit_vector& axis = side.about_up ? u : s;
        c.direction = quarter_turn(d, axis, sign);
        c.up = side.about_up ? u : quarter_turn(u, axis, sign);
    }
}

bool ViewsLayout::RotateBase()
{
    export_views::ViewCell& base = cells_[base_cell];
    if (base.icon == empty_icon)
        return false;
    // The direction is the axis, so it stays; four calls bring the up vector back.
    base.up = quarter_turn(base.up, base.direction, +1);
    UpdateProjections();
    return true;
}

int ViewsLayout::Drop(int icon, int source, int target)
{
    if (source == target) {
        // Both are no_cell: the icon was not dragged to a cell, so the base cell is tried, which
        // accepts axis icons and refuses the rest.
        if (source == no_cell)
            SetCellView(base_cell, icon);
        return source;  // a click on a filled cell shows its view
    }
    // The source is emptied before the target is checked, so an icon dropped outside the layout or
    // on a cell that does not allow it is removed.
    if (source != no_cell)
        SetCellView(source, empty_icon);
    if (target != no_cell && IsAllowed(target, icon) && SetCellView(target, icon))
        return target;
    return no_cell;
}

}  // namespace dialogs

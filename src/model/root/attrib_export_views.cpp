/*
 * Stores a grid of cell values, a few numbers and switches, a direction and a file name as an
 * attribute on an entity. The setters pass the member and its new value to set_field, while
 * restoring assigns the direction directly. Both of those routes send the direction through
 * up_or_default, so neither stores a zero vector. Callers create the attribute through the api
 * function and find it again by walking the owner's attribute chain.
 */
#include "model/root/attrib_export_views.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"

#include <cstdio>

KERNEL_ENTITY_DEF_RECORD(attrib_export_views, "attrib_export_views")

namespace {

const SPAunit_vector default_up(0, 0, 1);

// The comparison is exact: only (0, 0, 0) is replaced, and a tiny but nonzero vector passes
// unchanged.
SPAunit_vector up_or_default(const SPAunit_vector& up)
{
    return up.x() == 0 && up.y() == 0 && up.z() == 0 ? default_up : up;
}

bool is_cell(int cell) { return cell >= 0 && cell < attrib_export_views::cell_count; }

}  // namespace

// The array member has no initialiser of its own, so without the fill its cells would hold
// indeterminate values.
attrib_export_views::attrib_export_views(ENTITY* owner) : attrib_qvl(owner) { view_settings_.fill(empty_cell); }

int attrib_export_views::get_ViewSetting(int cell) const
{
    return is_cell(cell) ? view_settings_[static_cast<std::size_t>(cell)] : empty_cell;
}

void attrib_export_views::set_ViewSetting(int cell, int value)
{
    // Only the index is checked here: 8 is the last one accepted, and value goes on as given.
    if (is_cell(cell))
        set_field(view_settings_[static_cast<std::size_t>(cell)], value);
}

void attrib_export_views::set_ScaleFrom(double value) { set_field(scale_from_, value); }
void attrib_export_views::set_ScaleTo(double value) { set_field(scale_to_, value); }
void attrib_export_views::set_ViewSpacing(double value) { set_field(view_spacing_, value); }
void attrib_export_views::set_HiddenLines(bool on) { set_field(hidden_lines_, on); }
void attrib_export_views::set_CheckPattern(bool on) { set_field(check_pattern_, on); }
void attrib_export_views::set_UpDirection(const SPAunit_vector& up) { set_field(up_direction_, up_or_default(up)); }
void attrib_export_views::set_FileName(const std::string& name) { set_field(file_name_, name); }

void attrib_export_views::save_UpDirection(ENTITY_LIST& /*list*/) const { write_vector(up_direction_); }

void attrib_export_views::restore_UpDirection(int /*version*/) { up_direction_ = up_or_default(read_unit_vector()); }

void attrib_export_views::debug_fields(FILE* fp) const
{
    if (fp == nullptr)
        return;
    std::fprintf(fp, "  cells");
    for (int v : view_settings_)
        std::fprintf(fp, " %d", v);
    std::fprintf(fp, "\n  scale %g : %g spacing %g hidden lines %d flat pattern %d\n", scale_from_, scale_to_,
                 view_spacing_, hidden_lines_ ? 1 : 0, check_pattern_ ? 1 : 0);
    std::fprintf(fp, "  up (%g, %g, %g) file \"%s\"\n", up_direction_.x(), up_direction_.y(), up_direction_.z(),
                 file_name_.c_str());
}

bool is_attrib_export_views(const ENTITY* e) { return is_type<attrib_export_views>(e); }

attrib_export_views* find_attrib_export_views(const ENTITY* e)
{
    if (e == nullptr)
        return nullptr;
    // The cast relies on the type test just before it.
    for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next())
        if (is_attrib_export_views(a))
            return static_cast<attrib_export_views*>(a);
    return nullptr;
}

outcome api_qvl_create_attrib_export_views(ENTITY* owner, attrib_export_views** out)
{
    return api_run([&]() -> outcome {
        // A null owner fails before anything is allocated, and the caller's out pointer is then
        // left as it was.
        if (owner == nullptr)
            return outcome(spaacis_api_errmod.message_code(0));
        auto* made = new attrib_export_views(owner);
        if (out != nullptr)
            *out = made;
        return outcome();
    });
}

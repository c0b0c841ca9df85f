/*
 * Runs one editing session over the holder's library, from Open to Accept or Cancel. Open has to
 * come first, because it takes the snapshot that Cancel writes back and sets the selected row.
 * Each edit copies the library in force, changes the copy and passes it to Save, so a failed write
 * leaves both the library and the selection alone. Rows count from 1 here and from 0 in
 * MaterialLibrary, hence the subtractions. store_test_bends works on the holder directly, so an
 * open session keeps its selected row.
 */
#include "compensation/materials_session.h"

#include <algorithm>

#include "compensation/parts_material.h"
#include "compensation/test_bend_fit.h"
#include "options/neighbour_services.h"
#include "platform/services/program_files.h"

namespace compensation {

namespace {

constexpr int ids_invalid_ri_or_k_factor = 62023;

void remove_user_file(const std::string& name)
{
    // The error_code overload keeps a missing file or a failed removal from throwing; a backup
    // left behind does not stop the caller.
    std::error_code ignored;
    std::filesystem::remove(services::user_data_folder() / name, ignored);
}

}  // namespace

std::optional<std::string> MaterialsSession::Open()
{
    holder_.LoadSettings(false);
    holder_.CreateDefaultLibrary();
    std::optional<std::string> problem;
    FileError error;
    if (!holder_.ReloadLibrary(&error))
        problem = holder_.LibraryFileName() + ": " + error.describe();
    // The file as it was, even one that was refused, is what Cancel puts back.
    opening_library_ = Library();
    // The raw bytes are kept beside the parsed library because the two differ when the file was
    // refused. If the bytes cannot be read, the text of the library in force takes their place.
    opening_bytes_ = services::read_program_file(holder_.LibraryFileName()).value_or(opening_library_.bytes());
    services::write_user_file(backup_file_name(holder_.LibraryFileName()), opening_bytes_);
    // The saved row may come from a longer library: row 7 with three rows becomes 3. For an empty
    // library the lower bound drops to 0, since clamp needs a lower bound no greater than the
    // upper one.
    selected_ = std::clamp(holder_.m_intSelected, RowCount() == 0 ? 0 : 1, static_cast<int>(RowCount()));
    return problem;
}

void MaterialsSession::SelectRow(int row)
{
    if (row >= 1 && row <= static_cast<int>(RowCount()))
        selected_ = row;
}

std::string MaterialsSession::SelectedName() const
{
    return selected_ >= 1 ? Library().at(static_cast<std::size_t>(selected_ - 1)).name : std::string();
}

std::optional<std::string> MaterialsSession::AddMaterial(std::string_view name)
{
    if (!is_valid_material_name(name))
        return "A material name must not be empty and must not hold \"$\" or a line break.";
    if (Library().find(name))
        return "The library holds a material \"" + std::string(name) + "\" already.";
    MaterialLibrary library = Library();
    MaterialRecord record;
    record.name = std::string(name);
    // Only the strengths get a starting value. RI and KF stay 0, so Accept refuses the new row
    // until they are filled, for instance by store_test_bends.
    record.RM = 100;
    record.RE = 100;
    library.append(record);
    if (!Save(library))
        return "The material library could not be written.";
    return std::nullopt;
}

bool MaterialsSession::RemoveRow(int row)
{
    if (row < 1 || row > static_cast<int>(RowCount()))
        return false;
    MaterialLibrary library = Library();
    library.remove(static_cast<std::size_t>(row - 1));
    if (!Save(library))
        return false;
    // With row 3 selected, removing row 1 makes it 2, and removing row 3 itself also gives 2.
    // Removing a selected row 1 keeps 1.
    if (row < selected_)
        --selected_;
    else if (row == selected_)
        selected_ = std::max(row - 1, 1);
    // RowCount already reflects the saved library, so removing the last remaining material brings
    // the selection to 0.
    selected_ = std::min(selected_, static_cast<int>(RowCount()));
    return true;
}

bool MaterialsSession::SetStrengths(int row, double rm, double re)
{
    if (row < 1 || row > static_cast<int>(RowCount()))
        return false;
    MaterialLibrary library = Library();
    MaterialRecord record = library.at(static_cast<std::size_t>(row - 1));
    record.RM = rm;
    record.RE = re;
    library.replace_main_line(static_cast<std::size_t>(row - 1), record);
    return Save(library);
}

bool MaterialsSession::ResetLibrary()
{
    if (!Save(MaterialLibrary::from_records(default_materials(current_library_units()))))
        return false;
    // This sets the holder's current material in memory to the first default; the profile is not
    // written here.
    holder_.LoadSettings(true);
    selected_ = 1;
    return true;
}

void MaterialsSession::Reload() { holder_.ReloadLibrary(); }

int MaterialsSession::Accept()
{
    if (selected_ < 1)
        return ids_invalid_ri_or_k_factor;
    const MaterialRecord& record = Library().at(static_cast<std::size_t>(selected_ - 1));
    // The negated comparison refuses a NaN radius as well. The limits 0.3 and 2.0 themselves are
    // accepted.
    if (!(record.RI > 0.0) || record.KF < 0.3 || record.KF > 2.0)
        return ids_invalid_ri_or_k_factor;
    // Selecting reloads the library, which the record belongs to.
    const std::string name = record.name;
    holder_.SelectMaterial(name);
    remove_user_file(backup_file_name(holder_.LibraryFileName()));
    // Every part of the active document takes the material, then all are
    // regenerated so their bends use its K-factor.
    NeighbourSlot<ActivePartsMaterial>::get().give_every_part(name);
    options::regenerate_active_model();
    return 0;
}

bool MaterialsSession::Cancel()
{
    // The file goes back first: if that fails, the library in force and the backup both remain,
    // and Cancel can be tried again.
    if (!services::write_user_file(holder_.LibraryFileName(), opening_bytes_))
        return false;
    holder_.UseLibrary(opening_library_);
    remove_user_file(backup_file_name(holder_.LibraryFileName()));
    return true;
}

bool MaterialsSession::Save(const MaterialLibrary& library) { return holder_.SaveLibrary(library); }

// An empty answer means success, while a contained 0 is a refusal without a message, so callers
// must test whether there is a value rather than whether it is non-zero.
std::optional<int> store_test_bends(CMaterialsHolder& holder, std::string_view name, const TestBend& case1,
                                    const TestBend& case2)
{
    if (const int id = check_test_bend_entries(case1, case2))
        return id;
    const FitOutcome outcome = fit_material_coefficients(case1, case2, current_library_units());
    if (!outcome.fit)
        return outcome.message_id;
    // Reloading bases the change on the file's present state. The record starts as a copy of the
    // stored one, so its name and strengths survive the fit.
    holder.ReloadLibrary();
    const auto index = holder.Library().find(name);
    if (!index)
        return -1;
    MaterialLibrary library = holder.Library();
    MaterialRecord record = library.at(*index);
    apply_fit(record, *outcome.fit);
    record.bend1 = case1;
    record.bend2 = case2;
    library.replace(*index, record, true);
    if (!holder.SaveLibrary(library))
        return -1;
    return std::nullopt;
}

}  // namespace compensation

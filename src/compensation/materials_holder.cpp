/*
 * Keeps the current material and the library in force for the run, and moves them between memory,
 * the settings profile and the library file. The material's values are copies, so reloading or
 * replacing the library does not alter them; they change through LoadSettings, TakeMaterial or a
 * direct write to the public fields. Library changes are built completely before they replace
 * library_, so a failed read or write leaves the previous one usable. Name lookups reload from
 * disk first, which ends the life of references into the old library.
 */
#include "compensation/materials_holder.h"

#include "platform/services/c_locale.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

namespace compensation {

namespace {

MaterialCoefficients coefficients_of(const MaterialRecord& r) { return {r.RC1, r.RC2, r.RC3, r.KC}; }

// Stored as text with sixteen decimals, finer than the eight of the library file, so a saved
// coefficient loses little when get_double reads it back.
void set_double(std::string_view name, double value)
{
    services::SettingsProfile::current().set_string(CMaterialsHolder::section, name,
                                                    services::c_format("%.16f", value));
}

double get_double(std::string_view name, double default_value)
{
    const auto text = services::SettingsProfile::current().raw_text(CMaterialsHolder::section, name);
    return text ? services::c_atof(*text) : default_value;
}

}  // namespace

// A second call replaces the holder and destroys the previous one, so pointers and references
// obtained earlier must not be kept across it.
CMaterialsHolder& CMaterialsHolder::Create()
{
    instance_ = std::make_unique<CMaterialsHolder>();
    return *instance_;
}

void CMaterialsHolder::Destroy() { instance_.reset(); }

MaterialCoefficients CMaterialsHolder::Coefficients() const
{
    return {m_dblSelectedRC1, m_dblSelectedRC2, m_dblSelectedRC3, m_dblSelectedKC};
}

void CMaterialsHolder::LoadSettings(bool defaults_only)
{
    // The defaults go in first because each profile read below passes the member's present value
    // as its fallback. An entry missing from the profile therefore keeps the default of the unit
    // system in force.
    TakeMaterial(default_materials(current_library_units()).front(), 1);
    if (defaults_only)
        return;
    const auto& profile = services::SettingsProfile::current();
    m_strMaterialName = profile.get_string(section, "m_strMaterialName", m_strMaterialName);
    m_intSelected = profile.get_int(section, "m_intSelected", m_intSelected);
    m_dblSelectedRM = get_double("m_dblSelectedRM", m_dblSelectedRM);
    m_dblSelectedRE = get_double("m_dblSelectedRE", m_dblSelectedRE);
    m_dblSelectedRC1 = get_double("m_dblSelectedRC1", m_dblSelectedRC1);
    m_dblSelectedRC2 = get_double("m_dblSelectedRC2", m_dblSelectedRC2);
    m_dblSelectedRC3 = get_double("m_dblSelectedRC3", m_dblSelectedRC3);
    m_dblSelectedKC = get_double("m_dblSelectedKC", m_dblSelectedKC);
}

void CMaterialsHolder::TakeMaterial(const MaterialRecord& record, int row)
{
    m_strMaterialName = record.name;
    m_intSelected = row;
    m_dblSelectedRM = record.RM;
    m_dblSelectedRE = record.RE;
    m_dblSelectedRC1 = record.RC1;
    m_dblSelectedRC2 = record.RC2;
    m_dblSelectedRC3 = record.RC3;
    m_dblSelectedKC = record.KC;
}

// The keys must match those read in LoadSettings, or a value silently returns to its default at
// the next load.
void CMaterialsHolder::SaveSettings() const
{
    auto& profile = services::SettingsProfile::current();
    profile.set_string(section, "m_strMaterialName", m_strMaterialName);
    profile.set_int(section, "m_intSelected", m_intSelected);
    set_double("m_dblSelectedRM", m_dblSelectedRM);
    set_double("m_dblSelectedRE", m_dblSelectedRE);
    set_double("m_dblSelectedRC1", m_dblSelectedRC1);
    set_double("m_dblSelectedRC2", m_dblSelectedRC2);
    set_double("m_dblSelectedRC3", m_dblSelectedRC3);
    set_double("m_dblSelectedKC", m_dblSelectedKC);
}

bool CMaterialsHolder::ReloadLibrary(FileError* error)
{
    const std::string name = LibraryFileName();
    // Looking for the file first separates a missing library from an unreadable one. A missing one
    // counts as success with the defaults in memory, and nothing is written; an unreadable one is
    // an error.
    if (!services::find_program_file(name)) {
        library_ = MaterialLibrary::from_records(default_materials(current_library_units()));
        return true;
    }
    const auto bytes = services::read_program_file(name);
    if (!bytes)
        return refuse(error, 0, "cannot read " + name);
    auto parsed = MaterialLibrary::parse(*bytes, error);
    if (!parsed)
        return false;
    library_ = std::move(*parsed);
    return true;
}

bool CMaterialsHolder::SaveLibrary(const MaterialLibrary& library, std::string* error)
{
    // The write comes before the assignment, so memory never gets ahead of the file when writing
    // fails.
    if (!services::write_user_file(LibraryFileName(), library.bytes(), error))
        return false;
    library_ = library;
    return true;
}

bool CMaterialsHolder::CreateDefaultLibrary()
{
    // Existence is enough here: a file found in either folder is neither parsed nor loaded, so its
    // contents still need ReloadLibrary.
    if (services::find_program_file(LibraryFileName()))
        return true;
    return SaveLibrary(MaterialLibrary::from_records(default_materials(current_library_units())));
}

bool CMaterialsHolder::HasMaterial(std::string_view name)
{
    if (name.empty())
        return false;
    // The result is not looked at: when the file is refused, the search runs on the library
    // already in force.
    ReloadLibrary();
    return library_.find(name).has_value();
}

bool CMaterialsHolder::SelectMaterial(std::string_view name)
{
    if (name.empty())
        return false;
    ReloadLibrary();
    const auto index = library_.find(name);
    if (!index)
        return false;
    // The index from find counts from 0 and the stored row from 1, so the first material is saved
    // as row 1.
    TakeMaterial(library_.at(*index), static_cast<int>(*index) + 1);
    SaveSettings();
    return true;
}

MaterialCoefficients current_material_coefficients()
{
    if (const CMaterialsHolder* holder = CMaterialsHolder::Instance())
        return holder->Coefficients();
    return coefficients_of(default_materials(current_library_units()).front());
}

}  // namespace compensation

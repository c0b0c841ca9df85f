#pragma once
// The keeper of the current material for the whole run: its name, its row in
// the library and the values copied out of it, kept in the profile section
// "DialogMaterials", together with the library of the current unit system as
// last read. The Materials dialog edits both; the K-factor of the method
// "Acc. to material" and the bend-radius calculation read the current values.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "compensation/file_error.h"
#include "compensation/material_library.h"

namespace compensation {

// The coefficients the calculations need of the current material.
struct MaterialCoefficients {
    double RC1 = 0;
    double RC2 = 0;
    double RC3 = 0;
    double KC = 0;
};

class CMaterialsHolder {
public:
    static constexpr std::string_view section = "DialogMaterials";
    static constexpr std::string_view position_name = "Materials";

    // The one holder of the run (tests make and drop their own).
    static CMaterialsHolder& Create();
    static void Destroy();
    static CMaterialsHolder* Instance() { return instance_.get(); }

    std::string m_strMaterialName;
    int m_intSelected = 1;  // the current material's 1-based row in the library
    double m_dblSelectedRM = 0;
    double m_dblSelectedRE = 0;
    double m_dblSelectedRC1 = 0;
    double m_dblSelectedRC2 = 0;
    double m_dblSelectedRC3 = 0;
    double m_dblSelectedKC = 0;

    std::string GetMaterialName() const { return m_strMaterialName; }
    MaterialCoefficients Coefficients() const;

    // The defaults of the unit system in force (the library's first
    // material), then, unless defaults_only, the profile's values over them.
    void LoadSettings(bool defaults_only);
    void SaveSettings() const;

    // "materials_metric.txt" or "materials_inch.txt" by the unit system in force.
    std::string LibraryFileName() const { return library_file_name(current_library_units()); }

    // Reads the library of the current unit system (the user's copy first,
    // else the program folder's; the default materials when neither exists).
    // A file that cannot be read or is refused leaves the library in force.
    bool ReloadLibrary(FileError* error = nullptr);
    const MaterialLibrary& Library() const { return library_; }
    // Writes the library atomically to the user folder and puts it in force;
    // on failure the file and the library in force stay as they were.
    bool SaveLibrary(const MaterialLibrary& library, std::string* error = nullptr);
    // Puts a library in force without writing it (one that was in force before).
    void UseLibrary(MaterialLibrary library) { library_ = std::move(library); }
    // Writes the default library when the current one exists in neither folder.
    bool CreateDefaultLibrary();

    // Whether the library on disk holds a material of that name.
    bool HasMaterial(std::string_view name);
    // Makes the named material current, its name, row and values together,
    // and saves the settings. False, nothing changed, when it is not there.
    bool SelectMaterial(std::string_view name);

private:
    // Name, row and values of one material, always together.
    void TakeMaterial(const MaterialRecord& record, int row);

    static inline std::unique_ptr<CMaterialsHolder> instance_;
    MaterialLibrary library_;
};

// The current material's coefficients, or those of the default library's
// "Mild Steel" of the unit system in force while no holder exists.
MaterialCoefficients current_material_coefficients();

}  // namespace compensation

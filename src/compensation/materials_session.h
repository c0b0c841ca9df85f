#pragma once
// One showing of the Materials dialog, without its widgets: the library as
// it stands while the dialog is open, the selected row, and what Add,
// Remove, a strength edit, Reset, OK and Cancel do to the library file and
// to the current material. Every change is written to the user's library at
// once, atomically; Cancel writes the library of the opening back, so the
// file is never missing or half-written. The current material changes only
// on OK, its name and values together.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "compensation/material_library.h"
#include "compensation/materials_holder.h"

namespace compensation {

class MaterialsSession {
public:
    explicit MaterialsSession(CMaterialsHolder& holder) : holder_(holder) {}

    // Settings from the profile, the default library when none exists, the
    // library read (a refused file leaves the one in force and is reported in
    // the answer) and a backup of it beside the library.
    std::optional<std::string> Open();

    const MaterialLibrary& Library() const { return holder_.Library(); }
    std::size_t RowCount() const { return Library().size(); }
    // The selected row, 1-based; 0 when the library is empty.
    int SelectedRow() const { return selected_; }
    void SelectRow(int row);
    std::string SelectedName() const;

    // Adds a material with zero values. The refusal text when the name is
    // empty, holds "$" or a line break, or is in the library already.
    std::optional<std::string> AddMaterial(std::string_view name);
    // Removes a row and keeps the selected material selected; when that is
    // the removed one, the row above it (or the new first row).
    bool RemoveRow(int row);
    // Rewrites a row's strengths (only its main line changes).
    bool SetStrengths(int row, double rm, double re);
    // The default library of the unit system, and the default current material.
    bool ResetLibrary();
    // Reads the library again (after the test-bend data were stored).
    void Reload();

    // The message id that refuses the selected row (Ri not above 0, or K-factor
    // outside 0.3..2.0), else 0 after making it the current material and
    // dropping the backup.
    int Accept();
    // Puts the library of the opening back; the current material stays.
    bool Cancel();

private:
    bool Save(const MaterialLibrary& library);

    CMaterialsHolder& holder_;
    std::string opening_bytes_;
    MaterialLibrary opening_library_;
    int selected_ = 0;
};

// Writes the fitted test-bend data into the named material's block. The
// refusing message id (0 for a silent refusal, or when a failed write leaves
// the library unchanged: then the answer is -1), else nothing.
std::optional<int> store_test_bends(CMaterialsHolder& holder, std::string_view name, const TestBend& case1,
                                    const TestBend& case2);

}  // namespace compensation

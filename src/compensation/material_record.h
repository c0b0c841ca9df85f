#pragma once
// One material of the material library: its strength values, the
// coefficients that predict a bend's inner radius, the K-factor constant of
// the method "Acc. to material", and the two test bends they were fitted to.

#include <string>
#include <string_view>
#include <vector>

namespace compensation {

// One measured 90-degree test bend, lengths in the library's unit.
struct TestBend {
    double W = 0;   // die width (V opening)
    double Aw = 0;  // die angle, degrees
    double Rd = 0;  // die edge radius
    double F1 = 0;  // the two flange lengths, measured outside
    double F2 = 0;
    double Ri = 0;  // inner radius
    double t = 0;   // thickness
    double UL = 0;  // unfolded (flat) length
    double H = 0;   // total height over a pin
    double D = 0;   // pin diameter
};

struct MaterialRecord {
    std::string name;
    double RI = 0;  // inner radius of the reference bend
    double KF = 0;  // K-factor at Ri/t = 1 (1 + KC)
    double RM = 0;  // tensile strength, MPa
    double RE = 0;  // yield strength Rp0.2, MPa
    double RC1 = 0;
    double RC2 = 0;
    double RC3 = 0;
    double WEFF = 0;  // effective width of the reference die
    double KC = 0;
    TestBend bend1;
    TestBend bend2;
};

enum class LibraryUnits { millimetres, inches };

// The unit system of the General options (millimetres while no options exist).
LibraryUnits current_library_units();

// "materials_metric.txt" or "materials_inch.txt".
std::string library_file_name(LibraryUnits units);
// The library's name up to its last "." followed by "_copy.txt".
std::string backup_file_name(std::string_view library_name);

// The three materials a new library starts with, in order: Mild Steel,
// Aluminium, Stainless Steel (names from the string table).
std::vector<MaterialRecord> default_materials(LibraryUnits units);

// A name the library can hold: not empty, no "$" (it would end or forge a
// tag) and no line break (it would split the block).
bool is_valid_material_name(std::string_view name);

// The four lines of a block, without line ends. With whole_strengths RM and
// RE are written as whole numbers, as the test-bend dialog writes them.
std::string material_main_line(const MaterialRecord& record, bool whole_strengths = false);
std::string material_coefficient_line(const MaterialRecord& record);
std::string test_bend_line(const TestBend& bend, std::string_view suffix);  // suffix "01" or "02"

}  // namespace compensation

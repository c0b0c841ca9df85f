/*
 * Turns material records into the tagged text lines of a library block and supplies the built-in
 * records, file names and unit choice that go with them. The answer of current_library_units picks
 * both the library file and the matching default set. The line builders put the name into the text
 * unescaped, so is_valid_material_name has to be asked before a name enters a record. Nothing is
 * stored between calls.
 */
#include "compensation/material_record.h"

#include <limits>

#include "options/options_holder.h"
#include "platform/services/c_locale.h"
#include "platform/services/string_table.h"

namespace compensation {

namespace {

constexpr int ids_mild_steel = 62041;
constexpr int ids_aluminium = 62042;
constexpr int ids_stainless_steel = 62043;

// Fixed notation with eight decimals between two copies of the tag: RI with 3.06728 gives
// [$RI$3.06728000$RI$]. Digits past the eighth decimal are lost in the text.
std::string tagged(std::string_view tag, double value)
{
    const std::string t(tag);
    return "[$" + t + "$" + services::c_format("%.8f", value) + "$" + t + "$]";
}

MaterialRecord record(int name_id, double ri, double kf, double rm, double re, double rc1, double rc2, double rc3,
                      double weff, double kc, TestBend bend1, TestBend bend2)
{
    return MaterialRecord{services::load_string(name_id), ri, kf, rm, re, rc1, rc2, rc3, weff, kc, bend1, bend2};
}

// The fraction cut off, kept inside the int range.
int whole_number(double value)
{
    // The negated test also catches NaN, which gives the smallest int. Both bounds are settled
    // before the cast because converting NaN or an out-of-range double to int is undefined; 410.9
    // gives 410.
    if (!(value > std::numeric_limits<int>::min()))
        return value > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    if (value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

}  // namespace

LibraryUnits current_library_units()
{
    // GetGeneral is reached only when the options exist. Units type 0 means inches; other values
    // fall through to millimetres.
    if (COptionsHolder::HasGeneral() && COptionsHolder::GetGeneral().GetUnitsType() == 0)
        return LibraryUnits::inches;
    return LibraryUnits::millimetres;
}

std::string library_file_name(LibraryUnits units)
{
    return units == LibraryUnits::inches ? "materials_inch.txt" : "materials_metric.txt";
}

std::string backup_file_name(std::string_view library_name)
{
    // Without a dot rfind gives npos and substr keeps the whole name. materials_metric.txt becomes
    // materials_metric_copy.txt.
    const auto dot = library_name.rfind('.');
    return std::string(library_name.substr(0, dot)) + "_copy.txt";
}

// Callers take front() as the fallback material, so the first record has to stay first. In each
// record RC1 and RC2 add up to 1, as in 0.672906 + 0.327094. RM and RE are equal in both sets,
// being in MPa whatever the length unit.
std::vector<MaterialRecord> default_materials(LibraryUnits units)
{
    if (units == LibraryUnits::inches) {
        return {
            record(ids_mild_steel, 0.1182, 0.92, 410, 280, 0.67030662, 0.32969338, 3.24732159, 0.589671, -0.08166183,
                   {0.5, 88, 0.0625, 2.067, 2.067, 0.1, 0.0747, 4, 1.25, 1},
                   {0.875, 88, 0.15625, 2.074, 2.0738, 0.147, 0.0747, 4, 1.25, 1}),
            record(ids_aluminium, 0.0784, 1.08, 110, 85, 0.20819197, 0.79180803, 4.30944107, 0.589671, 0.07854422,
                   {0.5, 88, 0.0625, 2.057, 2.0569, 0.072, 0.072, 4, 1.25, 1},
                   {0.875, 88, 0.15625, 2.058, 2.0586, 0.083, 0.072, 4, 1.25, 1}),
            record(ids_stainless_steel, 0.1257, 0.86, 520, 210, 0.7367741, 0.2632259, 3.10663507, 0.589671, -0.13876906,
                   {0.5, 88, 0.0625, 2.074, 2.07, 0.106, 0.0781, 4, 1.25, 1},
                   {0.875, 88, 0.15625, 2.08, 2.08, 0.16, 0.0781, 4, 1.25, 1}),
        };
    }
    return {
        record(ids_mild_steel, 3.06728, 0.91792, 410, 280, 0.672906, 0.327094, 3.255365, 15.152104, -0.082078,
               {12, 88, 2.5, 51.6, 51.5, 2.4, 2, 99.6, 37.5, 30}, {20, 60, 2, 51.9, 52, 3.7, 2, 100, 37.5, 30}),
        record(ids_aluminium, 2.15399, 1.078982, 110, 85, 0.19767, 0.80233, 4.14388, 15.152104, 0.078982,
               {12, 88, 2.5, 51.6, 51.56, 2.0, 2, 100, 37.5, 30}, {20, 60, 2, 51.7, 51.64, 2.3, 2, 100.1, 37.5, 30}),
        record(ids_stainless_steel, 3.269934, 0.860232, 520, 210, 0.739066, 0.260934, 3.098707, 15.152104, -0.13977,
               {12, 88, 2.5, 51.8, 51.9, 2.5, 2, 100.1, 37.5, 30}, {20, 60, 2, 52.1, 52.1, 4.0, 2, 100.1, 37.5, 30}),
    };
}

bool is_valid_material_name(std::string_view name)
{
    return !name.empty() && name.find_first_of("$\r\n") == std::string_view::npos;
}

std::string material_main_line(const MaterialRecord& r, bool whole_strengths)
{
    std::string line = "[$M$" + r.name + "$M$] " + tagged("RI", r.RI) + " " + tagged("KF", r.KF) + " ";
    // An RM of 410.7 is written as 410 here, but as 410.70000000 in the other branch.
    if (whole_strengths) {
        line += services::c_format("[$RM$%d$RM$] [$RE$%d$RE$]", whole_number(r.RM), whole_number(r.RE));
    } else {
        line += tagged("RM", r.RM) + " " + tagged("RE", r.RE);
    }
    return line;
}

std::string material_coefficient_line(const MaterialRecord& r)
{
    return "\t" + tagged("RC1", r.RC1) + tagged("RC2", r.RC2) + tagged("RC3", r.RC3) + tagged("WEFF", r.WEFF) +
           tagged("KC", r.KC);
}

std::string test_bend_line(const TestBend& b, std::string_view suffix)
{
    // The suffix becomes part of each tag, W_01 against W_02, which keeps the values of the two
    // bends apart within one block.
    const std::string s = "_" + std::string(suffix);
    return "\t" + tagged("W" + s, b.W) + tagged("Aw" + s, b.Aw) + tagged("Rd" + s, b.Rd) + tagged("F1" + s, b.F1) +
           tagged("F2" + s, b.F2) + tagged("Ri" + s, b.Ri) + tagged("t" + s, b.t) + tagged("UL" + s, b.UL) +
           tagged("H" + s, b.H) + tagged("D" + s, b.D);
}

}  // namespace compensation

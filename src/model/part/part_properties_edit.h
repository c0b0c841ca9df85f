#pragma once
// The values Part Properties edits on a part, read and written as one undo
// step: OK changes only what differs, in the dialog's order, and one undo
// brings every value back as it was.

#include <cstdint>
#include <string>

class smpart;

struct PartPropertyValues {
    std::string name;
    std::string comment;
    double thickness = 1.0;
    bool use_default_materials = true;
    std::uint32_t model_colour = 0;             // 0x00BBGGRR
    std::uint32_t pattern_colour = 0;           // pattern edges
    std::uint32_t pattern_specular_colour = 0;  // pattern surface
    int transparency = 0;                       // 0..100
    std::string texture_file;                   // empty: no texture

    bool operator==(const PartPropertyValues&) const = default;
};

PartPropertyValues part_property_values(const smpart& part);

// Writes the values that differ into the part, recorded after one undo
// marker (a change event per value); nothing is recorded when nothing
// differs. True when the part changed.
bool apply_part_property_values(smpart& part, const PartPropertyValues& values);

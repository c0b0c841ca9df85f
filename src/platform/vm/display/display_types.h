#pragma once

#include <string>
#include <string_view>

// Display types are named categories ("Korvane_3D", "ACIS Edges", ...) that
// display objects carry and filter packs include or exclude. Each name is
// registered once per process and then known by its integer id.
int vm_register_display_type(std::string_view name);
// The id of a registered name, 0 when it was never registered.
int vm_find_display_type(std::string_view name);
std::string vm_display_type_name(int type);

// Names the layer itself uses.
inline constexpr std::string_view vm_type_display_object = "vm_display_object";
inline constexpr std::string_view vm_type_faces = "ACIS Faces";
inline constexpr std::string_view vm_type_edges = "ACIS Edges";
inline constexpr std::string_view vm_type_vertices = "ACIS Vertices";

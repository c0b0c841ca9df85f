#pragma once

// The kinds of point a position can snap to, as bit codes: masks passed to
// the snapping operations are unions of them. Each code has the text the
// user sees when a position snaps to it (none for the two kinds that give
// no feedback).

#include <string>

enum SnapType : int {
    snap_start = 1,
    snap_mid_point = 2,
    snap_end = 4,
    snap_intersection = 8,
    snap_projection = 16,
    snap_grid = 32,
    snap_vertex = 64,
    snap_edge_reference = 128,
    snap_centre = 256,
    snap_quadrant_0 = 512,
    snap_quadrant_90 = 1024,
    snap_quadrant_180 = 2048,
    snap_quadrant_270 = 4096,
    snap_join_corner = 8192,
    snap_stored_position = 16384,
};

inline constexpr int snap_every_kind = 0xffff;

struct SnapTypeText {
    int code;
    int string_id;  // 0: no text
    const char* text;
};

// The one table of codes and texts; unknown codes give null.
const SnapTypeText* find_snap_type_text(int code);
// The text of a code, empty for none.
std::string snap_type_text(int code);

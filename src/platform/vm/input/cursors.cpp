/*
 * Maps cursor ids to shapes in one table shared by the whole program.
 */
#include "platform/vm/input/cursors.h"

#include <map>

namespace {
// The table is built on first use, so even a static initialiser elsewhere can register a cursor.
std::map<int, vm_cursor_shape>& shapes()
{
    static std::map<int, vm_cursor_shape> map{{vm_cursor_pan, vm_cursor_shape::open_hand},
                                              {vm_cursor_zoom, vm_cursor_shape::size_vertical},
                                              {vm_cursor_zoom_window, vm_cursor_shape::cross}};
    return map;
}
}  // namespace

// Registering a known id replaces its shape.
void vm_register_cursor(int id, vm_cursor_shape shape) { shapes()[id] = shape; }

vm_cursor_shape vm_cursor_shape_of(int id)
{
    const auto it = shapes().find(id);
    return it == shapes().end() ? vm_cursor_shape::arrow : it->second;
}

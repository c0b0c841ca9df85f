/*
 * Builds an L-shaped mesh from two boxes, a flat one and an upright one that starts at z =
 * thickness. One running key goes through both, so the first box takes keys 1 to 18 and the second
 * 19 to 36.
 */
#include "platform/vm/demo/demo_part.h"

#include <vector>

// Distinct addresses inside one static array, so n has to stay below 4096.
ENTITY* demo_entity_key(int n) {
  static char keys[4096];
  return reinterpret_cast<ENTITY*>(keys + n);
}

namespace {
// A box as six faces and twelve edges.
void add_box(vm_mesh& mesh, const vm_vec3& low, const vm_vec3& high, int& key) {
  const vm_vec3 c[8] = {{low.x, low.y, low.z},  {high.x, low.y, low.z},  {high.x, high.y, low.z},
                        {low.x, high.y, low.z}, {low.x, low.y, high.z},  {high.x, low.y, high.z},
                        {high.x, high.y, high.z}, {low.x, high.y, high.z}};
  // Corners 0 to 3 are the low z side, 4 to 7 lie above them; each face runs counter-clockwise
  // seen from outside.
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  for (const auto& f : faces) mesh.add_planar_polygon(demo_entity_key(key++), {c[f[0]], c[f[1]], c[f[2]], c[f[3]]});
  const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges) mesh.add_edge(demo_entity_key(key++), {c[e[0]], c[e[1]]});
}
}  // namespace

vm_mesh make_demo_bracket(double width, double leg, double thickness) {
  vm_mesh mesh;
  int key = 1;
  add_box(mesh, {0, 0, 0}, {leg, width, thickness}, key);
  add_box(mesh, {0, 0, thickness}, {thickness, width, leg}, key);
  return mesh;
}

/*
 * Builds synthetic meshes in memory for the benchmarks to display, draw and pick. Faces and edges
 * are keyed by made-up entity pointers, so no kernel model is needed for the meshes themselves.
 */
#pragma once

#include <cmath>

#include "platform/vm/display/mesh.h"

// The key is an address in a static array with no ENTITY behind it: compare it, but never
// dereference it. Keep n within 0 to 65535.
inline ENTITY* bench_entity(int n)
{
    static char keys[1 << 16];
    return reinterpret_cast<ENTITY*>(keys + n);
}

// A wavy sheet of about `triangles` triangles in a few faces, like a
// finely faceted curved body; face `raised` (if any) lies 0.5 higher, as
// after an edit of that one face.
inline vm_mesh wavy_sheet(int triangles, int faces, double size, int raised = -1)
{
    vm_mesh mesh;
    const int per_face = triangles / faces;
    // Each face is n by n cells of two triangles, rounded down: 100000 triangles in 8 faces give n
    // = 79, so 99856 in all. Fewer than 2 per face gives n = 0 and divides by zero below.
    const int n = static_cast<int>(std::sqrt(per_face / 2.0));
    for (int f = 0; f < faces; ++f) {
        std::vector<vm_vec3> v, normals;
        std::vector<std::uint32_t> t;
        const double y0 = size * f / faces, h = size / faces;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const double x = size * i / n, y = y0 + h * j / n;
                v.push_back({x, y, 2 * std::sin(x * 0.3) * std::cos(y * 0.3) + (f == raised ? 0.5 : 0.0)});
                // Unnormalised surface normal (-dz/dx, -dz/dy, 1); the constant raise does not
                // alter it.
                normals.push_back(
                    {-0.6 * std::cos(x * 0.3) * std::cos(y * 0.3), 0.6 * std::sin(x * 0.3) * std::sin(y * 0.3), 1});
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // With n = 2, the last cell has a = 4, b = 5, c = 7, d = 8.
                const auto a = static_cast<std::uint32_t>(j * (n + 1) + i);
                const auto b = a + 1, c = a + static_cast<std::uint32_t>(n + 1), d = c + 1;
                t.insert(t.end(), {a, b, d, a, d, c});
            }
        mesh.add_face(bench_entity(100 + f), v, normals, t);
        mesh.add_edge(bench_entity(1000 + f), {{0, y0, 0}, {size, y0, 0}});
    }
    return mesh;
}

// A small box: 12 triangles, 12 edges.
inline vm_mesh small_box(int key, double x, double y, double s)
{
    vm_mesh mesh;
    const vm_vec3 c[8] = {{x, y, 0}, {x + s, y, 0}, {x + s, y + s, 0}, {x, y + s, 0},
                          {x, y, s}, {x + s, y, s}, {x + s, y + s, s}, {x, y + s, s}};
    // Corners run counterclockwise seen from outside, so normals point outwards.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    for (const auto& f : faces)
        mesh.add_planar_polygon(bench_entity(key), {c[f[0]], c[f[1]], c[f[2]], c[f[3]]});
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges)
        mesh.add_edge(bench_entity(key), {c[e[0]], c[e[1]]});
    return mesh;
}

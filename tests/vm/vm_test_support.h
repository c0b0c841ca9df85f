#pragma once

#include <string>

#include "platform/vm/display/mesh.h"

// Kernel entities stand in as distinct addresses: the layer only compares them.
inline ENTITY* fake_entity(int n)
{
    static char keys[1024];
    return reinterpret_cast<ENTITY*>(keys + n);
}

// A square plate of side `size` at height z, facing +z, as one face plus its
// four boundary edges.
inline vm_mesh plate_mesh(ENTITY* face, ENTITY* edges_base, double size, double z)
{
    vm_mesh mesh;
    const double h = size / 2;
    const vm_vec3 c[4] = {{-h, -h, z}, {h, -h, z}, {h, h, z}, {-h, h, z}};
    mesh.add_planar_polygon(face, {c[0], c[1], c[2], c[3]});
    for (int i = 0; i < 4; ++i)
        mesh.add_edge(reinterpret_cast<ENTITY*>(reinterpret_cast<char*>(edges_base) + i), {c[i], c[(i + 1) % 4]});
    return mesh;
}

// A mesh provider that facets fake bodies as plates; counts its calls.
struct fake_plate_provider : vm_mesh_provider {
    double size = 10;
    double z = 0;
    int calls = 0;
    ENTITY* refuse = nullptr;
    bool BuildMesh(ENTITY* entity, vm_mesh& mesh, std::string* why) override
    {
        ++calls;
        if (entity == refuse) {
            if (why)
                *why = "refused";
            return false;
        }
        mesh = plate_mesh(reinterpret_cast<ENTITY*>(reinterpret_cast<char*>(entity) + 1),
                          reinterpret_cast<ENTITY*>(reinterpret_cast<char*>(entity) + 2), size, z);
        return true;
    }
};

/*
 * Follows the corner vertex and the edge running into it through their maps to the outline
 * entities, and reserves generations there for the new pieces.
 */
#include "features/corner_names.h"

#include "features/corner_walk.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/topology/edge.h"

bool take_corner_names(VERTEX* corner, const CornerWalk& walk, CornerNames& names)
{
    const vertexmap* corner_map = find_vertexmap(corner);
    const edgemap* edge_map = find_edgemap(walk.first_edge);
    if (corner_map == nullptr || edge_map == nullptr)
        return false;
    vertexmap* outline_vertex_map = find_vertexmap(corner_map->get_Vertex1D());
    edgemap* outline_edge_map = find_edgemap(edge_map->get_Edge1D());
    // All four maps are checked before the first counter is touched, so a refusal uses up no
    // generation.
    if (outline_vertex_map == nullptr || outline_edge_map == nullptr)
        return false;
    names.outline_vertex = corner_map->get_Vertex1D();
    names.side = corner_map->get_Side3D();
    names.outline_edge = edge_map->get_Edge1D();
    names.vertex_generation = outline_vertex_map->get_NextGeneration();
    // With 5 stored, the new vertices take 6 and 7, and 7 is stored for the next cut.
    outline_vertex_map->set_NextGeneration(names.vertex_generation + 2);
    names.edge_generation = outline_edge_map->take_Generation();
    return true;
}

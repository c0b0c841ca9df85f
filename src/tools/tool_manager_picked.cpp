// What the manager's last pick found, asked for by kind: the tools that work
// on one edge, face or bend line read the pick through these.

#include "model/objects/bend_line.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "tools/tool_manager.h"

ENTITY* vm_qvl_tool_manager::get_PickedEntity(int kind) const
{
    ENTITY* picked = picked_.entity();
    if (picked == nullptr || kind == 0)
        return picked;
    const int code = get_entity_type_code(picked);
    if (code == kind) {
        if (kind != entity_type_codes::bend_line_body)
            return picked;
        const entitymap* map = find_entitymap(picked);
        ENTITY* target = map != nullptr ? map->get_EntityPointer() : nullptr;
        return dynamic_cast<bend_line*>(target) != nullptr ? target : nullptr;
    }
    if (kind == code_plain_face && code == 0)
        return picked;
    if (kind == code_plain_edge && is_EDGE(picked))
        return picked;
    return nullptr;
}

EDGE* vm_qvl_tool_manager::get_PickedEdge() const
{
    ENTITY* picked = picked_.entity();
    if (picked == nullptr)
        return nullptr;
    if (get_entity_type_code(picked) == entity_type_codes::side_face) {
        if (is_EDGE(picked))
            return static_cast<EDGE*>(picked);
        if (!is_FACE(picked))
            return nullptr;
        ENTITY_LIST edges;
        if (!api_get_edges(picked, edges).ok())
            return nullptr;
        for (ENTITY* e : edges)
            if (const edgemap* map = find_edgemap(e); map != nullptr && map->get_Side3D() == 0)
                return static_cast<EDGE*>(e);
        // A side a cut trimmed (the strip beside a relief that set the edge
        // next to it back) keeps no map on its edges; its edge on the main
        // face is the one whose two ends are mapped to that face's side.
        for (ENTITY* e : edges) {
            auto* edge = static_cast<EDGE*>(e);
            const vertexmap* start = edge->start() != nullptr ? find_vertexmap(edge->start()) : nullptr;
            const vertexmap* end = edge->end() != nullptr ? find_vertexmap(edge->end()) : nullptr;
            if (start != nullptr && end != nullptr && edge->start() != edge->end() && start->get_Side3D() == 0 &&
                end->get_Side3D() == 0)
                return edge;
        }
        return nullptr;
    }
    return is_EDGE(picked) && picked_.flat() != nullptr ? static_cast<EDGE*>(picked) : nullptr;
}

FACE* vm_qvl_tool_manager::get_PickedBendFace() const
{
    ENTITY* picked = picked_.entity();
    return picked != nullptr && is_FACE(picked) && get_entity_type_code(picked) == entity_type_codes::main_face
               ? static_cast<FACE*>(picked)
               : nullptr;
}

#pragma once

// The vertices and edges of plates' solids by the outline entity their map
// names (vertexmap, edgemap: outline entity, generation, side). A reference
// finds its current vertex or edge in a plate's solid; listing the solid for
// every lookup made a regeneration pass cost the part's references times
// the plate's size, and a large plate carrying many flanges and reliefs
// grows both. A pass's roster (flat_roster.h) keeps one such index: each
// solid is listed once, at its first lookup.
//
// Only a solid whose maps the flat wrote when it made it is indexed (the
// flat's known solid maps, flat_object::known_SolidMaps): a solid is not
// changed in place after that, only replaced, and a replacement is told
// (flat_roster::note_SolidChanged), so the plate is listed again at its
// next lookup. A transaction rolled back since (it puts solids back
// without telling) has everything listed again. The answers are the plain
// search's: the first or last entity of the solid's list with the name; a
// remembered entity that is gone or renamed since is not answered here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

class BODY;
class EDGE;
class ENTITY;
class VERTEX;
class flat_object;

class solid_entity_index {
public:
    solid_entity_index();

    // The first vertex of the plate's solid mapped to the outline vertex
    // with the generation and side, or null when none is; nothing when the
    // index cannot answer for the plate (search the solid plainly).
    std::optional<VERTEX*> vertex(const flat_object* plate, const VERTEX* outline, int generation, int side);
    // The first (or last) edge of the plate's solid mapped to the outline
    // edge with the generation and side; as vertex() otherwise.
    std::optional<EDGE*> edge(const flat_object* plate, const EDGE* outline, int generation, int side, bool last);
    // The last edge mapped to the outline edge on the side, whatever its
    // generation.
    std::optional<EDGE*> last_edge_of_any_generation(const flat_object* plate, const EDGE* outline, int side);

    // The plate's solid or its maps changed.
    void forget(const flat_object* plate);

private:
    struct name {
        const ENTITY* outline = nullptr;
        int generation = 0;
        int side = 0;
        bool operator==(const name&) const = default;
    };
    struct name_hash {
        std::size_t operator()(const name& n) const;
    };
    struct first_and_last {
        ENTITY* first = nullptr;
        ENTITY* last = nullptr;
    };
    using by_name = std::unordered_map<name, first_and_last, name_hash>;
    struct solid {
        BODY* body = nullptr;
        by_name vertices;
        by_name edges;
        // Keyed with any_edge_generation.
        by_name edges_of_any_generation;
    };

    // The plate's listed solid; null when the index cannot answer for it.
    const solid* listed(const flat_object* plate);
    static solid list(BODY* body);
    // The entity when it is still in the body under the name.
    template <class Entity>
    static std::optional<Entity*> answer(const by_name& map, const name& key, bool last, const solid& in);

    std::unordered_map<const flat_object*, solid> solids_;
    std::uint64_t rollbacks_seen_ = 0;
};

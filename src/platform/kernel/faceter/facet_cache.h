#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/kernel/faceter/facet_signature.h"

class BODY;
class ENTITY;
struct body_facets;

// What each face and edge of a facet set was made from, in the order of
// the set's faces and edges.
struct facet_signatures {
    std::vector<face_signature> faces;
    std::vector<edge_signature> edges;
};

// A body's facet set with the signatures that let a later faceting of the
// changed body reuse the facets of the faces and edges that did not change.
struct cached_facets {
    std::shared_ptr<const body_facets> facets;
    std::shared_ptr<const facet_signatures> signatures;
};

// A fingerprint of everything the facets depend on: the body's faces,
// edges and vertices (their identity and order), each face's surface and
// sense, each edge's curve, each vertex position. Any change the kernel
// makes to the body's shape changes it.
std::uint64_t body_fingerprint(const BODY* body);

// The facets of recently faceted bodies, newest first, at most `capacity`
// sets. A body that ends takes its sets with it: otherwise the meshes of a
// closed document's bodies would stay until newer bodies pushed them out,
// and a new body at a freed address could be mistaken for the old one.
// Every lookup goes through an index by body, so what the cache holds does
// not slow it down (a kernel boolean drops its tool's sets, one lookup per
// cut).
class facet_cache {
public:
    static facet_cache& instance();
    facet_cache();
    ~facet_cache();
    facet_cache(const facet_cache&) = delete;
    facet_cache& operator=(const facet_cache&) = delete;

    // The body's facets when it has not changed since they were made; else
    // null, and `earlier` (when given) receives the outdated set.
    std::shared_ptr<const body_facets> find(const BODY* body, double chord, std::uint64_t fingerprint,
                                            cached_facets* earlier = nullptr);
    void store(const BODY* body, double chord, std::uint64_t fingerprint, cached_facets f);
    // The chord of one of the body's sets that lies within `tolerance` of
    // chord, else chord itself.
    double chord_near(const BODY* body, double chord, double tolerance) const;
    void drop(const BODY* body);
    void clear();
    int size() const;

    static constexpr std::size_t capacity = 4096;

private:
    struct entry {
        const BODY* body;
        double chord;
        std::uint64_t fingerprint;
        cached_facets facets;
    };
    using entry_list = std::list<entry>;
    // The body's entry at the chord, or end().
    entry_list::iterator entry_of(const BODY* body, double chord);
    void erase(entry_list::iterator it);
    void forget(const ENTITY* entity);

    mutable std::mutex mutex_;
    entry_list entries_;  // newest first
    // Each body's entries (one per chord it was faceted at).
    std::unordered_map<const ENTITY*, std::vector<entry_list::iterator>> by_body_;
    entity_lost_listener lost_;  // last: forgets the bodies that end
};

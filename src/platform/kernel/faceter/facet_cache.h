#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/faceter/facet_signature.h"

class BODY;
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
// bodies (so that facets of bodies that ended are dropped in time).
class facet_cache {
public:
    static facet_cache& instance();

    // The body's facets when it has not changed since they were made; else
    // null, and `earlier` (when given) receives the outdated set.
    std::shared_ptr<const body_facets> find(const BODY* body, double chord, std::uint64_t fingerprint,
                                            cached_facets* earlier = nullptr);
    void store(const BODY* body, double chord, std::uint64_t fingerprint, cached_facets f);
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
    mutable std::mutex mutex_;
    std::list<entry> entries_;
};

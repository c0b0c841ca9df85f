#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

class BODY;
struct body_facets;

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

    std::shared_ptr<const body_facets> find(const BODY* body, double chord, std::uint64_t fingerprint);
    void store(const BODY* body, double chord, std::uint64_t fingerprint, std::shared_ptr<const body_facets> f);
    void drop(const BODY* body);
    void clear();
    int size() const;

    static constexpr std::size_t capacity = 4096;

private:
    struct entry {
        const BODY* body;
        double chord;
        std::uint64_t fingerprint;
        std::shared_ptr<const body_facets> facets;
    };
    mutable std::mutex mutex_;
    std::list<entry> entries_;
};

#include "platform/kernel/faceter/facet_cache.h"

#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <algorithm>
#include <cstring>

namespace {

// FNV-1a over raw words.
class hasher {
public:
    void add(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 1099511628211ull;
        }
    }
    template <class T>
    void add(const T& v)
    {
        add(&v, sizeof v);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

std::uint64_t body_fingerprint(const BODY* body)
{
    hasher h;
    ENTITY_LIST faces, edges, vertices;
    BODY* b = const_cast<BODY*>(body);
    get_faces(b, faces);
    get_edges(b, edges);
    get_vertices(b, vertices);
    for (ENTITY* e : faces) {
        const FACE* f = static_cast<const FACE*>(e);
        h.add(f);
        h.add(f->geometry());
        h.add(static_cast<int>(f->sense()));
    }
    for (ENTITY* e : edges) {
        const EDGE* ed = static_cast<const EDGE*>(e);
        h.add(ed);
        h.add(ed->geometry());
        h.add(static_cast<int>(ed->sense()));
    }
    for (ENTITY* e : vertices) {
        const SPAposition p = static_cast<const VERTEX*>(e)->position();
        h.add(e);
        h.add(p.x());
        h.add(p.y());
        h.add(p.z());
    }
    return h.value();
}

facet_cache& facet_cache::instance()
{
    static facet_cache cache;
    return cache;
}

std::shared_ptr<const body_facets> facet_cache::find(const BODY* body, double chord, std::uint64_t fingerprint,
                                                     cached_facets* earlier)
{
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->body == body && it->chord == chord) {
            if (it->fingerprint != fingerprint) {
                // The body changed since: its unchanged faces may still be reused.
                if (earlier != nullptr)
                    *earlier = std::move(it->facets);
                entries_.erase(it);
                return nullptr;
            }
            entries_.splice(entries_.begin(), entries_, it);
            return entries_.front().facets.facets;
        }
    return nullptr;
}

void facet_cache::store(const BODY* body, double chord, std::uint64_t fingerprint, cached_facets f)
{
    std::lock_guard lock(mutex_);
    entries_.remove_if([&](const entry& e) { return e.body == body && e.chord == chord; });
    entries_.push_front({body, chord, fingerprint, std::move(f)});
    if (entries_.size() > capacity)
        entries_.pop_back();
}

void facet_cache::drop(const BODY* body)
{
    std::lock_guard lock(mutex_);
    entries_.remove_if([&](const entry& e) { return e.body == body; });
}

void facet_cache::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

int facet_cache::size() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(entries_.size());
}

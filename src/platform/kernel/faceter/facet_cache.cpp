/*
 * Keeps facet sets in a list ordered by last use, with an index from each body to its list
 * entries. One mutex guards both, and every change to one is mirrored in the other. A lookup
 * compares the caller's fingerprint with the stored one: a match moves the entry to the front,
 * while a mismatch removes it and can hand its facets back for partial reuse. Entries also leave
 * when the list outgrows its capacity or when their body ends.
 */
#include "platform/kernel/faceter/facet_cache.h"

#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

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
        // Coordinates go in byte by byte with no tolerance, so even a move in the last bit of a
        // vertex counts as a change.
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

// The listener calls back into this object, so it must be built after the mutex and both
// containers and destroyed before them; member order sees to that.
facet_cache::facet_cache() : lost_([this](const ENTITY* entity) { forget(entity); }) {}

facet_cache::~facet_cache() = default;

// Takes no lock itself, so the caller must hold the mutex. Chords are compared exactly: a caller
// with a slightly different chord has to get the stored value from chord_near first.
facet_cache::entry_list::iterator facet_cache::entry_of(const BODY* body, double chord)
{
    const auto found = by_body_.find(body);
    if (found != by_body_.end())
        for (const entry_list::iterator it : found->second)
            if (it->chord == chord)
                return it;
    return entries_.end();
}

// The caller holds the mutex. The index goes first because it needs the entry's body and the
// iterator's value, both gone once the list node is erased.
void facet_cache::erase(entry_list::iterator it)
{
    const auto found = by_body_.find(it->body);
    if (found != by_body_.end()) {
        std::vector<entry_list::iterator>& of_body = found->second;
        of_body.erase(std::find(of_body.begin(), of_body.end(), it));
        if (of_body.empty())
            by_body_.erase(found);
    }
    entries_.erase(it);
}

std::shared_ptr<const body_facets> facet_cache::find(const BODY* body, double chord, std::uint64_t fingerprint,
                                                     cached_facets* earlier)
{
    std::lock_guard lock(mutex_);
    const auto it = entry_of(body, chord);
    if (it == entries_.end())
        return nullptr;
    if (it->fingerprint != fingerprint) {
        // The body changed since: its unchanged faces may still be reused.
        if (earlier != nullptr)
            *earlier = std::move(it->facets);
        erase(it);
        return nullptr;
    }
    // Splicing relinks the node without copying it, so the iterator held in by_body_ stays valid.
    entries_.splice(entries_.begin(), entries_, it);
    return entries_.front().facets.facets;
}

void facet_cache::store(const BODY* body, double chord, std::uint64_t fingerprint, cached_facets f)
{
    std::lock_guard lock(mutex_);
    if (const auto it = entry_of(body, chord); it != entries_.end())
        erase(it);
    entries_.push_front({body, chord, fingerprint, std::move(f)});
    by_body_[body].push_back(entries_.begin());
    // Each store adds at most one entry, so dropping one is enough: the 4097th pushes out the one
    // unused for longest.
    if (entries_.size() > capacity)
        erase(std::prev(entries_.end()));
}

double facet_cache::chord_near(const BODY* body, double chord, double tolerance) const
{
    std::lock_guard lock(mutex_);
    const auto found = by_body_.find(body);
    if (found != by_body_.end())
        for (const entry_list::iterator it : found->second)
            if (std::fabs(it->chord - chord) <= tolerance)
                return it->chord;
    return chord;
}

void facet_cache::drop(const BODY* body) { forget(body); }

// The entity serves only as a key and is not dereferenced. Entries are erased from the list
// directly, since erase() would shrink the very vector this loop walks.
void facet_cache::forget(const ENTITY* entity)
{
    std::lock_guard lock(mutex_);
    const auto found = by_body_.find(entity);
    if (found == by_body_.end())
        return;
    for (const entry_list::iterator it : found->second)
        entries_.erase(it);
    by_body_.erase(found);
}

void facet_cache::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    by_body_.clear();
}

int facet_cache::size() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(entries_.size());
}

#pragma once

#include "platform/kernel/math/spa_position.h"

#include <cstdint>
#include <memory>
#include <vector>

class curve;
class surface;
class EDGE;
class FACE;

// What the facets of one edge depend on: its curve, its parameter range,
// its sense and its end positions, copied, so that an edge made later (a
// boolean rebuilds every entity) can be found equal and take over facets
// made for an earlier one.
class edge_signature {
public:
    explicit edge_signature(const EDGE* edge);
    std::uint64_t hash() const { return hash_; }
    bool operator==(const edge_signature& other) const;

private:
    std::shared_ptr<const curve> curve_;
    double t0_ = 0, t1_ = 0;
    int sense_ = 0;
    SPAposition start_, end_;
    std::uint64_t hash_ = 0;
};

// The same for a face: its surface and sense, and each loop's coedges in
// order with their senses and edges.
class face_signature {
public:
    explicit face_signature(const FACE* face);
    std::uint64_t hash() const { return hash_; }
    bool operator==(const face_signature& other) const;

    // A hash of the surface's type and the sense alone: faces that differ
    // only in their loops hash alike.
    std::uint64_t surface_hash() const { return surface_hash_; }
    bool is_plane() const;
    // Whether this face is the earlier one with loops added: equal in
    // surface and sense, and each of the earlier face's loops is one of its
    // own. added gets the positions (in the face's loop order) of the loops
    // the earlier face lacks.
    bool holds_loops_of(const face_signature& earlier, std::vector<std::size_t>& added) const;

private:
    bool same_surface(const face_signature& other) const;
    // Whether loop i equals the other face's loop j, whichever coedge each starts at.
    bool same_loop(std::size_t i, const face_signature& other, std::size_t j) const;
    std::size_t loop_begin(std::size_t i) const { return i == 0 ? 0 : loop_ends_[i - 1]; }

    std::shared_ptr<const surface> surface_;
    int sense_ = 0;
    std::vector<edge_signature> sides_;
    std::vector<int> side_senses_;
    std::vector<std::size_t> loop_ends_;      // one past each loop's last side
    std::vector<std::uint64_t> loop_hashes_;  // the same whichever coedge a loop starts at
    std::uint64_t hash_ = 0;
    std::uint64_t surface_hash_ = 0;
};

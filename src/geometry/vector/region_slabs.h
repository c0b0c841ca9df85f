#pragma once

// The slab sweep under the region judgement (region_pieces.h): the region's
// loops cut into left-to-right pieces, the plane cut into upright slabs at
// every end and every meeting of two pieces, so that inside a slab no piece
// begins, ends or crosses another and what is left is a stack of spans
// between pieces, read at the slab's two sides and its middle.
//
// Pieces closer than `same_place` all across a slab, both straight or both
// on one circle, are one bundle there (a side traced by two loops, as a
// plate and the cut given back to it trace their common edge): what is
// left is judged only below and above a bundle. A slab no wider than
// same_place is passed over, its two sides taken as one.

#include <array>
#include <vector>

#include "geometry/vector/region_curves.h"

namespace region_pieces {
struct Loop;
}

namespace region_pieces::sweep {

// What a loop does to the region. Plate, given back and cut each count by
// the even-odd rule; worn loops (the band worn off along the boundary,
// region_wear.h) take out everything inside any of them.
enum class Role : unsigned char { plate, given_back, cut, worn };

// A left-to-right piece of a loop's edge, and the loop's number.
struct Piece {
    curves::Curve curve;
    int loop = 0;
};

// The pieces of every loop, and each loop's role, by its number.
struct Pieces {
    std::vector<Piece> pieces;
    std::vector<Role> roles;

    void add_loop(const Loop& loop, Role role);
    // A closed loop given as its edges in order.
    void add_loop(const std::vector<curves::Curve>& edges, Role role);
};

// What is left in a slab between two bundles, at the slab's left side,
// middle and right side.
struct Span {
    std::array<double, 3> low, high;
};

// Whether something is left where the loops holding a place are these many
// of each role (by Role's order).
bool left_by(const std::array<int, 4>& holding);

// The slabs from left to right: in each, the spans of what is left from
// the bottom up, and one piece of every bundle that has something left on
// one side only.
class SlabWalk {
public:
    SlabWalk(const Pieces& pieces, double same_place);

    // Moves to the next slab wider than same_place; false after the last.
    bool next();

    double left() const { return left_; }
    double right() const { return right_; }
    const std::vector<Span>& spans() const { return spans_; }
    const std::vector<int>& boundary_pieces() const { return boundary_; }

private:
    struct Crossing {
        std::array<double, 3> y;
        int piece;
    };

    const curves::Curve& piece(int p) const { return pieces_.pieces[static_cast<std::size_t>(p)].curve; }
    bool same_bundle(const Crossing& a, const Crossing& b) const;
    void walk_up();

    const Pieces& pieces_;
    double same_place_;
    std::vector<curves::Graph> graphs_;
    std::vector<double> bounds_;
    std::vector<int> order_;
    std::size_t next_piece_ = 0;
    std::vector<int> active_;
    std::vector<Crossing> crossings_;
    std::vector<Span> spans_;
    std::vector<int> boundary_;
    std::vector<char> inside_;
    std::vector<int> crossed_;
    std::size_t slab_ = 0;
    double left_ = 0.0, right_ = 0.0;
};

}  // namespace region_pieces::sweep

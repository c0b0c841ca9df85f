#pragma once

// The curves the region judgement (region_pieces.h) works on: each edge of a
// loop, straight or a circular arc, held by its two ends and the angle it
// turns through, so that an arc of any radius (a half circle of 0.01 or a
// side of radius 10^6) is worked out without its centre where the centre
// would cost precision. A sweep is cut into pieces that run left to right
// (each the graph of a function of x), which the slab sweep and the inside
// test walk. Used only by the region judgement's own files.

#include <vector>

namespace region_pieces {
struct Loop;
}

namespace region_pieces::curves {

struct Xy {
    double x = 0.0;
    double y = 0.0;
};

inline Xy operator+(Xy a, Xy b) { return {a.x + b.x, a.y + b.y}; }
inline Xy operator-(Xy a, Xy b) { return {a.x - b.x, a.y - b.y}; }
inline Xy operator*(double s, Xy a) { return {s * a.x, s * a.y}; }
inline double dot(Xy a, Xy b) { return a.x * b.x + a.y * b.y; }
inline double cross(Xy a, Xy b) { return a.x * b.y - a.y * b.x; }
double norm(Xy a);
// The vector turned a quarter counter-clockwise.
inline Xy left_of(Xy a) { return {-a.y, a.x}; }

// An edge or a piece of one: from `from` to `to`, straight when sweep is 0,
// else the circular arc that turns through `sweep` radians on its way
// (positive counter-clockwise seen from +z), |sweep| below 2 pi.
struct Curve {
    Xy from;
    Xy to;
    double sweep = 0.0;

    bool is_arc() const { return sweep != 0.0; }
    // The point a fraction f of the way along (by angle on an arc); f 0 and
    // 1 give the ends exactly.
    Xy at(double f) const;
    // The unit direction of travel a fraction f of the way along.
    Xy direction_at(double f) const;
    // tan(sweep / 4): the arc's height over its chord, per half chord.
    double bulge() const;
    // How far the curve strays from its chord at most (up to a half turn).
    double height() const;
    double length() const;
    // The circle of an arc. Far off for an arc of little bulge: use for
    // directions and radii, not for points on the arc.
    Xy centre() const;
    double radius() const;
    // The part between fractions f0 and f1.
    Curve part(double f0, double f1) const;
    // The fraction of the way along at which the curve (of at most a half
    // turn) passes the point p on it.
    double fraction_at(Xy p) const;
    // The same curve run the other way.
    Curve reversed() const { return {to, from, -sweep}; }
};

// The edges of a loop in order, edges of no length left out.
void add_edges(const Loop& loop, std::vector<Curve>& edges);

// The curve cut where it turns back in x (an arc at its points furthest
// left and right), each piece run from its lower x to its higher: at most a
// half turn each.
void add_x_monotone_pieces(const Curve& curve, std::vector<Curve>& pieces);

// The y of a left-to-right piece over x (x held to the piece's ends).
double y_at(const Curve& piece, double x);

// A left-to-right piece with what reading its y over x takes worked out
// once: the sweep reads every piece at every slab it crosses.
class Graph {
public:
    explicit Graph(const Curve& piece);
    double y_at(double x) const;

private:
    Xy from_, to_, middle_, left_;
    double half_ = 0.0, bulge_ = 0.0, flat_ = 0.0;
    bool arc_ = false;
};

// Where the line origin + t * d meets the curve (a piece of at most a half
// turn): the values of t, ends included.
void line_meets(const Curve& piece, Xy origin, Xy d, std::vector<double>& ts);

// The x of every point where two pieces (each at most a half turn) meet.
void meeting_xs(const Curve& a, const Curve& b, std::vector<double>& xs);

// Whether two arcs (each at most a half turn) lie on one circle: the ends
// and middle of each within `within` of the other's circle.
bool on_one_circle(const Curve& a, const Curve& b, double within);

}  // namespace region_pieces::curves

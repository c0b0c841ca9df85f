#include "geometry/vector/region_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/vector/region_pieces.h"

namespace region_pieces::curves {

namespace {

Xy turned(Xy a, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * a.x - s * a.y, s * a.x + c * a.y};
}

// An arc of at most a half turn seen from its chord: m the chord's middle,
// t along the chord, n to its left, h half its length, b its bulge. The
// circle is where value() is 0, written so that it stays exact however
// little the arc bulges (b near 0 gives the chord's line): with q = p - m,
// value = b (|q|^2 - h^2) - h (1 - b^2) (q . n). The arc itself is the
// part of the circle on the side it bulges to: b (q . n) <= 0.
struct ArcFrame {
    Xy m, t, n;
    double h = 0.0, b = 0.0;

    explicit ArcFrame(const Curve& c)
    {
        const Xy chord = c.to - c.from;
        const double l = norm(chord);
        m = c.from + 0.5 * chord;
        t = l > 0.0 ? (1.0 / l) * chord : Xy{1.0, 0.0};
        n = left_of(t);
        h = l / 2.0;
        b = c.bulge();
    }
    double value(Xy p) const
    {
        const Xy q = p - m;
        return b * (dot(q, q) - h * h) - h * (1.0 - b * b) * dot(q, n);
    }
    Xy gradient(Xy p) const { return 2.0 * b * (p - m) - (h * (1.0 - b * b)) * n; }
    // How far p lies on the side the arc bulges to, from the chord's line.
    double beyond_chord(Xy p) const { return b > 0.0 ? -dot(p - m, n) : dot(p - m, n); }
    bool holds(Xy p) const { return beyond_chord(p) >= -1e-12 * h; }
};

// The roots of a t^2 + b t + c (a not 0), the nearer one to 0 second,
// worked out without cancelling; none when there is no real root beyond
// what rounding makes of a touching line.
int quadratic_roots(double a, double b, double c, double& far, double& near)
{
    double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) {
        if (disc < -1e-12 * (b * b + std::fabs(4.0 * a * c)))
            return 0;
        disc = 0.0;
    }
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    if (q == 0.0) {
        far = near = 0.0;
        return 1;
    }
    far = q / a;
    near = c / q;
    return disc == 0.0 ? 1 : 2;
}

// Where the line origin + t d meets the arc's circle, on the arc.
void line_meets_arc(const Curve& arc, Xy origin, Xy d, std::vector<double>& ts)
{
    const ArcFrame f(arc);
    const Xy q0 = origin - f.m;
    const double k = f.h * (1.0 - f.b * f.b);
    const double a = f.b * dot(d, d);
    const double b = 2.0 * f.b * dot(q0, d) - k * dot(d, f.n);
    const double c = f.b * (dot(q0, q0) - f.h * f.h) - k * dot(q0, f.n);
    double far = 0.0, near = 0.0;
    const int count = quadratic_roots(a, b, c, far, near);
    if (count >= 1 && f.holds(origin + near * d))
        ts.push_back(near);
    if (count == 2 && f.holds(origin + far * d))
        ts.push_back(far);
}

// Where two arcs meet: their circles' crossings, each brought onto both
// circles exactly by two Newton steps on the chord-frame equations (the
// centres of arcs of little bulge lie far off and cost precision).
void arcs_meet(const Curve& a, const Curve& b, std::vector<double>& xs)
{
    const Xy c1 = a.centre(), c2 = b.centre();
    const double r1 = a.radius(), r2 = b.radius();
    const Xy between = c2 - c1;
    const double d = norm(between);
    if (!(d > 0.0) || d > (r1 + r2) * (1.0 + 1e-12) || d < std::fabs(r1 - r2) * (1.0 - 1e-12))
        return;
    const double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    const double across = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const Xy foot = c1 + (along / d) * between;
    const Xy side = (1.0 / d) * left_of(between);
    const ArcFrame fa(a), fb(b);
    for (const double sign : {1.0, -1.0}) {
        Xy p = foot + (sign * across) * side;
        for (int step = 0; step < 2; ++step) {
            const Xy ga = fa.gradient(p), gb = fb.gradient(p);
            const double det = cross(ga, gb);
            if (std::fabs(det) <= 1e-300)
                break;
            const double va = fa.value(p), vb = fb.value(p);
            p = p - (1.0 / det) * Xy{va * gb.y - vb * ga.y, vb * ga.x - va * gb.x};
        }
        if (fa.holds(p) && fb.holds(p))
            xs.push_back(p.x);
        if (across == 0.0)
            break;
    }
}

}  // namespace

double norm(Xy a) { return std::hypot(a.x, a.y); }

Xy Curve::at(double f) const
{
    if (f <= 0.0)
        return from;
    if (f >= 1.0)
        return to;
    const Xy chord = to - from;
    if (sweep == 0.0)
        return from + f * chord;
    const double l = norm(chord);
    if (!(l > 0.0))
        return from;
    // The chord from `from` to the point a fraction f round is
    // 2 r sin(f sweep / 2) long, r = l / (2 sin(sweep / 2)), and leaves at
    // half its turn behind the whole chord's direction.
    const double half = sweep / 2.0;
    const double ratio = std::fabs(half) < 1e-12 ? f : std::sin(f * half) / std::sin(half);
    return from + (l * ratio) * turned((1.0 / l) * chord, (f - 1.0) * half);
}

Xy Curve::direction_at(double f) const
{
    const Xy chord = to - from;
    const double l = norm(chord);
    const Xy t = l > 0.0 ? (1.0 / l) * chord : Xy{1.0, 0.0};
    return sweep == 0.0 ? t : turned(t, f * sweep - sweep / 2.0);
}

double Curve::bulge() const { return std::tan(sweep / 4.0); }

double Curve::height() const { return std::fabs(bulge()) * norm(to - from) / 2.0; }

double Curve::length() const
{
    const double l = curves::norm(to - from);
    if (sweep == 0.0)
        return l;
    return l / 2.0 * std::fabs(sweep) / std::fabs(std::sin(sweep / 2.0));
}

Xy Curve::centre() const
{
    const ArcFrame f(*this);
    return f.m + (f.h * (1.0 - f.b * f.b) / (2.0 * f.b)) * f.n;
}

double Curve::radius() const { return curves::norm(to - from) / 2.0 / std::fabs(std::sin(sweep / 2.0)); }

Curve Curve::part(double f0, double f1) const { return {at(f0), at(f1), (f1 - f0) * sweep}; }

double Curve::fraction_at(Xy p) const
{
    const Xy chord = to - from;
    if (sweep == 0.0) {
        const double l2 = dot(chord, chord);
        return l2 > 0.0 ? dot(p - from, chord) / l2 : 0.0;
    }
    // By the chord from the nearer end: a chord c spans 2 asin(c / 2r) of
    // the circle, which a point a rounding off the arc barely moves (the
    // angle the chord leaves at would swing wildly for a point at the end).
    const double near_from = norm(p - from), near_to = norm(p - to);
    const double twice_radius = 2.0 * radius();
    const auto spanned = [&](double c) { return 2.0 * std::asin(std::min(1.0, c / twice_radius)) / std::fabs(sweep); };
    return near_from <= near_to ? spanned(near_from) : 1.0 - spanned(near_to);
}

void add_edges(const Loop& loop, std::vector<Curve>& edges)
{
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
        const SPAposition& a = loop[i];
        const SPAposition& b = loop[(i + 1) % n];
        if (a.x() == b.x() && a.y() == b.y())
            continue;
        edges.push_back({{a.x(), a.y()}, {b.x(), b.y()}, 4.0 * std::atan(loop.bulge(i))});
    }
}

void add_x_monotone_pieces(const Curve& curve, std::vector<Curve>& pieces)
{
    const auto add = [&pieces](const Curve& c) { pieces.push_back(c.from.x <= c.to.x ? c : c.reversed()); };
    if (!curve.is_arc()) {
        add(curve);
        return;
    }
    // The direction of travel at f points at alpha + f sweep - sweep / 2;
    // it stands upright where that is a quarter turn plus whole half turns.
    // Below a whole turn there are at most two such places, met in order
    // as k runs the way the arc turns.
    const Xy chord = curve.to - curve.from;
    const double alpha = std::atan2(chord.y, chord.x);
    const int step = curve.sweep > 0.0 ? 1 : -1;
    double f0 = 0.0;
    for (int k = -4 * step; k != 5 * step; k += step) {
        const double f = (std::numbers::pi / 2.0 + k * std::numbers::pi - alpha + curve.sweep / 2.0) / curve.sweep;
        if (f > f0 + 1e-12 && f < 1.0 - 1e-12) {
            add(curve.part(f0, f));
            f0 = f;
        }
    }
    add(curve.part(f0, 1.0));
}

double y_at(const Curve& piece, double x) { return Graph(piece).y_at(x); }

Graph::Graph(const Curve& piece) : from_(piece.from), to_(piece.to), arc_(piece.is_arc())
{
    if (!arc_)
        return;
    const ArcFrame f(piece);
    middle_ = f.m;
    left_ = f.n;
    half_ = f.h;
    bulge_ = f.b;
    flat_ = f.h * (1.0 - f.b * f.b);
}

double Graph::y_at(double x) const
{
    const double dx = to_.x - from_.x;
    if (!(dx > 0.0) || x <= from_.x)
        return from_.y;
    if (x >= to_.x)
        return to_.y;
    const double s = (x - from_.x) / dx;
    const Xy on_chord{x, from_.y + s * (to_.y - from_.y)};
    if (!arc_)
        return on_chord.y;
    // Up or down from the chord to the arc: of the circle's two points over
    // x, the one on the side the arc bulges to (the chord-frame equation of
    // ArcFrame along the upright line through x).
    const Xy q0 = on_chord - middle_;
    double far = 0.0, near = 0.0;
    const int count = quadratic_roots(bulge_, 2.0 * bulge_ * q0.y - flat_ * left_.y,
                                      bulge_ * (dot(q0, q0) - half_ * half_) - flat_ * dot(q0, left_), far, near);
    if (count == 0)
        return on_chord.y;
    const auto beyond = [&](double up) {
        const double across = dot(Xy{q0.x, q0.y + up}, left_);
        return bulge_ > 0.0 ? -across : across;
    };
    return on_chord.y + (count == 2 && beyond(far) > beyond(near) ? far : near);
}

void line_meets(const Curve& piece, Xy origin, Xy d, std::vector<double>& ts)
{
    if (piece.is_arc()) {
        line_meets_arc(piece, origin, d, ts);
        return;
    }
    const Xy e = piece.to - piece.from;
    const double den = cross(d, e);
    if (std::fabs(den) <= 1e-14 * norm(d) * norm(e))
        return;
    const Xy w = piece.from - origin;
    const double u = cross(w, d) / den;
    if (u >= -1e-12 && u <= 1.0 + 1e-12)
        ts.push_back(cross(w, e) / den);
}

void meeting_xs(const Curve& a, const Curve& b, std::vector<double>& xs)
{
    if (a.is_arc() && b.is_arc()) {
        arcs_meet(a, b, xs);
        return;
    }
    const Curve& line = a.is_arc() ? b : a;
    const Curve& other = a.is_arc() ? a : b;
    const Xy d = line.to - line.from;
    std::vector<double> ts;
    line_meets(other, line.from, d, ts);
    for (const double t : ts)
        if (t >= -1e-12 && t <= 1.0 + 1e-12)
            xs.push_back(line.from.x + t * d.x);
}

bool on_one_circle(const Curve& a, const Curve& b, double within)
{
    const auto near_circle_of = [within](const Curve& arc, const Curve& other) {
        // How far a point lies off the circle, to first order: the
        // equation's value over its slope there.
        const ArcFrame f(arc);
        for (const Xy p : {other.from, other.to, other.at(0.5)}) {
            const double slope = norm(f.gradient(p));
            if (!(slope > 0.0) || std::fabs(f.value(p)) > within * slope)
                return false;
        }
        return true;
    };
    return near_circle_of(a, b) && near_circle_of(b, a);
}

}  // namespace region_pieces::curves

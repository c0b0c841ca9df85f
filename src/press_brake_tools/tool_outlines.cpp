/*
 * Holds the numbers that define each tool kind and turns them into outlines, areas and attribute
 * slots. A table row gives a kind's symbols, defaults and slots; default_tool_values,
 * tool_attribute_slots and tool_values_from_slots work from it. compute_tool_outline picks the
 * builder of the kind, which adds points through OutlineMaker and links them by index into a
 * closed counter-clockwise chain, arc centres last. The order of values and of points is a
 * contract: builders read values by position, and the drawing code picks corners by index.
 */
#include "press_brake_tools/tool_outlines.h"

#include <cmath>
#include <numbers>

namespace press_brake_tools {

namespace {

// A slot below 100 is a real of the attribute's first array, 100 + j the
// j-th real of its second array.
constexpr int tool_attribute_second_slot = 100;

// The four lists run in parallel: entry i of symbols, millimetres, inches and slots describes the
// same value, so they must have equal length. Angles are degrees and stand unchanged in both unit
// lists. Weight and load stay zero for rows that do not give them.
struct KindTable {
    ToolKind kind;
    std::vector<std::string_view> symbols;
    std::vector<double> millimetres;
    std::vector<double> inches;
    std::vector<int> slots;
    double weight_mm = 0.0;
    double load_mm = 0.0;
};

// Slots must not collide with those tool_attribute_slots fills itself. Die rows therefore leave
// out 4 and 5, punch rows leave out 3 and 4, and no row goes above 106, since the second array
// holds the swan-neck lengths from index 7 on. The table is built once and lives on, so references
// into it stay valid.
const std::vector<KindTable>& tool_kind_tables()
{
    static const std::vector<KindTable> tables = {
        {ToolKind::die_single_v,
         {"A", "V", "R", "H", "W", "C"},
         {80, 30, 3, 75, 50, 25},
         {80, 1.181, 0.118, 2.953, 1.969, 0.984},
         {1, 3, 2, 0, 6, 7},
         20,
         100},
        {ToolKind::die_foot,
         {"R", "F", "A", "Hf", "H", "Wf", "Wb", "V"},
         {3, 45, 80, 10, 75, 54, 48, 32},
         {0.118, 45, 80, 0.394, 2.953, 2.126, 1.89, 1.26},
         {2, 6, 1, 7, 0, 8, 9, 3}},
        {ToolKind::die_u,
         {"Ds", "R", "H", "W", "S"},
         {60, 2, 80, 50, 20},
         {2.362, 0.079, 3.15, 1.969, 0.787},
         {6, 2, 0, 7, 3}},
        {ToolKind::die_tapered,
         {"A", "T", "H", "R", "V", "W"},
         {35, 15, 70, 2, 23, 50},
         {35, 15, 2.756, 0.079, 0.906, 1.969},
         {1, 6, 0, 2, 3, 7}},
        {ToolKind::die_chamfered,
         {"A", "K", "R", "H", "V", "W"},
         {80, 8, 1.75, 80, 24, 51},
         {80, 0.315, 0.069, 3.15, 0.945, 2.008},
         {1, 7, 2, 0, 3, 6}},
        {ToolKind::die_variable,
         {"Bh", "Sh", "H", "Bw", "G", "Jf", "Jt", "Sw"},
         {22, 11, 86, 97, 15, 32, 12, 7},
         {0.866, 0.433, 3.386, 3.819, 0.591, 1.26, 0.472, 0.276},
         {7, 10, 0, 8, 3, 9, 11, 6}},
        {ToolKind::punch_swan_neck,
         {"A", "u", "v", "F", "Dn", "Xr", "R", "H", "L", "Wt"},
         {80, 30, 45, 56, 6, 15, 3, 125, 16.69, 50},
         {80, 30, 45, 2.205, 0.236, 0.591, 0.118, 4.921, 0.657, 1.969},
         {2, 100, 101, 102, 103, 104, 1, 0, 105, 106}},
        {ToolKind::punch_swan_neck_rounded,
         {"Xr", "R", "Rn", "A", "u", "v", "Ht", "H", "L", "Wt"},
         {10, 1, 10, 86, 30, 45, 25, 95, 10, 50},
         {0.394, 0.039, 0.394, 86, 30, 45, 0.984, 3.74, 0.394, 1.969},
         {103, 1, 102, 2, 100, 101, 106, 0, 104, 105}},
        {ToolKind::punch_offset_tip,
         {"A", "Xr", "R", "H", "B"},
         {80, 15, 1, 95, 30},
         {80, 0.591, 0.039, 3.74, 1.18},
         {2, 100, 1, 0, 101}},
        {ToolKind::punch_radius,
         {"Hb", "Hbody", "Rb", "W"},
         {25, 95, 18, 30},
         {0.984, 3.74, 0.709, 1.18},
         {100, 0, 1, 101}},
        {ToolKind::punch_shoulder,
         {"Hs", "A", "Hr", "R", "H", "Bw", "W", "Sw"},
         {58, 28, 5, 1, 120, 25, 10, 10},
         {2.283, 28, 0.197, 0.039, 4.724, 0.984, 0.394, 0.394},
         {104, 2, 100, 1, 0, 103, 102, 101},
         22,
         100},
        {ToolKind::punch_head,
         {"A", "Hh", "R", "H", "W", "Wh"},
         {30, 20, 1.5, 115, 8, 16},
         {30, 0.787, 0.06, 4.528, 0.315, 0.63},
         {2, 100, 1, 0, 101, 102}},
    };
    return tables;
}

// A kind without a row gets the first one, so callers always receive a usable reference and have
// no failure to test for.
const KindTable& tool_kind_table_of(ToolKind kind)
{
    for (const KindTable& table : tool_kind_tables())
        if (table.kind == kind)
            return table;
    return tool_kind_tables().front();
}

constexpr double outline_degree = std::numbers::pi / 180.0;

// Builds the chain: lines between consecutive listed points and arcs.
struct OutlineMaker {
    ToolOutline outline;
    // Returns the point's index rather than a reference, because the vector may move its points as
    // it grows. The index is also what edges store and what the drawing code relies on.
    int add(double x, double y)
    {
        outline.points.push_back({x, y});
        return static_cast<int>(outline.points.size()) - 1;
    }
    void line(int a, int b) { outline.edges.push_back({false, a, b, -1}); }
    // Links neighbours only, so a chain of n indices makes n - 1 edges; a caller closes an outline
    // by naming the first point again at the end.
    void lines(std::initializer_list<int> chain)
    {
        const int* previous = nullptr;
        for (const int& point : chain) {
            if (previous != nullptr)
                line(*previous, point);
            previous = &point;
        }
    }
    // The arc runs counter-clockwise from from to to. Where the chain passes it the other way the
    // ends are given in reverse, and outline_area and outline_polygon notice this from the point
    // they have reached.
    void arc(int centre, int from, int to) { outline.edges.push_back({true, from, to, centre}); }
};

// The V with its two shoulders shared by the die kinds that have one: die
// 01's points P2..P7, then (added later, so the centres follow the corners
// as in every outline) its centres P10..P12.
struct VDieTop {
    // Indices are valid only for the OutlineMaker that produced them. The three centre indices are
    // zero until add_v_centres has run.
    int p2, p3, p4, p5, p6, p7, c_right, c_bottom, c_left;
    double shoulder_x, shoulder_centre_y, bottom_centre_y;
};

VDieTop add_v_top(OutlineMaker& m, double A, double V, double R, double H)
{
    // Works with half the V angle, in radians. Each shoulder rounding touches the top and the
    // flank at R * t from the sharp corner, and D is the height of the sharp bottom. With A = 80,
    // V = 30, R = 3 and H = 75, t is 0.466, so p2 lies at x = 16.40, p3 at (14.10, 73.93) and D is
    // 57.12.
    const double a = A / 2.0 * outline_degree;
    const double t = std::tan((std::numbers::pi / 2.0 - a) / 2.0);
    const double D = H - V / (2.0 * std::tan(a));
    VDieTop top{};
    const double x2 = V / 2.0 + R * t;
    const double x3 = V / 2.0 - R * t * std::sin(a);
    const double y3 = H - R * t * std::cos(a);
    // The bottom is rounded with radius V / 8, which no value of the tool sets. For V = 30 that is
    // 3.75: the arc meets the right flank at (2.87, 60.55), and its centre lies V / (8 * sin(a))
    // above the sharp bottom, at y = 62.96.
    const double x4 = V / 8.0 * std::cos(a);
    const double y4 = D + V / 8.0 * std::cos(a) / std::tan(a);
    top.p2 = m.add(x2, H);
    top.p3 = m.add(x3, y3);
    top.p4 = m.add(x4, y4);
    top.p5 = m.add(-x4, y4);
    top.p6 = m.add(-x3, y3);
    top.p7 = m.add(-x2, H);
    top.shoulder_x = x2;
    top.shoulder_centre_y = H - R;
    top.bottom_centre_y = D + V / (8.0 * std::sin(a));
    return top;
}

void add_v_centres(OutlineMaker& m, VDieTop& top)
{
    // Has to run after all corners are added and before chain_v_top. Earlier it would shift the
    // corner indices; left out, the arcs would turn about point 0.
    top.c_right = m.add(top.shoulder_x, top.shoulder_centre_y);
    top.c_bottom = m.add(0.0, top.bottom_centre_y);
    top.c_left = m.add(-top.shoulder_x, top.shoulder_centre_y);
}

void chain_v_top(OutlineMaker& m, const VDieTop& v)
{
    m.arc(v.c_right, v.p2, v.p3);
    m.line(v.p3, v.p4);
    // The chain goes from p4 to p5, but the counter-clockwise way along the bottom is from p5 to
    // p4, so this arc is stored against the chain. The two shoulder arcs run with it.
    m.arc(v.c_bottom, v.p5, v.p4);
    m.line(v.p5, v.p6);
    m.arc(v.c_left, v.p6, v.p7);
}

// The V's axis is x = 0, and C places the body around it: the right side is at C, the left at C -
// W. C = 25 with W = 50 centres the V, other values move it off centre. Points 0 and 1 are the
// right side, 2 to 7 the V, 8 and 9 the left side, 10 to 12 the centres.
ToolOutline die_single_v_outline(const std::vector<double>& v)
{
    const double A = v[0], V = v[1], R = v[2], H = v[3], W = v[4], C = v[5];
    OutlineMaker m;
    const int p0 = m.add(C, 0), p1 = m.add(C, H);
    VDieTop top = add_v_top(m, A, V, R, H);
    const int p8 = m.add(C - W, H), p9 = m.add(C - W, 0);
    add_v_centres(m, top);
    m.lines({p0, p1, top.p2});
    chain_v_top(m, top);
    m.lines({top.p7, p8, p9, p0});
    return m.outline;
}

ToolOutline die_foot_outline(const std::vector<double>& v)
{
    const double R = v[0], F = v[1] * outline_degree, A = v[2], Hf = v[3], H = v[4], Wf = v[5], Wb = v[6], V = v[7];
    // Height at which the sloped foot reaches the body. F is taken from the vertical, so the slope
    // rises by the overhang divided by tan(F): Hf = 10, Wf = 54, Wb = 48 and F = 45 give 10 + 3 =
    // 13.
    const double Ys = Hf + (Wf - Wb) / (2.0 * std::tan(F));
    OutlineMaker m;
    const int p0 = m.add(-Wf / 2, 0), p1 = m.add(Wf / 2, 0), p2 = m.add(Wf / 2, Hf), p3 = m.add(Wb / 2, Ys),
              p4 = m.add(Wb / 2, H);
    VDieTop top = add_v_top(m, A, V, R, H);
    const int p11 = m.add(-Wb / 2, H), p12 = m.add(-Wb / 2, Ys), p13 = m.add(-Wf / 2, Hf);
    add_v_centres(m, top);
    m.lines({p0, p1, p2, p3, p4, top.p2});
    chain_v_top(m, top);
    m.lines({top.p7, p11, p12, p13, p0});
    return m.outline;
}

// The slot has straight walls at S / 2 and a flat floor Ds below the top. Its shoulders are
// quarter circles, so they begin R outside the walls and end R below the top, and the arcs run
// with the chain.
ToolOutline die_u_outline(const std::vector<double>& v)
{
    const double Ds = v[0], R = v[1], H = v[2], W = v[3], S = v[4];
    OutlineMaker m;
    const int p0 = m.add(W / 2, 0), p1 = m.add(W / 2, H), p2 = m.add(S / 2 + R, H), p3 = m.add(S / 2, H - R),
              p4 = m.add(S / 2, H - Ds), p5 = m.add(-S / 2, H - Ds), p6 = m.add(-S / 2, H - R),
              p7 = m.add(-(S / 2 + R), H), p8 = m.add(-W / 2, H), p9 = m.add(-W / 2, 0), c10 = m.add(S / 2 + R, H - R),
              c11 = m.add(-(S / 2 + R), H - R);
    m.lines({p0, p1, p2});
    m.arc(c10, p2, p3);
    m.lines({p3, p4, p5, p6});
    m.arc(c11, p6, p7);
    m.lines({p7, p8, p9, p0});
    return m.outline;
}

ToolOutline die_tapered_outline(const std::vector<double>& v)
{
    const double A = v[0], T = v[1] * outline_degree, H = v[2], R = v[3], V = v[4], W = v[5];
    const double a = A / 2.0 * outline_degree;
    // The sides lean in by T from the vertical, and extended they meet the V's flanks at x = V /
    // 2. L is the length of a side line up to the height H: the length to that meeting point, less
    // the tangent length q of the rounding, plus the R * u from p2 up to H. The defaults give L =
    // 46.83, so the taper starts at y = 24.76.
    const double u = std::tan((std::numbers::pi / 2.0 - T) / 2.0);
    const double q = R / std::tan((a + T) / 2.0);
    const double L = (W / 2 - V / 2) / std::sin(T) - q + R * u;
    OutlineMaker m;
    const int p0 = m.add(W / 2, 0), p1 = m.add(W / 2, H - L * std::cos(T));
    const double x2 = W / 2 - L * std::sin(T) + R * u * std::sin(T), y2 = H - R * u * std::cos(T);
    const int p2 = m.add(x2, y2);
    // The centre comes out at H - R, so the rounding just reaches the full height and the die has
    // no flat top. The arc turns from the side's normal at T to the flank's normal.
    const double cx = x2 - R * std::cos(T), cy = y2 - R * std::sin(T);
    const double x3 = cx - R * std::cos(a), y3 = cy + R * std::sin(a);
    const int p3 = m.add(x3, y3);
    const double x4 = V / 8 * std::cos(a);
    // Follows the flank down from p3 to where the bottom rounding of radius V / 8 begins. The
    // bracket is the length along the flank, and cos(a) turns it into a drop in height.
    const double y4 = y3 - (x3 / std::sin(a) - (V / 8) / std::tan(a)) * std::cos(a);
    const int p4 = m.add(x4, y4), p5 = m.add(-x4, y4), p6 = m.add(-x3, y3), p7 = m.add(-x2, y2),
              p8 = m.add(-W / 2, H - L * std::cos(T)), p9 = m.add(-W / 2, 0), c10 = m.add(cx, cy),
              c11 = m.add(0, y4 + V / 8 * std::sin(a)), c12 = m.add(-cx, cy);
    m.lines({p0, p1, p2});
    m.arc(c10, p2, p3);
    m.line(p3, p4);
    m.arc(c11, p5, p4);
    m.line(p5, p6);
    m.arc(c12, p6, p7);
    m.lines({p7, p8, p9, p0});
    return m.outline;
}

ToolOutline die_chamfered_outline(const std::vector<double>& v)
{
    const double A = v[0], K = v[1], R = v[2], H = v[3], V = v[4], W = v[5];
    OutlineMaker m;
    // The chamfer takes K off both the side and the top, so it lies at 45 degrees.
    const int p0 = m.add(W / 2, 0), p1 = m.add(W / 2, H - K), p2 = m.add(W / 2 - K, H);
    VDieTop top = add_v_top(m, A, V, R, H);
    const int p9 = m.add(-(W / 2 - K), H), p10 = m.add(-W / 2, H - K), p11 = m.add(-W / 2, 0);
    add_v_centres(m, top);
    m.lines({p0, p1, p2, top.p2});
    chain_v_top(m, top);
    m.lines({top.p7, p9, p10, p11, p0});
    return m.outline;
}

ToolOutline die_variable_outline(const std::vector<double>& v)
{
    const double Bh = v[0], Sh = v[1], H = v[2], Bw = v[3], G = v[4], Jf = v[5], Jt = v[6], Sw = v[7];
    // Lists the right half from the base outwards and up to the slot floor. Adding it again
    // backwards with x negated continues the chain down the left side, so point 15 - i mirrors
    // point i.
    const std::array<OutlinePoint, 8> right = {{{Bw / 2, 0},
                                                {Bw / 2, Bh},
                                                {G / 2 + Jf, Bh},
                                                {G / 2 + Jf, Bh + Sh},
                                                {G / 2 + Jf - Sw, Bh + Sh},
                                                {G / 2 + Jt, H},
                                                {G / 2, H},
                                                {G / 2, Bh}}};
    OutlineMaker m;
    for (const OutlinePoint& p : right)
        m.add(p.x, p.y);
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        m.add(-it->x, it->y);
    // The remainder closes the chain, joining point 15 to point 0. This kind has straight edges
    // only and so no centres.
    for (int i = 0; i < 16; ++i)
        m.line(i, (i + 1) % 16);
    return m.outline;
}

// The tip shared by every punch kind but the radius punch.
struct PunchTip {
    // The tip radius with the cosine, sine and tangent of half the tip angle.
    double R, c, s, t;
    // Height at which a flank is x away from the axis, so x is a distance and positive on either
    // side. The last term is how far the sharp tip lies below the rounded one at y = 0. For A = 80
    // and R = 1, x = 15 gives 17.88 - 0.56 = 17.32.
    double flank(double x) const { return x / t - R * (1.0 / s - 1.0); }
};

PunchTip punch_tip(double A, double R)
{
    const double h = A / 2.0 * outline_degree;
    return {R, std::cos(h), std::sin(h), std::tan(h)};
}

// Closes a punch chain: lines through every listed point, then the tip arc
// about the last point from the one before it to the first.
ToolOutline closed_with_tip_arc(OutlineMaker& m)
{
    const int n = static_cast<int>(m.outline.points.size());
    for (int i = 0; i + 2 < n; ++i)
        m.line(i, i + 1);
    m.arc(n - 1, n - 2, 0);
    return m.outline;
}

ToolOutline punch_swan_neck_outline(const std::vector<double>& v)
{
    const double A = v[0], u = v[1] * outline_degree, w = v[2] * outline_degree, F = v[3], Dn = v[4], Xr = v[5],
                 R = v[6], H = v[7], L = v[8], Wt = v[9];
    const PunchTip tip = punch_tip(A, R);
    OutlineMaker m;
    m.add(R * tip.c, R * (1 - tip.s));
    // From the end of the tip arc the flank continues by L - R. Each slope after it is set by its
    // angle from the vertical: u leads back to the neck wall at x = -Dn, w leads out again to the
    // right side at Xr. The defaults put p1 at (11.10, 11.56) and the start of the neck wall at y
    // = 41.17.
    const double x1 = R * tip.c + (L - R) * tip.s, y1 = R * (1 - tip.s) + (L - R) * tip.c;
    m.add(x1, y1);
    const double y2 = y1 + (x1 + Dn) / std::tan(u);
    m.add(-Dn, y2);
    const double y3 = y2 + F;
    m.add(-Dn, y3);
    m.add(Xr, y3 + (Xr + Dn) / std::tan(w));
    m.add(Xr, H);
    m.add(Xr - Wt, H);
    // Where the left side at Xr - Wt meets the left flank, found from the end of the tip arc; it
    // is the same height that PunchTip::flank gives for Wt - Xr.
    m.add(Xr - Wt, R * (1 - tip.s) + (Wt - Xr - R * tip.c) / tip.t);
    m.add(-R * tip.c, R * (1 - tip.s));
    m.add(0, R);
    return closed_with_tip_arc(m);
}

ToolOutline punch_swan_neck_rounded_outline(const std::vector<double>& v)
{
    const double Xr = v[0], R = v[1], Rn = v[2], A = v[3], u = v[4] * outline_degree, w = v[5] * outline_degree,
                 Ht = v[6], H = v[7], L = v[8], Wt = v[9];
    const PunchTip tip = punch_tip(A, R);
    const double x1 = R * tip.c + (L - R) * tip.s, y1 = R * (1 - tip.s) + (L - R) * tip.c;
    // Finds the sharp inner corner of the neck, where the line leaving p1 at u and the line
    // reaching (Xr, H - Ht) at w cross; l is the distance to it from p1. The two lines must not be
    // parallel, since sin(u + w) is then zero.
    const double l = ((H - Ht - y1) * std::sin(w) - (Xr - x1) * std::cos(w)) / std::sin(u + w);
    const double kx = x1 - l * std::sin(u), ky = y1 + l * std::cos(u);
    // o is the opening angle of the recess at the sharp corner. The rounding touches both lines at
    // d from that corner, and its centre lies at bis along the line halving the angle, on the open
    // side. With u = 30, w = 45 and Rn = 10, o is 105 degrees, d is 7.67 and bis is 12.60.
    const double o = std::numbers::pi - (u + w);
    const double d = Rn / std::tan(o / 2);
    const double bis = Rn / std::sin(o / 2);
    OutlineMaker m;
    const int p0 = m.add(R * tip.c, R * (1 - tip.s)), p1 = m.add(x1, y1),
              p2 = m.add(kx + d * std::sin(u), ky - d * std::cos(u)),
              p3 = m.add(kx + d * std::sin(w), ky + d * std::cos(w)), p4 = m.add(Xr, H - Ht), p5 = m.add(Xr, H),
              p6 = m.add(Xr - Wt, H), p7 = m.add(Xr - Wt, R * (1 - tip.s) + (Wt - Xr - R * tip.c) / tip.t),
              p8 = m.add(-R * tip.c, R * (1 - tip.s)), c9 = m.add(0, R),
              c10 = m.add(kx + bis * std::sin(w + o / 2), ky + bis * std::cos(w + o / 2));
    m.lines({p0, p1, p2});
    // The rounding curves into the body, so its counter-clockwise way is from p3 to p2, against
    // the chain. With two centres at the end of the list the shared tip closing does not fit, and
    // the edges are linked by hand.
    m.arc(c10, p3, p2);
    m.lines({p3, p4, p5, p6, p7, p8});
    m.arc(c9, p8, p0);
    return m.outline;
}

ToolOutline punch_offset_tip_outline(const std::vector<double>& v)
{
    const double A = v[0], Xr = v[1], R = v[2], H = v[3], B = v[4];
    const PunchTip tip = punch_tip(A, R);
    OutlineMaker m;
    m.add(R * tip.c, R * (1 - tip.s));
    m.add(Xr, tip.flank(Xr));
    m.add(Xr, H);
    m.add(Xr - B, H);
    // The left side lies at Xr - B, left of the axis for a body wider than Xr, so its distance
    // from the axis is B - Xr.
    m.add(Xr - B, tip.flank(B - Xr));
    m.add(-R * tip.c, R * (1 - tip.s));
    m.add(0, R);
    return closed_with_tip_arc(m);
}

ToolOutline punch_radius_outline(const std::vector<double>& v)
{
    const double Hb = v[0], Hbody = v[1], Rb = v[2], W = v[3];
    // Half the width of the circle at height Hb, where it meets the body; the circle rests on y =
    // 0 with its centre at Rb. Hb = 25 and Rb = 18 give the root of 324 - 49, or 16.58. A height
    // above 2 * Rb makes the root NaN, which compute_tool_outline refuses.
    const double a = std::sqrt(Rb * Rb - (Hb - Rb) * (Hb - Rb));
    OutlineMaker m;
    m.add(a, Hb);
    m.add(W / 2, Hb);
    m.add(W / 2, Hb + Hbody);
    m.add(-W / 2, Hb + Hbody);
    m.add(-W / 2, Hb);
    m.add(-a, Hb);
    m.add(0, Rb);
    return closed_with_tip_arc(m);
}

ToolOutline punch_shoulder_outline(const std::vector<double>& v)
{
    const double Hs = v[0], A = v[1], Hr = v[2], R = v[3], H = v[4], Bw = v[5], W = v[6], Sw = v[7];
    const PunchTip tip = punch_tip(A, R);
    OutlineMaker m;
    m.add(R * tip.c, R * (1 - tip.s));
    m.add(W / 2, tip.flank(W / 2));
    m.add(W / 2, Hs + Hr);
    // The slope above the blade rises as much as it goes outwards, so it is at 45 degrees. With Bw
    // = 25, Sw = 10 and W = 10 it goes from (5, 63) to (10, 68), and the body from -15 to 10 has
    // the full width Bw.
    m.add(Bw - Sw - W / 2, Hs + Hr + (Bw - Sw - W));
    m.add(Bw - Sw - W / 2, H);
    m.add(-(Sw + W / 2), H);
    m.add(-(Sw + W / 2), Hs);
    m.add(-W / 2, Hs);
    m.add(-W / 2, tip.flank(W / 2));
    m.add(-R * tip.c, R * (1 - tip.s));
    m.add(0, R);
    return closed_with_tip_arc(m);
}

ToolOutline punch_head_outline(const std::vector<double>& v)
{
    const double A = v[0], Hh = v[1], R = v[2], H = v[3], W = v[4], Wh = v[5];
    // Half of what the head is wider than the blade. It is used as the height of the slope under
    // the head as well, giving 45 degrees: widths 16 and 8 make 4, so the slope runs from y = 91
    // to 95 in the default tool.
    const double chamfer = (Wh - W) / 2;
    const PunchTip tip = punch_tip(A, R);
    OutlineMaker m;
    m.add(R * tip.c, R * (1 - tip.s));
    m.add(W / 2, tip.flank(W / 2));
    m.add(W / 2, H - Hh - chamfer);
    m.add(Wh / 2, H - Hh);
    m.add(Wh / 2, H);
    m.add(-Wh / 2, H);
    m.add(-Wh / 2, H - Hh);
    m.add(-W / 2, H - Hh - chamfer);
    m.add(-W / 2, tip.flank(W / 2));
    m.add(-R * tip.c, R * (1 - tip.s));
    m.add(0, R);
    return closed_with_tip_arc(m);
}

double arc_sweep(const OutlinePoint& c, const OutlinePoint& from, const OutlinePoint& to, double& start)
{
    // A negative difference is brought up by a full turn. The radius punch needs this: its default
    // arc goes from 157.1 to 22.9 degrees, a difference of -134.2, and so sweeps 225.8 degrees
    // round the bottom.
    start = std::atan2(from.y - c.y, from.x - c.x);
    double sweep = std::atan2(to.y - c.y, to.x - c.x) - start;
    while (sweep < 0)
        sweep += 2 * std::numbers::pi;
    return sweep;
}

// The lengths a swan-neck punch's picture shows as a new dialog opens (the
// program's stored values, close to what the default outline gives).
std::vector<double> default_swan_neck_lengths(ToolKind kind, bool inches)
{
    // The order is that of the list swan_neck_lengths returns, and the number of entries has to
    // agree with swan_neck_length_count, or tool_attribute_slots passes these over and computes
    // its own.
    if (kind == ToolKind::punch_swan_neck)
        return inches ? std::vector<double>{1.346, 1.614, 0.276, 0.669, 3.819}
                      : std::vector<double>{34.19, 41.0, 7.0, 17.0, 97.0};
    if (kind == ToolKind::punch_swan_neck_rounded)
        return {inches ? 0.394 : 10.0};
    return {};
}

}  // namespace

// Rests on the numbers of the enum: punches are 10 to 15. The choice of slots for load and weight,
// the library folder and the file extension follow from it.
bool is_punch_kind(ToolKind kind) { return static_cast<int>(kind) >= 10 && static_cast<int>(kind) <= 15; }

std::vector<std::string_view> tool_kind_values(ToolKind kind) { return tool_kind_table_of(kind).symbols; }

ToolValues default_tool_values(ToolKind kind, bool inches)
{
    const KindTable& table = tool_kind_table_of(kind);
    ToolValues values;
    values.kind = kind;
    values.values = inches ? table.inches : table.millimetres;
    // The table gives weight and load in metric only, so a tool in inches starts with zero for
    // both.
    values.weight = inches ? 0.0 : table.weight_mm;
    values.max_load = inches ? 0.0 : table.load_mm;
    values.derived = default_swan_neck_lengths(kind, inches);
    return values;
}

std::size_t swan_neck_length_count(ToolKind kind)
{
    return kind == ToolKind::punch_swan_neck ? 5 : kind == ToolKind::punch_swan_neck_rounded ? 1 : 0;
}

std::vector<double> swan_neck_lengths(const ToolValues& values)
{
    const std::size_t count = swan_neck_length_count(values.kind);
    // Other kinds stop here with an empty list and no outline is computed for them.
    const std::optional<ToolOutline> outline = count == 0 ? std::nullopt : compute_tool_outline(values);
    if (!outline)
        return {};
    const auto& P = outline->points;
    const bool sharp = count == 5;
    // The tip angle is the first value of the plain swan neck but the fourth of the rounded one.
    const double A = (sharp ? values.values[0] : values.values[3]) * outline_degree;
    // Equal to twice P[1].x times cos(A / 2), as sin(pi - A) is sin(A). The default swan neck
    // gives 17.00.
    const double span = P[1].x * std::sin(std::numbers::pi - A) / std::sin(A / 2);
    if (!sharp)
        return {span};
    const double u = values.values[1] * outline_degree, H = values.values[7];
    // The order is the order in the file, as tool_attribute_slots writes entry i to index 7 + i of
    // the second array.
    return {(P[2].y - P[1].y) / std::cos(u), P[2].y, H - P[4].y, span, P[3].y};
}

std::optional<ToolOutline> compute_tool_outline(const ToolValues& values)
{
    // The builders index the list without checking, so a wrong count has to be turned away before
    // any of them runs.
    if (values.values.size() != tool_kind_table_of(values.kind).symbols.size())
        return std::nullopt;
    ToolOutline outline;
    switch (values.kind) {
    case ToolKind::die_single_v:
        outline = die_single_v_outline(values.values);
        break;
    case ToolKind::die_foot:
        outline = die_foot_outline(values.values);
        break;
    case ToolKind::die_u:
        outline = die_u_outline(values.values);
        break;
    case ToolKind::die_tapered:
        outline = die_tapered_outline(values.values);
        break;
    case ToolKind::die_chamfered:
        outline = die_chamfered_outline(values.values);
        break;
    case ToolKind::die_variable:
        outline = die_variable_outline(values.values);
        break;
    case ToolKind::punch_swan_neck:
        outline = punch_swan_neck_outline(values.values);
        break;
    case ToolKind::punch_swan_neck_rounded:
        outline = punch_swan_neck_rounded_outline(values.values);
        break;
    case ToolKind::punch_offset_tip:
        outline = punch_offset_tip_outline(values.values);
        break;
    case ToolKind::punch_radius:
        outline = punch_radius_outline(values.values);
        break;
    case ToolKind::punch_shoulder:
        outline = punch_shoulder_outline(values.values);
        break;
    case ToolKind::punch_head:
        outline = punch_head_outline(values.values);
        break;
    }
    // The builders do not test their input: a V angle of zero divides by a zero tangent, a radius
    // punch may take the root of a negative number. Such results show up as infinite or NaN
    // coordinates and are caught here, for all kinds at once.
    for (const OutlinePoint& p : outline.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return std::nullopt;
    return outline;
}

double outline_area(const ToolOutline& outline)
{
    // Sum of (x dy - y dx) / 2 along each edge in chain order.
    double twice = 0.0;
    int at = outline.edges.empty() ? 0 : outline.edges.front().from;
    for (const OutlineEdge& edge : outline.edges) {
        const OutlinePoint& a = outline.points[static_cast<std::size_t>(edge.from)];
        const OutlinePoint& b = outline.points[static_cast<std::size_t>(edge.to)];
        // An edge stored against the chain is integrated in its own direction and then subtracted.
        // Without the change of sign, the rounded bottom of a V would be counted the wrong way
        // round.
        const bool backwards = edge.from != at && edge.to == at;
        double part = 0.0;
        if (!edge.arc) {
            // Twice the signed area of the triangle from the origin to the edge. The sum is
            // positive for a counter-clockwise chain: a rectangle of 2 by 1 with a corner at the
            // origin adds 0 + 2 + 2 + 0, which is halved to 2.
            part = a.x * b.y - b.x * a.y;
        } else {
            const OutlinePoint& c = outline.points[static_cast<std::size_t>(edge.centre)];
            const double r = std::hypot(a.x - c.x, a.y - c.y);
            double start = 0.0;
            // A rounding of radius zero has both ends in its centre and adds nothing to the area.
            const double sweep = r < 1e-12 ? 0.0 : arc_sweep(c, a, b, start);
            const double end = start + sweep;
            // The same integral along the arc, with x and y written as centre plus radius times
            // cosine and sine. For a whole circle the second term vanishes and twice the area
            // remains.
            part =
                r * r * sweep + r * (c.x * (std::sin(end) - std::sin(start)) - c.y * (std::cos(end) - std::cos(start)));
        }
        twice += backwards ? -part : part;
        at = backwards ? edge.from : edge.to;
    }
    return twice / 2.0;
}

ToolAttributeSlots tool_attribute_slots(const ToolValues& values)
{
    const KindTable& table = tool_kind_table_of(values.kind);
    ToolAttributeSlots slots;
    // Each value goes to the slot in its table row: Xr of the plain swan neck has slot 104 and
    // lands in second[4]. With fewer values than slots, the remaining slots are left as they were
    // created.
    for (std::size_t i = 0; i < table.slots.size() && i < values.values.size(); ++i) {
        const int slot = table.slots[i];
        if (slot >= tool_attribute_second_slot)
            slots.second[static_cast<std::size_t>(slot - tool_attribute_second_slot)] = values.values[i];
        else
            slots.first[static_cast<std::size_t>(slot)] = values.values[i];
    }
    // The lengths the dialog showed are kept as shown; a tool without them
    // gets those of its outline.
    const std::size_t lengths = swan_neck_length_count(values.kind);
    // The count decides whether the given lengths are used. For kinds without such lengths both
    // branches give an empty list, so nothing is written from index 7 on.
    const std::vector<double> kept = values.derived.size() == lengths ? values.derived : swan_neck_lengths(values);
    for (std::size_t i = 0; i < kept.size(); ++i)
        slots.second[7 + i] = kept[i];
    // Dies use index 3 for one of their own widths, so their load and weight sit one place further
    // on than those of punches. tool_values_from_slots has to read them back from the same places.
    if (is_punch_kind(values.kind)) {
        slots.first[3] = values.max_load;
        slots.first[4] = values.weight;
    } else {
        slots.first[4] = values.max_load;
        slots.first[5] = values.weight;
    }
    return slots;
}

ToolValues tool_values_from_slots(ToolKind kind, const ToolAttributeSlots& slots)
{
    const KindTable& table = tool_kind_table_of(kind);
    ToolValues values;
    values.kind = kind;
    // Walking the slots in table order brings the values back in symbol order, the order the
    // outline builders expect.
    for (const int slot : table.slots)
        values.values.push_back(slot >= tool_attribute_second_slot
                                    ? slots.second[static_cast<std::size_t>(slot - tool_attribute_second_slot)]
                                    : slots.first[static_cast<std::size_t>(slot)]);
    values.max_load = is_punch_kind(kind) ? slots.first[3] : slots.first[4];
    values.weight = is_punch_kind(kind) ? slots.first[4] : slots.first[5];
    // Takes exactly as many lengths as the kind has, so writing the tool again keeps the stored
    // numbers and does not compute them anew.
    for (std::size_t i = 0; i < swan_neck_length_count(kind); ++i)
        values.derived.push_back(slots.second[7 + i]);
    return values;
}

}  // namespace press_brake_tools

// The region judgement on plates it was not built for: a 100 x 60 plate,
// its sides straight or bulging either way, less one to four rectangles and
// discs whose sides fall on a half-unit grid (so that they often reach
// exactly to a side, touch one another, or touch the plate's edge), each
// plate judged again turned, moved and drawn at 1/100, 3.7 and 100 times
// the size. And a plate with a notch in its top edge, square or round,
// given back its notch: the same as the plate without one.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geometry/vector/region_pieces.h"

namespace {

using region_pieces::Loop;
using region_pieces::Region;

struct Placing {
    double angle, scale, dx, dy;
    SPAposition operator()(const SPAposition& p) const
    {
        const double x = p.x(), y = p.y();
        return {scale * (x * std::cos(angle) - y * std::sin(angle)) + dx,
                scale * (x * std::sin(angle) + y * std::cos(angle)) + dy, 0.0};
    }
};

Region placed(const Region& r, const Placing& at)
{
    const auto place = [&at](const std::vector<Loop>& loops) {
        std::vector<Loop> out;
        for (const Loop& l : loops) {
            Loop moved;
            for (std::size_t i = 0; i < l.size(); ++i)
                moved.add(at(l[i]), l.bulge(i));
            out.push_back(moved);
        }
        return out;
    };
    return {place(r.plate), place(r.given_back), place(r.cut)};
}

class RandomCuts {
public:
    explicit RandomCuts(unsigned seed) : random_(seed) {}

    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
    // A whole number of half units from 0 to m / 2.
    double on_grid(double m) { return std::round(unit() * m) / 2.0; }

    Loop plate()
    {
        Loop l;
        for (const SPAposition& p :
             {SPAposition(0, 0, 0), SPAposition(100, 0, 0), SPAposition(100, 60, 0), SPAposition(0, 60, 0)})
            l.add(p, unit() < 0.3 ? unit() - 0.5 : 0.0);
        return l;
    }
    Loop cut()
    {
        if (unit() < 0.5) {
            const double x = on_grid(200) - 1, y = on_grid(120) - 1, w = on_grid(60) + 0.5, h = on_grid(60) + 0.5;
            return {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
        }
        const double cx = on_grid(200), cy = on_grid(120), r = on_grid(40) + 0.5;
        Loop disc;
        disc.add({cx - r, cy, 0}, 1.0);
        disc.add({cx + r, cy, 0}, 1.0);
        return disc;
    }
    Placing placing(double scale)
    {
        return {unit() * 2.0 * std::numbers::pi, scale, unit() * 1000.0 - 500.0, unit() * 1000.0 - 500.0};
    }

private:
    std::mt19937 random_;
};

TEST(RegionInvariance, TheSameCountTurnedMovedAndAtAnySize)
{
    RandomCuts random(20261218);
    for (int plate = 0; plate < 150; ++plate) {
        Region region{{random.plate()}, {}, {}};
        const int cuts = 1 + plate % 4;
        for (int c = 0; c < cuts; ++c)
            region.cut.push_back(random.cut());
        const int count = region_pieces::count_pieces(region);
        for (const double scale : {0.01, 3.7, 100.0})
            EXPECT_EQ(region_pieces::count_pieces(placed(region, random.placing(scale))), count)
                << "plate " << plate << " at " << scale;
    }
}

TEST(RegionInvariance, ANotchGivenBackIsNoNotch)
{
    RandomCuts random(1218);
    for (int plate = 0; plate < 150; ++plate) {
        const double a = random.on_grid(160) + 5, w = random.on_grid(30) + 1, d = random.on_grid(80) + 1;
        const double bulge = random.unit() < 0.5 ? 1.0 : 0.0;
        Loop notched;
        for (const SPAposition& p :
             {SPAposition(0, 0, 0), SPAposition(100, 0, 0), SPAposition(100, 60, 0), SPAposition(a + w, 60, 0)})
            notched.add(p);
        // A round bottom bulges down into the plate.
        notched.add({a + w, 60 - d, 0}, -bulge);
        for (const SPAposition& p : {SPAposition(a, 60 - d, 0), SPAposition(a, 60, 0), SPAposition(0, 60, 0)})
            notched.add(p);
        // The cut given back, traced the other way and standing 1 out of
        // the plate, as a relief's cut does.
        Loop given_back;
        given_back.add({a, 61, 0});
        given_back.add({a, 60 - d, 0}, bulge);
        given_back.add({a + w, 60 - d, 0});
        given_back.add({a + w, 61, 0});
        const Loop plain{{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}};
        const Loop above{{a, 60, 0}, {a + w, 60, 0}, {a + w, 61, 0}, {a, 61, 0}};
        Region with_notch{{notched}, {given_back}, {}}, without{{plain}, {above}, {}};
        for (int c = 0; c < 1 + plate % 3; ++c) {
            const Loop cut = random.cut();
            with_notch.cut.push_back(cut);
            without.cut.push_back(cut);
        }
        for (const double scale : {1.0, 0.01, 100.0}) {
            const Placing at = random.placing(scale);
            EXPECT_EQ(region_pieces::count_pieces(placed(with_notch, at)),
                      region_pieces::count_pieces(placed(without, at)))
                << "plate " << plate << " at " << scale;
        }
    }
}

}  // namespace

/*
 * Builds the outline of a plate together with the cuts that relief features make in it, near a
 * given segment or box, and finds how much of a line has plate beside it. The two collectors walk
 * the part's feature list, drop distant reliefs with a cheap box test, and compute the remaining
 * cuts from the reliefs' present sizes. They differ in which reliefs they visit: one takes those
 * after a reader, the other those on both sides of an excepted feature. The line test then works
 * on a finished region.
 */
#include "features/plate_picture.h"

#include "features/relief_feature.h"
#include "features/relief_reach.h"
#include "model/objects/flat_object.h"

#include <algorithm>
#include <cmath>

namespace plate_picture {

namespace {

// Whether the cut's box, grown by how far an edit may move it from where
// it was last made, meets the segment's box.
bool may_reach(const relief_feature& relief, const SPAposition& a, const SPAposition& b)
{
    const relief_profile::Sizes sizes = relief.get_Sizes();
    // A generous margin made from the sizes themselves. With gap 1, depth 5, no extra depth,
    // distances 10 and 0 and width 4 it is 2 x 6 + 10 + 0 + 4 = 26.
    const double grow = 2.0 * (sizes.gap + sizes.depth + sizes.extra_depth) + std::fabs(sizes.distance1) +
                        std::fabs(sizes.distance2) + std::fabs(sizes.width);
    double lo[2] = {std::min(a.x(), b.x()), std::min(a.y(), b.y())};
    double hi[2] = {std::max(a.x(), b.x()), std::max(a.y(), b.y())};
    // The box starts inside out, so a relief with no profile points keeps an infinite lower bound
    // and is reported as out of reach.
    double cut_lo[2] = {HUGE_VAL, HUGE_VAL}, cut_hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (const SPAposition& q : relief.get_ProfilePoints())
        for (int k = 0; k < 2; ++k) {
            cut_lo[k] = std::min(cut_lo[k], q.coordinate(k));
            cut_hi[k] = std::max(cut_hi[k], q.coordinate(k));
        }
    // Being apart along one axis is enough to rule the cut out. With a margin of 26, a cut from x
    // = 50 reaches down to 24: a segment ending at 20 is dropped, one ending at 24 just touches
    // and is kept.
    for (int k = 0; k < 2; ++k)
        if (cut_lo[k] - grow > hi[k] || cut_hi[k] + grow < lo[k])
            return false;
    return true;
}

}  // namespace

region_pieces::Region of(const flat_object* plate, const feature* reader, const SPAposition& a,
                         const SPAposition& b)
{
    region_pieces::Region picture;
    if (plate == nullptr)
        return picture;
    picture.plate = relief_reach::plate_loops(plate->get_Body2D());
    // The walk starts after the reader, and without a reader no cut is added. Earlier reliefs
    // appear in the picture only as far as the plate's 2D body already carries them.
    for (const feature* f = reader != nullptr ? reader->get_NextFeature() : nullptr; f != nullptr;
         f = f->get_NextFeature()) {
        if (!is_relief_feature(f))
            continue;
        const auto* relief = static_cast<const relief_feature*>(f);
        // find_Plate comes last, so it is asked only of reliefs that have an object, are not
        // suppressed and may reach the segment.
        if (relief->get_ReliefObject() == nullptr || relief->get_Suppressed() != 0 || !may_reach(*relief, a, b) ||
            relief->find_Plate() != plate)
            continue;
        // This is a local copy passed first to current_Cut and then to cut_loop. Whatever
        // current_Cut changes in it reaches the loop but not the relief.
        relief_profile::Sizes sizes = relief->get_Sizes();
        const relief_profile::Profile cut = relief->current_Cut(sizes);
        picture.cut.push_back(relief_reach::cut_loop(cut, sizes));
    }
    return picture;
}

std::vector<region_pieces::Loop> cuts_besides(const flat_object* plate, const feature* except,
                                              const SPAposition& lo, const SPAposition& hi)
{
    std::vector<region_pieces::Loop> cuts;
    // The excepted feature is also the way into the feature list, so without it there is nothing
    // to walk and the result is empty.
    if (plate == nullptr || except == nullptr)
        return cuts;
    const feature* first = except;
    // Going back to the head of the list brings in the reliefs before the excepted feature as well
    // as those after it.
    while (first->get_PreviousFeature() != nullptr)
        first = first->get_PreviousFeature();
    for (const feature* f = first; f != nullptr; f = f->get_NextFeature()) {
        if (f == except || !is_relief_feature(f))
            continue;
        const auto* relief = static_cast<const relief_feature*>(f);
        // The two corners of the box serve as the segment's ends, since may_reach uses nothing but
        // the box they span.
        if (relief->get_ReliefObject() == nullptr || relief->get_Suppressed() != 0 || !may_reach(*relief, lo, hi) ||
            relief->find_Plate() != plate)
            continue;
        relief_profile::Sizes sizes = relief->get_Sizes();
        const relief_profile::Profile cut = relief->current_Cut(sizes);
        cuts.push_back(relief_reach::cut_loop(cut, sizes));
    }
    return cuts;
}

std::optional<region_pieces::Run> under_line(const region_pieces::Region& plate, const SPAposition& a,
                                             const SPAposition& b)
{
    const std::vector<region_pieces::Run> runs = region_pieces::runs_with_region_on_left(plate, a, b);
    // No value means that no part of the line has plate on its left, which a caller can tell apart
    // from a very short run.
    if (runs.empty())
        return std::nullopt;
    // An end trimmed by less than a millionth of the plate's size is no
    // trim: a round slot end that only touches the line there.
    const double length = (b - a).len();
    // The tolerance grows with the plate: at a size of 500 it is 0.0005, so a run starting at
    // 0.0003 is taken to start at 0.
    const double least = 1e-6 * region_pieces::size_of(plate);
    // The result spans from the start of the first run to the end of the last, so gaps between are
    // bridged: 0 to 20 and 30 to 50 become 0 to 50. This relies on the runs coming in order along
    // the line.
    region_pieces::Run run{runs.front().from, runs.back().to};
    if (run.from <= least)
        run.from = 0.0;
    if (run.to >= length - least)
        run.to = length;
    return run;
}

}  // namespace plate_picture

/*
 * Computes window places as plain arithmetic on the size of an area, with its top left corner at
 * 0, 0. Three independent functions, one per layout, return one rectangle per shown window in
 * window order; they keep no state and move nothing, so applying the places is left to the caller.
 * A shown count of zero gives an empty list.
 */
#include "shell/frame/frame_tiling.h"

#include <algorithm>

namespace shell {
namespace {

constexpr double two_thirds = 0.6666666666666666;
constexpr double one_third = 0.3333333333333333;

// Conversion to int truncates toward zero, as the placing rule wants.
int truncated(double value) { return static_cast<int>(value); }

}  // namespace

std::vector<QRect> tile_rectangles(TileSide side, int width, int height, int window_count, int shown_count)
{
    std::vector<QRect> places;
    const int others = window_count - 1;
    for (int i = 0; i < shown_count; ++i) {
        if (i == 0) {
            places.push_back(side == TileSide::left ? QRect(0, 0, truncated(width * two_thirds), height)
                                                    : QRect(0, 0, width, truncated(height * two_thirds)));
            continue;
        }
        if (side == TileSide::left) {
            // The divisor is above zero as long as shown_count does not exceed window_count. With
            // 1000 by 600, four windows and three shown, the first is 666 wide, the others sit at
            // y 0 and 200, and 400 to 600 stays empty.
            const double slot = static_cast<double>(height) / others;
            places.emplace_back(truncated(width * two_thirds), truncated(slot * (i - 1)), truncated(width * one_third),
                                truncated(slot));
        } else {
            const double slot = static_cast<double>(width) / others;
            places.emplace_back(truncated(slot * (i - 1)), truncated(height * two_thirds), truncated(slot),
                                truncated(height * one_third));
        }
    }
    return places;
}

}  // namespace shell

namespace shell {

std::vector<QRect> even_tile_rectangles(bool horizontal, int width, int height, int shown_count)
{
    std::vector<QRect> places;
    for (int i = 0; i < shown_count; ++i) {
        // Each window ends where the next begins, so rounding leaves no gap.
        if (horizontal) {
            // Multiplying before dividing spreads the remainder: height 100 for three windows
            // gives tops 0, 33, 66 and heights 33, 33, 34.
            const int top = height * i / shown_count;
            places.emplace_back(0, top, width, height * (i + 1) / shown_count - top);
        } else {
            const int left = width * i / shown_count;
            places.emplace_back(left, 0, width * (i + 1) / shown_count - left, height);
        }
    }
    return places;
}

}  // namespace shell

namespace shell {

std::vector<QRect> cascade_rectangles(int width, int height, int shown_count, int step)
{
    std::vector<QRect> places;
    const int window_width = width * 2 / 3;
    const int window_height = height * 2 / 3;
    const int room = std::min(width - window_width, height - window_height);
    // For 900 by 600 and step 30, room is 200 and a run holds 7 windows, offsets 0 to 180; the
    // eighth starts again at 0. A step of zero or less would break the division, so every window
    // then lands at 0.
    const int per_run = step > 0 ? std::max(1, room / step + 1) : 1;
    for (int i = 0; i < shown_count; ++i) {
        const int offset = (i % per_run) * step;
        places.emplace_back(offset, offset, window_width, window_height);
    }
    return places;
}

}  // namespace shell

#pragma once

// A colour of three components 0..1.
struct rgb_color {
    double red = 0, green = 0, blue = 0;
    constexpr bool operator==(const rgb_color&) const = default;
};

#pragma once
// Value types shared by the option groups: colours in their two stored forms
// and the conversions between them.

#include <cstdint>

namespace options {

// A colour packed as 0x00BBGGRR, red in the low byte.
using PackedColor = std::uint32_t;

// A colour as three doubles 0..1.
struct RgbColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

constexpr RgbColor rgb(double red, double green, double blue) { return {red, green, blue}; }

// The factor a colour byte is multiplied by when it is unpacked.
inline constexpr double colour_byte_scale = 0.00392156862745098;

// Each byte times 1/255.
RgbColor unpack_color(PackedColor packed);
// Channel by channel: below 0 gives 0, 1 or more gives 255, otherwise the value
// times 255 truncated. A channel that came from a byte packs back to that byte.
PackedColor pack_color(const RgbColor& color);
std::uint8_t pack_channel(double channel);

// The units of the General options: 0 inches, 1 millimetres.
inline constexpr int units_inches = 0;
inline constexpr int units_millimeters = 1;

}  // namespace options

#include "options/option_values.h"

namespace options {

RgbColor unpack_color(PackedColor packed)
{
    return {static_cast<double>(packed & 0xFFu) * colour_byte_scale,
            static_cast<double>((packed >> 8) & 0xFFu) * colour_byte_scale,
            static_cast<double>((packed >> 16) & 0xFFu) * colour_byte_scale};
}

std::uint8_t pack_channel(double channel)
{
    if (!(channel >= 0.0))
        return 0;  // negative, or not a number
    if (channel >= 1.0)
        return 255;
    // byte * (1/255) * 255 lands just below the byte for some bytes (128 gives
    // 127.99999999999999); the small lift keeps such colours from losing a step
    // on every save and load, while 0.5 still packs as 127.
    return static_cast<std::uint8_t>(channel * 255.0 + 1e-9);
}

PackedColor pack_color(const RgbColor& color)
{
    return static_cast<PackedColor>(pack_channel(color.red)) |
           (static_cast<PackedColor>(pack_channel(color.green)) << 8) |
           (static_cast<PackedColor>(pack_channel(color.blue)) << 16);
}

}  // namespace options

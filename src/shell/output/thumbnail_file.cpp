/*
 * Converts between thumbnail pictures and the bytes of a bitmap file, and moves those bytes to and
 * from disk. Writing builds the whole file in memory and then hands it over for an atomic write.
 * Reading checks the file size first, then the header fields, and touches palette and pixels after
 * their ranges are known to lie inside the bytes. A refusal on the way gives no picture and a
 * reason.
 */
#include "shell/output/thumbnail_file.h"

#include <fstream>

#include "platform/services/atomic_file.h"

namespace shell {
namespace {

void put16(std::string& out, std::uint32_t value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::uint32_t get16(std::string_view bytes, std::size_t at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8;
}

std::uint32_t get32(std::string_view bytes, std::size_t at) { return get16(bytes, at) | get16(bytes, at + 2) << 16; }

// Rows are padded to a multiple of four bytes: 10 pixels take 12 bytes at 8 bits, and 30 rounded
// up to 32 at 24 bits.
std::size_t row_stride(int width, int bits) { return (std::size_t(width) * bits / 8 + 3) / 4 * 4; }

std::optional<RgbImage> refuse(std::string* why, const char* reason)
{
    if (why != nullptr)
        *why = reason;
    return std::nullopt;
}

}  // namespace

std::filesystem::path thumbnail_path_for(const std::filesystem::path& document)
{
    std::string name = document.filename().string();
    // The last dot counts, so "part.v2.x" becomes "part.v2.bmp". Dots in folder names play no
    // part, as the file name alone is searched.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return document.parent_path() / (name + ".bmp");
}

std::string encode_thumbnail_bitmap(const PalettePicture& picture)
{
    const std::size_t stride = row_stride(picture.width, 8);
    const std::size_t image_size = stride * std::size_t(picture.height);
    // For 100 x 80 pixels this is 40 + 1024 + 8000 = 9064, and the file has 9078 bytes.
    const std::size_t block_size = 40 + 4 * 256 + image_size;  // the bitmap block after the file header
    std::string out;
    out.reserve(14 + block_size);
    out += "BM";
    put32(out, std::uint32_t(14 + block_size));
    put16(out, 0);
    put16(out, 0);
    put32(out, std::uint32_t(thumbnail_pixel_offset));
    put32(out, 40);
    put32(out, std::uint32_t(picture.width));
    put32(out, std::uint32_t(picture.height));  // positive: rows from the bottom
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);  // no compression
    put32(out, std::uint32_t(image_size));
    for (int n = 0; n < 4; ++n)
        put32(out, 0);  // resolutions, colours used, colours important
    // Writes 256 entries even for a shorter palette, filling up with black, because the pixel
    // offset above counts on the full table. The bytes go out as blue, green, red and a zero.
    for (std::size_t n = 0; n < 256; ++n) {
        const std::uint32_t rgb = n < picture.palette.size() ? picture.palette[n] : 0;
        out.push_back(char(rgb & 0xFF));
        out.push_back(char((rgb >> 8) & 0xFF));
        out.push_back(char((rgb >> 16) & 0xFF));
        out.push_back(0);
    }
    // The picture's rows run from the top and the file's from the bottom, so the last row goes
    // first.
    for (int row = picture.height - 1; row >= 0; --row) {
        const auto* first = picture.indices.data() + std::size_t(row) * picture.width;
        out.append(reinterpret_cast<const char*>(first), std::size_t(picture.width));
        out.append(stride - std::size_t(picture.width), '\0');
    }
    return out;
}

bool write_thumbnail_file(const std::filesystem::path& path, const PalettePicture& picture)
{
    return services::write_file_atomically(path, encode_thumbnail_bitmap(picture));
}

std::optional<RgbImage> decode_thumbnail_bitmap(std::string_view bytes, std::string* why)
{
    // 54 bytes cover both headers, so the fixed offsets read below need no checks of their own.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return refuse(why, "not a bitmap file");
    const std::uint32_t pixel_offset = get32(bytes, 10);
    const std::uint32_t header_size = get32(bytes, 14);
    const auto width = std::int32_t(get32(bytes, 18));
    const auto stored_height = std::int32_t(get32(bytes, 22));
    const std::uint32_t bits = get16(bytes, 28);
    const std::uint32_t compression = get32(bytes, 30);
    // The subtraction cannot wrap, as at least 54 bytes are present. The test also keeps the
    // palette's start within the file.
    if (header_size < 40 || header_size > bytes.size() - 14)
        return refuse(why, "the bitmap header is damaged");
    if (compression != 0 || (bits != 8 && bits != 24))
        return refuse(why, "only uncompressed 8-bit and 24-bit bitmaps are shown");
    // INT32_MIN has no positive counterpart: refuse it with the other sizes.
    if (width <= 0 || width > thumbnail_largest_side || stored_height == 0 || stored_height < -thumbnail_largest_side ||
        stored_height > thumbnail_largest_side)
        return refuse(why, "the picture size is out of range");
    // A negative height marks rows stored from the top. The range test has run, so the negation
    // cannot overflow.
    const int height = stored_height < 0 ? -stored_height : stored_height;
    const std::size_t stride = row_stride(width, int(bits));
    const std::size_t palette_at = 14 + header_size;
    // The offset is compared first, or the unsigned subtraction could wrap and let a short file
    // through. With both sides at most 4096 the product stays near 50 million.
    if (pixel_offset > bytes.size() || stride * std::size_t(height) > bytes.size() - pixel_offset)
        return refuse(why, "the file ends inside the picture");
    std::uint32_t palette[256] = {};
    if (bits == 8) {
        // Zero stands for the full 256 colours, and larger counts are cut to the table's size.
        std::uint32_t colours = get32(bytes, 46);
        if (colours == 0 || colours > 256)
            colours = 256;
        // The palette must end before the pixels start. As the pixels lie inside the file, the
        // loop below then does too.
        if (palette_at + 4 * std::size_t(colours) > pixel_offset)
            return refuse(why, "the palette is damaged");
        for (std::uint32_t n = 0; n < colours; ++n) {
            const std::size_t at = palette_at + 4 * n;
            palette[n] = std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
                         std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 | std::uint8_t(bytes[at]);
        }
    }
    RgbImage image(width, height, white_pixel);
    for (int y = 0; y < height; ++y) {
        const int file_row = stored_height > 0 ? height - 1 - y : y;
        const std::size_t row_at = pixel_offset + std::size_t(file_row) * stride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgb;
            if (bits == 8) {
                // The table has 256 entries, so a byte cannot index past it; entries the file left
                // out are black.
                rgb = palette[std::uint8_t(bytes[row_at + std::size_t(x)])];
            } else {
                const std::size_t at = row_at + std::size_t(x) * 3;
                rgb = std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
                      std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 | std::uint8_t(bytes[at]);
            }
            image.pixels[std::size_t(y) * width + x] = rgb;
        }
    }
    return image;
}

std::optional<RgbImage> read_thumbnail_file(const std::filesystem::path& path, std::string* why)
{
    // Sized for the 24-bit case: 4096 rows of 12288 bytes with up to 3 bytes of padding, plus 4096
    // bytes to spare for longer headers. The test comes before the buffer is allocated, so a huge
    // file costs no memory.
    constexpr std::uintmax_t largest_file =
        thumbnail_pixel_offset + std::uintmax_t(thumbnail_largest_side) * (thumbnail_largest_side * 3 + 3) + 4096;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return refuse(why, "the file can not be read");
    if (size > largest_file)
        return refuse(why, "the file is too large for a thumbnail");
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::size_t(size), '\0');
    // The size was asked for before opening, so a file shortened since then fails here instead of
    // being decoded with zeros at its end.
    if (!in || !in.read(bytes.data(), std::streamsize(bytes.size())))
        return refuse(why, "the file can not be read");
    return decode_thumbnail_bitmap(bytes, why);
}

}  // namespace shell

// libFuzzer target for what the File Open preview reads of files it did not
// write itself: the thumbnail bitmap beside a model and the document comment
// inside it. Any input must give a picture or a refusal, and a comment no
// longer than its limit.

#include "model/root/model_file_comment.h"
#include "shell/output/thumbnail_file.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (const std::optional<shell::RgbImage> image = shell::decode_thumbnail_bitmap(bytes, &why)) {
        if (image->width <= 0 || image->height <= 0 ||
            image->pixels.size() != std::size_t(image->width) * std::size_t(image->height))
            __builtin_trap();
    } else if (why.empty()) {
        __builtin_trap();
    }
    std::istringstream text{std::string(bytes)};
    if (read_document_comment(text).size() > preview_comment_limit)
        __builtin_trap();
    return 0;
}

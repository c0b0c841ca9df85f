#include "press_brake_tools/heel_file.h"

#include "platform/services/atomic_file.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"

#include <fstream>
#include <iterator>

namespace press_brake_tools {

namespace {

struct HeelTag {
    std::string_view open;
    std::string_view close;
    double HeelValues::*member;
};

constexpr std::array<HeelTag, 4> heel_tags = {{
    {"[$Angle$", "$Angle$]", &HeelValues::angle},
    {"[$Height$", "$Height$]", &HeelValues::height},
    {"[$Width$", "$Width$]", &HeelValues::width},
    {"[$Radius$", "$Radius$]", &HeelValues::radius},
}};

void read_heel_line(std::string_view line, HeelValues& values)
{
    for (const HeelTag& tag : heel_tags) {
        const std::size_t open = line.find(tag.open);
        if (open == std::string_view::npos)
            continue;
        const std::size_t begin = open + tag.open.size();
        const std::size_t close = line.find(tag.close, begin);
        if (close == std::string_view::npos)
            continue;
        values.*tag.member = services::c_atof(line.substr(begin, close - begin));
    }
}

}  // namespace

HeelValues parse_heel_text(std::string_view text)
{
    HeelValues values;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        read_heel_line(end == std::string_view::npos ? text.substr(start) : text.substr(start, end - start), values);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return values;
}

std::string heel_file_text(const HeelValues& values)
{
    std::string text;
    for (const HeelTag& tag : heel_tags) {
        text += tag.open;
        text += services::c_format("%.8f", values.*tag.member);
        text += tag.close;
        text += '\n';
    }
    return text;
}

HeelValues read_heel_file(const std::filesystem::path& folder)
{
    std::ifstream in(folder / heel_file_name, std::ios::binary);
    if (!in)
        return {};
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse_heel_text(text);
}

bool write_heel_file(const std::filesystem::path& folder, const HeelValues& values, std::string* error)
{
    return services::write_file_atomically(folder / heel_file_name, heel_file_text(values), error);
}

bool heel_values_allowed(const HeelValues& values)
{
    return values.width >= values.radius && values.width > 0.0 && values.angle >= 0.0 && values.angle < 90.0 &&
           values.height >= 0.0 && values.radius >= 0.0;
}

std::optional<HeelValues> parse_heel_edits(const std::array<std::string, 4>& texts)
{
    HeelValues values;
    double* targets[] = {&values.angle, &values.height, &values.width, &values.radius};
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!services::parse_double(texts[i], *targets[i]))
            return std::nullopt;
    return values;
}

}  // namespace press_brake_tools

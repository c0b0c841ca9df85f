/*
 * Hands out the tips of a text file one at a time, circling back to the top, and remembers the
 * byte offset reached. Open compares the file's modification time with the stored one to choose
 * the starting offset, then passes text and offset to Load. NextTip moves position_ on in memory
 * only, so StorePosition must follow or the next run starts from the older place.
 */
#include "dialogs/shell/tips_file.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

namespace dialogs {

namespace {

constexpr std::string_view tips_section = "Tip";

bool is_tip_line(std::string_view line)
{
    // Lines arrive with their line end attached, so a blank line is known by its leading line end.
    return !line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '\n' && line[0] != '\r' && line[0] != ';';
}

std::string without_line_end(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return std::string(line);
}

}  // namespace

std::string modification_stamp(const std::string& path)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return {};
    const auto system_time = std::chrono::file_clock::to_sys(written);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system_time));
    // ctime returns a shared static buffer, so its text is copied at once.
    std::string text = std::ctime(&seconds);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

bool TipsFile::Open()
{
    const auto path = services::find_program_file(file_name);
    if (!path)
        return false;
    auto bytes = services::read_program_file(file_name);
    if (!bytes)
        return false;
    services::SettingsProfile& profile = services::SettingsProfile::current();
    const std::string stamp = modification_stamp(path->string());
    if (stamp != profile.get_string(tips_section, "TimeStamp", "")) {
        profile.set_string(tips_section, "TimeStamp", stamp);
        Load(std::move(*bytes), 0);
        return true;
    }
    // A damaged place starts again at the top.
    const int stored = profile.get_int(tips_section, "FilePos", 0);
    Load(std::move(*bytes), stored >= 0 ? std::size_t(stored) : 0);
    return true;
}

void TipsFile::Load(std::string bytes, std::size_t position)
{
    // The size is checked before the bytes are moved away. An offset equal to the size is kept,
    // and NextTip wraps from it.
    position_ = position <= bytes.size() ? position : 0;
    bytes_ = std::move(bytes);
}

std::optional<std::string> TipsFile::NextTip()
{
    if (!bytes_ || bytes_->empty())
        return std::nullopt;
    const std::string& text = *bytes_;
    const std::size_t start = position_;
    bool wrapped = false;
    // One pass over the whole file at most: a file of comments has no tip.
    for (;;) {
        // A pass begun at 0 has seen everything at the end; one begun at 40 goes on from 0 and
        // stops once it is back at 40.
        if (position_ >= text.size()) {
            if (wrapped || start == 0)
                break;
            position_ = 0;
            wrapped = true;
        }
        if (wrapped && position_ >= start)
            break;
        const std::size_t end = text.find('\n', position_);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        const std::string_view line = std::string_view(text).substr(position_, next - position_);
        // Moves past the whole line before it is cut, so the tail of an overlong tip is not read
        // as the next one.
        position_ = next;
        if (is_tip_line(line))
            return without_line_end(line.substr(0, max_tip_length));
    }
    position_ = start;
    return std::nullopt;
}

void TipsFile::StorePosition() const
{
    if (bytes_)
        services::SettingsProfile::current().set_int(tips_section, "FilePos", static_cast<int>(position_));
}

}  // namespace dialogs

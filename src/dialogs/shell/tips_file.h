#pragma once
// The tips of "tips.txt" in the program folder, one per line, read one at a
// time from where the last showing stopped. Lines starting with a blank, a
// tab, a line end or ";" are skipped; after the last tip reading starts again
// at the top. The place is kept in the profile section "Tip" ("FilePos",
// with the file's modification time as "TimeStamp", so a newer file starts
// again with its first tip).

#include <cstddef>
#include <optional>
#include <string>

namespace dialogs {

class TipsFile {
public:
    static constexpr const char* file_name = "tips.txt";
    // A tip is at most this long; the rest of a longer line is dropped.
    static constexpr std::size_t max_tip_length = 999;

    // Reads the file and the stored place; false when there is no file.
    bool Open();
    bool IsOpen() const { return bytes_.has_value(); }
    // Takes the file's text directly, reading on from position (the start
    // when it lies outside the text).
    void Load(std::string bytes, std::size_t position);
    // The next tip, or nothing when a whole pass over the file found none.
    std::optional<std::string> NextTip();
    // Stores the place reached as "FilePos".
    void StorePosition() const;
    std::size_t Position() const { return position_; }

private:
    std::optional<std::string> bytes_;
    std::size_t position_ = 0;
};

// The file's modification time the way it is stored: ctime text without the
// trailing line end.
std::string modification_stamp(const std::string& path);

}  // namespace dialogs

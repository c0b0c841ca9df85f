#pragma once
// A punch tool: a named set of punch values of one of the eleven kinds, one
// entry of a document's punch tool library and one line of its file. Tools
// live in memory only; the library is rebuilt from its file. A tool owns the
// caches of its formed body, one per sheet thickness (punch_cache.h).
//
// Values are kept in the kind's member order (punch_tool_layout) and are
// always clamped as a punch feature's setters clamp them, so a tool read
// from a hand-edited file can never hand a feature a value its outline
// cannot take (a 1,000-edge polygon, a zero diameter, a rotation of 400).

#include "punch/punch_tool_kind.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace punch {

class punch_cache;
class punch_tool_library;

enum class PunchValueType { real, integer, flag };

inline constexpr int punch_tool_max_members = 4;

// What a kind holds: its members in order, how many of them its library
// line carries (the first ones), their defaults and its sort group.
struct PunchToolLayout {
    int member_count = 0;
    int line_count = 0;
    std::array<PunchValueType, punch_tool_max_members> types{};
    std::array<double, punch_tool_max_members> defaults{};
    int sort_group = -1;
};

const PunchToolLayout& punch_tool_layout(PunchToolKind kind);

// The values clamped to the limits a punch feature's setters apply, in
// member order (a later member's limit may depend on an earlier one).
// Unused members are 0.
using PunchToolValues = std::array<double, punch_tool_max_members>;
PunchToolValues clamp_punch_tool_values(PunchToolKind kind, PunchToolValues values);

// The member indices of each kind, for readable callers and tests.
namespace member {
inline constexpr int diameter = 0;
inline constexpr int size_x = 0;
inline constexpr int size_y = 1;
inline constexpr int rotation_degrees = 2;   // rectangular, obround
inline constexpr int insertion_center = 3;   // rectangular, obround
inline constexpr int number_of_edges = 1;    // polygon
inline constexpr int inside_diameter = 2;    // polygon
inline constexpr int polygon_rotation = 3;   // polygon
inline constexpr int depth = 1;              // dimple circular, ball imprint
inline constexpr int dimple_angle = 2;       // dimple circular
inline constexpr int hole_diameter = 3;      // dimple circular
inline constexpr int stretched_depth = 2;    // dimple obround, louver 1
inline constexpr int create_ends = 3;        // dimple obround
inline constexpr int louver_2_angle = 2;     // louver 2
inline constexpr int louver_2_depth = 3;     // louver 2
inline constexpr int diameter_top = 0;       // countersink
inline constexpr int diameter_bottom = 1;    // countersink
inline constexpr int countersink_angle = 2;  // countersink
}  // namespace member

class punch_tool {
public:
    // A tool of the kind with its defaults.
    explicit punch_tool(PunchToolKind kind);
    // A tool with the given values in member order (missing ones take the
    // defaults), clamped.
    punch_tool(PunchToolKind kind, std::span<const double> values);
    ~punch_tool();
    punch_tool(const punch_tool&) = delete;
    punch_tool& operator=(const punch_tool&) = delete;

    PunchToolKind kind() const { return kind_; }
    double value(int index) const { return values_[static_cast<std::size_t>(index)]; }
    const PunchToolValues& values() const { return values_; }
    void set_values(std::span<const double> values);

    const std::string& get_Name() const { return name_; }
    void set_Name(std::string name) { name_ = std::move(name); }
    bool is_NotInLibrary() const { return not_in_library_; }
    void set_NotInLibrary(bool hidden) { not_in_library_ = hidden; }
    punch_tool_library* get_PunchToolLibrary() const { return library_; }
    void set_PunchToolLibrary(punch_tool_library* library) { library_ = library; }

    int get_SortGroup() const { return punch_tool_layout(kind_).sort_group; }
    // Of this kind with equal compared members (exactly for the plain kinds,
    // within the kernel's absolute tolerance for the formed kinds).
    bool is_SameTool(const punch_tool& other) const;
    // This tool sorts after the other (false for another kind).
    bool is_LargerThan(const punch_tool& other) const;

    // The library line without its line end: the code, the line's values
    // (reals "%.16f", integers "%d", C locale) and the name after a blank.
    std::string library_line() const;
    // Reads the line's values and name from the text after the kind code.
    // False (the tool unchanged) when a value is not a finite number: NaN
    // or an overflowing exponent refuses the line.
    bool parse_LibraryLine(std::string_view rest);

    // The cache for the sheet thickness (plain kinds: always the one cache
    // at thickness 0), made on first request. A formed cache whose body
    // could not be built is built again at the next request.
    punch_cache* get_Cache(double thickness);
    // The caches in ascending thickness.
    std::vector<const punch_cache*> caches() const;
    // Ends every cache, the thickest first.
    void erase_Caches();

private:
    PunchToolKind kind_;
    PunchToolValues values_{};
    std::string name_;
    bool not_in_library_ = true;
    punch_tool_library* library_ = nullptr;
    std::vector<std::unique_ptr<punch_cache>> caches_;  // ascending thickness
};

// Whether a tool of these (unclamped) values enters a library when a
// feature makes it: its first size (for some kinds every size) is set.
bool punch_tool_enters_library(PunchToolKind kind, std::span<const double> values);

}  // namespace punch

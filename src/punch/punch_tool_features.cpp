/*
 * Carries punch values between features, tools, the placement tool and the list shown to the user.
 * The kind comes first in each direction, since it decides which feature class to cast to, which
 * parameters to set and how the text is laid out. From a feature, make_tool_of_feature builds a
 * tool whose constructor clamps the values, and both matching and library insertion start from
 * that tool. The apply functions go the other way and return false for a kind they do not serve.
 * The list functions skip hidden tools, filter the rest by feature and format them in the words of
 * the language.
 */
#include "punch/punch_tool_features.h"

#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_obround.h"
#include "punch/punch_feature_polygon.h"
#include "punch/punch_feature_rectangular.h"
#include "punch/punch_tool_library.h"

#include "model/neighbours/tool_manager_interface.h"
#include "platform/services/application_globals.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace punch {

namespace {

ParameterId punch_parameter(int id) { return static_cast<ParameterId>(id); }

// The ParameterIds of a formed kind's tool members, in member order; a
// flag member (the obround dimple's ends) is a boolean parameter.
struct FormedMembers {
    // Slots from count onward hold 0 and must not be used as parameter ids.
    std::array<int, punch_tool_max_members> ids{};
    int count = 0;
};

// Each row must follow the member order of punch_tool_layout, because one index picks the id, the
// value and the value type. Louver 2 has its angle before its depth, so 88 stands fourth there but
// third for louver 1. Kinds without a row get a count of 0.
FormedMembers formed_members(PunchToolKind kind)
{
    switch (kind) {
    case PunchToolKind::dimple_circular: return {{20, 86, 90, 91}, 4};
    case PunchToolKind::dimple_obround: return {{21, 22, 88, 92}, 4};
    case PunchToolKind::louver_1: return {{21, 22, 88, 0}, 3};
    case PunchToolKind::louver_2: return {{21, 22, 89, 88}, 4};
    case PunchToolKind::ball_imprint: return {{20, 86, 0, 0}, 2};
    case PunchToolKind::anchorage: return {{20, 0, 0, 0}, 1};
    case PunchToolKind::countersink: return {{93, 94, 77, 0}, 3};
    default: return {};
    }
}

// The members point at string literals, so the struct can be copied and returned freely.
struct PunchListWords {
    const char* sign;
    const char* inside;
    const char* outside;
};

// Language names are compared exactly, including case. Any other name, an empty one included, gets
// the last set of words.
PunchListWords punch_list_words(std::string_view language)
{
    if (language == "CHINESE_SIMPLIFIED")
        return {"\xA6\xD5", "\xD4\xB2\xC4\xDA", "\xD4\xB2\xCD\xE2"};
    if (language == "CHINESE_TRADITIONAL" || language == "JAPANESE")
        return {" ", "In", "Out"};
    return {"\xF8", "In", "Out"};
}

std::string punch_list_format(const char* format, auto... values)
{
    // Output beyond 511 bytes is cut and still terminated. As the name is printed first, a very
    // long one pushes the sizes out of the text.
    char buffer[512];
    // The arguments go through C varargs: they must match the format exactly, and a std::string
    // has to be passed as c_str().
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

}  // namespace

PunchToolKind tool_kind_of(const punch_feature_ver2& feature)
{
    const int kind = feature.get_ToolKind();
    // The range check comes before the cast, so a code outside the known kinds becomes none
    // instead of an enum value no switch handles.
    if (!is_punch_tool_kind_code(kind))
        return PunchToolKind::none;
    return static_cast<PunchToolKind>(kind);
}

// The tool kind alone selects the class for the static_casts, with no check at run time. A feature
// that answers polygon must be a punch_feature_polygon, and one that reaches the last branch must
// be a punch_feature_stretched.
std::unique_ptr<punch_tool> make_tool_of_feature(const punch_feature_ver2& feature)
{
    const PunchToolKind kind = tool_kind_of(feature);
    if (kind == PunchToolKind::none)
        return nullptr;
    // All four values are handed to the constructor, so the layout's defaults do not come into
    // play: a member left unset here is 0, subject to clamping.
    PunchToolValues values{};
    if (kind == PunchToolKind::circular) {
        values[member::diameter] = feature.get_DoubleParameter(punch_parameter(punch_feature_ver2::diameter_id));
    } else if (kind == PunchToolKind::polygon) {
        const auto& polygon = static_cast<const punch_feature_polygon&>(feature);
        values[member::diameter] = polygon.get_Diameter();
        values[member::number_of_edges] = polygon.get_NumberOfEdges();
        values[member::inside_diameter] = polygon.get_InsideDiameter() ? 1.0 : 0.0;
        // Whatever rotation the feature has is dropped, so polygons that differ only in rotation
        // yield equal tools.
        values[member::polygon_rotation] = 0.0;
    } else if (!is_plain_punch_kind(kind)) {
        // A formed kind's feature already delivers its values in member order, so they are taken
        // over as a block.
        values = feature.get_ToolValues();
    } else {
        const auto& stretched = static_cast<const punch_feature_stretched&>(feature);
        values[member::size_x] = stretched.get_SizeX();
        values[member::size_y] = stretched.get_SizeY();
        values[member::rotation_degrees] = stretched.get_RotationDegrees();
        values[member::insertion_center] = stretched.get_InsertionPoint();
    }
    return std::make_unique<punch_tool>(kind, values);
}

punch_tool* make_tool_in_library(const punch_feature_ver2& feature, punch_tool_library& library)
{
    std::unique_ptr<punch_tool> tool = make_tool_of_feature(feature);
    if (!tool)
        return nullptr;
    tool->set_NotInLibrary(!punch_tool_enters_library(tool->kind(), tool->values()));
    // The library takes ownership and may answer with an equal tool it already has. Only the
    // returned pointer may be used from here on, as the local one is empty after the move.
    return library.add_Tool(std::move(tool));
}

bool tool_matches_feature(const punch_tool& tool, const punch_feature_ver2* feature)
{
    if (feature == nullptr || tool_kind_of(*feature) != tool.kind())
        return false;
    // Comparing through a tool puts the feature's values under the same clamping as the tool's
    // own. A feature with diameter 0.00005 therefore matches a tool of 0.0001, which a direct
    // comparison would miss.
    const std::unique_ptr<punch_tool> of_feature = make_tool_of_feature(*feature);
    return of_feature && tool.is_SameTool(*of_feature);
}

bool tool_accepts_feature(const punch_tool& tool, const punch_feature_ver2* feature)
{
    if (feature == nullptr || tool_kind_of(*feature) != tool.kind())
        return false;
    if (tool.kind() != PunchToolKind::polygon)
        return true;
    // The cast relies on the kind check above. The feature's count is compared as it stands, while
    // the tool's is already within 3 to 24.
    return static_cast<const punch_feature_polygon*>(feature)->get_NumberOfEdges() ==
           static_cast<int>(tool.value(member::number_of_edges));
}

// True says that the kinds agreed and the values were handed over. The setters need somewhere to
// report the value they took, but those results are not read here.
bool apply_tool_to_feature(const punch_tool& tool, punch_feature_ver2* feature)
{
    if (feature == nullptr || tool_kind_of(*feature) != tool.kind())
        return false;
    double taken = 0.0;
    int taken_int = 0;
    bool taken_flag = false;
    switch (tool.kind()) {
    case PunchToolKind::circular:
        feature->set_DoubleParameter(punch_parameter(punch_feature_ver2::diameter_id), tool.value(member::diameter),
                                     taken, 0);
        return true;
    case PunchToolKind::rectangular:
    case PunchToolKind::obround:
        feature->set_DoubleParameter(punch_parameter(punch_feature_ver2::size_x_id), tool.value(member::size_x), taken,
                                     0);
        feature->set_DoubleParameter(punch_parameter(punch_feature_ver2::size_y_id), tool.value(member::size_y), taken,
                                     0);
        // The insertion point is written although is_SameTool ignores it, so applying a tool that
        // already matches the feature can still change it. Rotation is left as the feature has it.
        feature->set_IntegerParameter(punch_parameter(punch_feature_ver2::insertion_point_id),
                                      static_cast<int>(tool.value(member::insertion_center)), taken_int, 0);
        return true;
    case PunchToolKind::polygon:
        feature->set_DoubleParameter(punch_parameter(punch_feature_ver2::diameter_id), tool.value(member::diameter),
                                     taken, 0);
        feature->set_IntegerParameter(punch_parameter(punch_feature_ver2::polygon_edges_id),
                                      static_cast<int>(tool.value(member::number_of_edges)), taken_int, 0);
        feature->set_BooleanParameter(punch_parameter(punch_feature_ver2::polygon_inside_id),
                                      tool.value(member::inside_diameter) != 0.0, taken_flag, 0);
        return true;
    default: {
        // A formed kind's limits tie its values to each other (a
        // countersink's bottom to its top, a louver's width to its length):
        // the second round meets the limits the first round's values set.
        const FormedMembers members = formed_members(tool.kind());
        // Take a countersink whose top may not be smaller than its bottom, going from 12 over 8 to
        // 6 over 4. In the first round the top stops at 8, because the bottom is still 8, and then
        // the bottom becomes 4. In the second round the top reaches 6.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < members.count; ++i) {
                const auto at = static_cast<std::size_t>(i);
                // Only flags are singled out, which suffices because no formed kind has an integer
                // member. A new kind with one would need its own branch here.
                if (punch_tool_layout(tool.kind()).types[at] == PunchValueType::flag)
                    feature->set_BooleanParameter(punch_parameter(members.ids[at]), tool.value(i) != 0.0, taken_flag,
                                                  0);
                else
                    feature->set_DoubleParameter(punch_parameter(members.ids[at]), tool.value(i), taken, 0);
            }
        // A tool and a feature that are both of kind none pass the check at the top and end here
        // with false, since they have no ids.
        return members.count > 0;
    }
    }
}

bool apply_tool_to_placement(const punch_tool& tool, IQVLPunchTool* placement)
{
    if (placement == nullptr)
        return false;
    switch (tool.kind()) {
    case PunchToolKind::circular:
        placement->SetCircular(tool.value(member::diameter));
        return true;
    case PunchToolKind::rectangular:
        // Rotation is passed on here, in contrast to apply_tool_to_feature, which leaves it out.
        placement->SetRectangular(tool.value(member::size_x), tool.value(member::size_y),
                                  tool.value(member::rotation_degrees),
                                  static_cast<int>(tool.value(member::insertion_center)));
        return true;
    case PunchToolKind::obround:
        placement->SetObround(tool.value(member::size_x), tool.value(member::size_y),
                              tool.value(member::rotation_degrees),
                              static_cast<int>(tool.value(member::insertion_center)));
        return true;
    case PunchToolKind::polygon:
        // The rotation goes before the inside flag, the reverse of the member order, so the
        // arguments cannot simply be passed by index.
        placement->SetPolygon(tool.value(member::diameter), static_cast<int>(tool.value(member::number_of_edges)),
                              tool.value(member::polygon_rotation), tool.value(member::inside_diameter) != 0.0);
        return true;
    default:
        // The formed kinds' values reach a placement tool once it places them.
        return false;
    }
}

bool apply_tool_to_active_tool(const punch_tool& tool)
{
    IQVLToolManager* manager = services::get_active_tool_manager();
    // The manager may have no punch placement tool; a null one is turned into false by
    // apply_tool_to_placement.
    return manager != nullptr && apply_tool_to_placement(tool, manager->get_PunchTool());
}

// Numbers print with %g, six significant digits, so 12.3456789 shows as 12.3457 and tools that
// differ only beyond that look alike. Identify a tool by the entry's pointer, not by its text. An
// unnamed tool's text starts directly with the sign or size, without a leading blank.
std::string punch_tool_list_text(const punch_tool& tool, std::string_view language)
{
    const PunchListWords words = punch_list_words(language);
    const std::string& name = tool.get_Name();
    const bool named = !name.empty();
    const auto v = [&](int i) { return tool.value(i); };
    switch (tool.kind()) {
    case PunchToolKind::circular:
    case PunchToolKind::anchorage:
        return named ? punch_list_format("%s %s%g", name.c_str(), words.sign, v(0))
                     : punch_list_format("%s%g", words.sign, v(0));
    case PunchToolKind::rectangular:
    case PunchToolKind::obround:
        return named ? punch_list_format("%s %gx%g", name.c_str(), v(0), v(1)) : punch_list_format("%gx%g", v(0), v(1));
    case PunchToolKind::polygon: {
        const int edges = static_cast<int>(v(1));
        const char* side = v(2) != 0.0 ? words.inside : words.outside;
        return named ? punch_list_format("%s %s%g #%d %s", name.c_str(), words.sign, v(0), edges, side)
                     : punch_list_format("%s%g #%d %s", words.sign, v(0), edges, side);
    }
    case PunchToolKind::dimple_circular:
        // The order is diameter, hole, depth, and the angle is not shown: values 20, 5, 45, 8 read
        // 20x8x5 after the sign.
        return named ? punch_list_format("%s %s%gx%gx%g", name.c_str(), words.sign, v(0), v(3), v(1))
                     : punch_list_format("%s%gx%gx%g", words.sign, v(0), v(3), v(1));
    case PunchToolKind::dimple_obround:
    case PunchToolKind::louver_1:
        return named ? punch_list_format("%s %gx%gx%g", name.c_str(), v(0), v(1), v(2))
                     : punch_list_format("%gx%gx%g", v(0), v(1), v(2));
    case PunchToolKind::louver_2:
        // Depth is printed before the angle, so members 3 and 2 change places.
        return named ? punch_list_format("%s %gx%gx%gx%g\xB0", name.c_str(), v(0), v(1), v(3), v(2))
                     : punch_list_format("%gx%gx%gx%g\xB0", v(0), v(1), v(3), v(2));
    case PunchToolKind::ball_imprint:
        return named ? punch_list_format("%s %s%gx%g", name.c_str(), words.sign, v(0), v(1))
                     : punch_list_format("%s%gx%g", words.sign, v(0), v(1));
    case PunchToolKind::countersink:
        // The bottom diameter comes first: a countersink with top 12 and bottom 6 shows 6 before
        // the slash and 12 after it.
        return named ? punch_list_format("%s %s%g/%s%g", name.c_str(), words.sign, v(1), words.sign, v(0))
                     : punch_list_format("%s%g/%s%g", words.sign, v(1), words.sign, v(0));
    default:
        return {};
    }
}

bool add_tool_to_list(punch_tool& tool, const punch_feature_ver2* feature, std::string_view language,
                      std::vector<PunchToolListEntry>& list)
{
    // Hidden tools are passed over even when no feature narrows the list.
    if (tool.is_NotInLibrary())
        return true;
    // The entry keeps a plain pointer to the tool, so it must not outlive the tool.
    if (feature == nullptr || tool_accepts_feature(tool, feature))
        list.push_back({punch_tool_list_text(tool, language), &tool});
    return true;
}

std::vector<PunchToolListEntry> library_list(const punch_tool_library& library, const punch_feature_ver2* feature,
                                             std::string_view language)
{
    std::vector<PunchToolListEntry> list;
    // Entries keep the order of library.tools(); nothing is sorted here.
    for (punch_tool* tool : library.tools())
        add_tool_to_list(*tool, feature, language, list);
    return list;
}

}  // namespace punch

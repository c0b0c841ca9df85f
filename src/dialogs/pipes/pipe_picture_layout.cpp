/*
 * Holds the fixed pixel geometry of the pipe pictures: where dimension lines and their fields
 * stand for each kind, where split marks and their buttons lie, and how picture files are named.
 * Coordinates run right and down from a picture's top left corner, and field and button points are
 * centres. The dimension marks are built once, on first use, and then looked up by kind. The
 * dialog matches them to its values by name, so the names here must equal those in the kind table
 * letter for letter. Split values are placed by the ending of their name instead.
 */
#include "dialogs/pipes/pipe_picture_layout.h"

#include "platform/services/bitmap_ids.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>

namespace pipe_dialogs {
namespace {

// Stands for both ends of a missing dimension line; it lies outside the picture, so it cannot be
// mistaken for a real end.
constexpr PicturePoint none{-1, -1};

// A field with a dimension line, or (line_less) only a tag beside it.
DimensionMark dim(std::string_view value, std::string_view tag, PicturePoint from, PicturePoint to, PicturePoint field)
{
    // The braces fill DimensionMark by position, so this order has to follow the order of its
    // members.
    return {value, tag, from, to, field};
}
DimensionMark line_less(std::string_view value, std::string_view tag, PicturePoint field)
{
    return {value, tag, none, none, field};
}

// The bottom rounded rectangle the three rectangle kinds share.
std::vector<DimensionMark> bottom_rectangle(std::string_view length, std::string_view width, std::string_view radius,
                                            std::string_view length_tag, std::string_view width_tag,
                                            std::string_view radius_tag)
{
    // No08, No09, No10 and RecRec start from these three marks and append their own. The length
    // field sits at the middle of its line, (100 + 400) / 2 = 250, and 14 pixels below it.
    return {dim(length, length_tag, {100, 414}, {400, 414}, {250, 428}),
            dim(width, width_tag, {432, 318}, {468, 402}, {478, 360}), line_less(radius, radius_tag, {140, 352})};
}

// A misspelt value name is not noticed here. The dialog finds no mark for it and puts the field at
// the wall thickness place, or throws if the kind has no wall section.
std::map<PipeKindId, std::vector<DimensionMark>> make_marks()
{
    std::map<PipeKindId, std::vector<DimensionMark>> marks;
    // Fields mostly sit at the middle of their line: D runs from 160 to 360 and its field is at
    // 260. X1 and X2 meet at 260 with middles 200 and 320, but their fields are at 190 and 330,
    // which leaves more room between the two.
    marks[PipeKindId::No01] = {
        dim("m_dblPipeNo01DiameterBottom", "D", {160, 412}, {360, 412}, {260, 428}),
        dim("m_dblPipeNo01DiameterLeft", "d1", {90, 84}, {190, 84}, {140, 66}),
        dim("m_dblPipeNo01DiameterRight", "d2", {330, 84}, {430, 84}, {380, 66}),
        dim("m_dblPipeNo01HeightLeft", "H1", {40, 110}, {40, 380}, {40, 245}),
        dim("m_dblPipeNo01HeightRight", "H2", {480, 110}, {480, 380}, {480, 245}),
        dim("m_dblPipeNo01DisplacementXLeft", "X1", {140, 300}, {260, 300}, {190, 322}),
        dim("m_dblPipeNo01DisplacementXRight", "X2", {260, 300}, {380, 300}, {330, 322}),
        line_less("m_dblPipeNo01AngleLeft", "a1", {130, 160}),
        line_less("m_dblPipeNo01AngleRight", "a2", {390, 160}),
        line_less("m_dblPipeNo01DisplacementYLeft", "Y1", {130, 210}),
        line_less("m_dblPipeNo01DisplacementYRight", "Y2", {390, 210}),
    };
    // The X line is only 40 pixels long, so its field stands 40 pixels below it, with Y in the
    // same column 50 pixels further down.
    marks[PipeKindId::No02] = {
        dim("m_dblPipeNo02DiameterBottom", "D", {110, 412}, {390, 412}, {250, 428}),
        dim("m_dblPipeNo02DiameterTop", "d", {220, 78}, {360, 78}, {290, 60}),
        dim("m_dblPipeNo02Height", "H", {50, 110}, {50, 370}, {50, 240}),
        dim("m_dblPipeNo02DisplacementX", "X", {250, 140}, {290, 140}, {300, 180}),
        line_less("m_dblPipeNo02DisplacementY", "Y", {300, 230}),
    };
    // The lines share points that must move together. The slanted line of d has its middle at
    // (420, 150), where L ends in x and h begins in y; L starts at 200, the middle of D1 and D2.
    marks[PipeKindId::No03] = {
        dim("m_dblPipeNo03DiameterTopMain", "D1", {125, 60}, {275, 60}, {200, 42}),
        dim("m_dblPipeNo03DiameterBottomMain", "D2", {90, 414}, {310, 414}, {200, 428}),
        dim("m_dblPipeNo03HeightMain", "H", {40, 90}, {40, 380}, {40, 235}),
        dim("m_dblPipeNo03DiameterTopSub", "d", {448, 104}, {392, 196}, {470, 80}),
        dim("m_dblPipeNo03HeightSubTopCenter", "h", {480, 150}, {480, 380}, {480, 300}),
        line_less("m_dblPipeNo03AngleSub", "b", {380, 250}),
        line_less("m_dblPipeNo03AngleSubAndMainCenterLine", "a", {250, 330}),
        dim("m_dblPipeNo03DistanceSubTopToMainCenterLine", "L", {200, 120}, {420, 120}, {320, 102}),
        line_less("m_dblPipeNo03DistanceBetweenTwoCenterLines", "e", {200, 220}),
    };
    // Built like No03: L runs from 180, the middle of D, to 420, the middle of the slanted d line,
    // and h begins at that middle's height of 150.
    marks[PipeKindId::No04] = {
        dim("m_dblPipeNo04DiameterMain", "D", {100, 414}, {260, 414}, {180, 428}),
        dim("m_dblPipeNo04DiameterSub", "d", {448, 104}, {392, 196}, {470, 80}),
        dim("m_dblPipeNo04HeightMain", "H", {40, 80}, {40, 380}, {40, 230}),
        dim("m_dblPipeNo04HeightSub", "h", {480, 150}, {480, 380}, {480, 300}),
        line_less("m_dblPipeNo04AngleSubToMain", "a", {300, 300}),
        dim("m_dblPipeNo04DistanceSubTopToMainCenterLine", "L", {180, 56}, {420, 56}, {300, 38}),
        line_less("m_dblPipeNo04DistanceBetweenCenterLines", "e", {180, 160}),
    };
    // The ratio field at (260, 215) has the computed diameter 29 pixels below it, at
    // derived_text_point, so the two have to be moved as a pair.
    marks[PipeKindId::No05] = {
        dim("m_dblPipeNo05Diameter", "D", {180, 414}, {340, 414}, {260, 428}),
        dim("m_dblPipeNo05Height", "H", {60, 100}, {60, 370}, {60, 235}),
        line_less("m_dblPipeNo05SlopeBottom", "b1", {430, 370}),
        line_less("m_dblPipeNo05SlopeTop", "b2", {430, 100}),
        line_less("m_dblPipeNo05RelativeAngleXAxis", "g", {430, 235}),
        line_less("m_dblPipeNo05MajorMinor", "D/d", {260, 215}),
    };
    // The lines of h1 and h2 are 80 pixels long, and their fields stand about 40 pixels to the
    // side, h1 to the right and h2 to the left. X ends at 370, the middle of D.
    marks[PipeKindId::No06] = {
        dim("m_dblPipeNo06Diameter", "D", {320, 52}, {420, 52}, {370, 34}),
        dim("m_dblPipeNo06Height", "H", {40, 80}, {40, 380}, {40, 230}),
        dim("m_dblPipeNo06HeightDown", "h1", {230, 300}, {230, 380}, {272, 345}),
        dim("m_dblPipeNo06HeightUp", "h2", {290, 80}, {290, 160}, {250, 120}),
        dim("m_dblPipeNo06DisplacementX", "X", {150, 414}, {370, 414}, {260, 428}),
        line_less("m_dblPipeNo06DisplacementY", "Y", {460, 260}),
    };
    // The field of R lies exactly on its slanted line, at ((110 + 280) / 2, (340 + 170) / 2) =
    // (195, 255). The line for h2 is horizontal although the value is named a height.
    marks[PipeKindId::No07] = {
        dim("m_dblPipeNo07Diameter", "D", {300, 410}, {400, 410}, {350, 426}),
        dim("m_dblPipeNo07HeightDown", "h1", {430, 340}, {430, 390}, {470, 365}),
        dim("m_dblPipeNo07HeightUp", "h2", {60, 30}, {110, 30}, {85, 14}),
        dim("m_dblPipeNo07Radius", "R", {110, 340}, {280, 170}, {195, 255}),
        line_less("m_dblPipeNo07Angle", "a", {150, 310}),
        line_less("m_intPipeNo07NumOfBits", "#", {430, 200}),
    };
    marks[PipeKindId::No08] =
        bottom_rectangle("m_dblPipeNo08Length", "m_dblPipeNo08Width", "m_dblPipeNo08RadiusBottom", "L", "W", "r");
    // Appends to the vector assigned just above, so the shared bottom marks stay in front; No09,
    // No10 and RecRec are put together the same way.
    marks[PipeKindId::No08].insert(marks[PipeKindId::No08].end(),
                                   {
                                       dim("m_dblPipeNo08DiameterTop", "D", {170, 76}, {330, 76}, {250, 58}),
                                       dim("m_dblPipeNo08Height", "H", {40, 110}, {40, 360}, {40, 235}),
                                       line_less("m_dblPipeNo08DisplacementX", "X", {200, 230}),
                                       line_less("m_dblPipeNo08DisplacementY", "Y", {320, 230}),
                                   });
    marks[PipeKindId::No09] = bottom_rectangle("m_dblPipeNo09LengthBottom", "m_dblPipeNo09WidthBottom",
                                               "m_dblPipeNo09Radius", "L1", "W1", "r");
    // The line of W2 is short and slanted with its middle near (366, 111), so its field stands
    // clear of it, 64 pixels to the right.
    marks[PipeKindId::No09].insert(marks[PipeKindId::No09].end(),
                                   {
                                       dim("m_dblPipeNo09LengthTop", "L2", {180, 72}, {340, 72}, {260, 54}),
                                       dim("m_dblPipeNo09WidthTop", "W2", {356, 90}, {376, 132}, {430, 110}),
                                       dim("m_dblPipeNo09Height", "H", {40, 110}, {40, 360}, {40, 235}),
                                       line_less("m_dblPipeNo09DisplacementX", "X", {200, 230}),
                                       line_less("m_dblPipeNo09DisplacementY", "Y", {320, 230}),
                                   });
    marks[PipeKindId::No10] =
        bottom_rectangle("m_dblPipeNo10LengthBot", "m_dblPipeNo10WidthBot", "m_dblPipeNo10RadiusBot", "L", "W", "r");
    // The two angles have no line and stand one above the other at x = 430, in the same places as
    // the slope and rotation of CirCir.
    marks[PipeKindId::No10].insert(marks[PipeKindId::No10].end(),
                                   {
                                       dim("m_dblPipeNo10DiameterTop", "D", {192, 68}, {348, 68}, {270, 50}),
                                       dim("m_dblPipeNo10Height", "H", {40, 110}, {40, 360}, {40, 235}),
                                       line_less("m_dblPipeNo10SlopeTop", "b", {430, 110}),
                                       line_less("m_dblPipeNo10RotatingTop", "g", {430, 160}),
                                       line_less("m_dblPipeNo10DisplacementX", "X", {200, 230}),
                                       line_less("m_dblPipeNo10DisplacementY", "Y", {320, 230}),
                                   });
    // L1 and L2 meet at 260, the middle of D, and reach out to 110 and 410, the middles of d1 and
    // d2. The field of D stands to the right of its line, level with it, not below it.
    marks[PipeKindId::No11] = {
        dim("m_dblPipeNo11DiameterBot", "D", {200, 424}, {320, 424}, {400, 424}),
        dim("m_dblPipeNo11HeightCenter", "h", {160, 300}, {160, 400}, {122, 350}),
        dim("m_dblPipeNo11DiameterTopLeft", "d1", {70, 62}, {150, 62}, {110, 44}),
        dim("m_dblPipeNo11DiameterTopRight", "d2", {370, 62}, {450, 62}, {410, 44}),
        dim("m_dblPipeNo11HeightLeft", "H1", {30, 90}, {30, 400}, {40, 250}),
        dim("m_dblPipeNo11HeightRight", "H2", {490, 90}, {490, 400}, {480, 250}),
        dim("m_dblPipeNo11DistanceLeft", "L1", {110, 200}, {260, 200}, {185, 182}),
        dim("m_dblPipeNo11DistanceRight", "L2", {260, 232}, {410, 232}, {335, 214}),
    };
    // l covers the left part of L, from the same start at 40 to 260, the middle of d. The field of
    // D is 32 pixels left of its line at x = 502.
    marks[PipeKindId::No12] = {
        dim("m_dblPipeNo12LengthBot", "L", {40, 418}, {480, 418}, {260, 428}),
        dim("m_dblPipeNo12DiameterBot", "D", {502, 300}, {502, 400}, {470, 350}),
        dim("m_dblPipeNo12LengthLeftsideToCenter", "l", {40, 270}, {260, 270}, {110, 252}),
        dim("m_dblPipeNo12DiameterTop", "d", {210, 62}, {310, 62}, {260, 44}),
        dim("m_dblPipeNo12HeightTop", "H", {400, 90}, {400, 350}, {430, 200}),
        line_less("m_dblPipeNo12AngleTop", "a", {330, 170}),
    };
    marks[PipeKindId::CirCir] = {
        dim("m_dblPipeCirCirDiameterBot", "D", {110, 412}, {390, 412}, {250, 428}),
        dim("m_dblPipeCirCirDiameterTop", "d", {195, 68}, {345, 68}, {270, 50}),
        dim("m_dblPipeCirCirHeight", "H", {40, 110}, {40, 370}, {40, 240}),
        line_less("m_dblPipeCirCirSlope", "b", {430, 110}),
        line_less("m_dblPipeCirCirRotate", "g", {430, 160}),
        line_less("m_dblPipeCirCirDisplacementX", "X", {200, 230}),
        line_less("m_dblPipeCirCirDisplacementY", "Y", {320, 230}),
    };
    // The top angle has no mark because the dialog computes it and shows it as text. X and Y lead
    // to (380, 100), the middle of the slanted d line, and Y ends at 250, where H begins.
    marks[PipeKindId::ConeCylinder] = {
        dim("m_dblPipeConeCylinderDiameterBot", "D", {70, 414}, {330, 414}, {200, 428}),
        dim("m_dblPipeConeCylinderDiameterTop", "d", {424, 62}, {336, 138}, {470, 80}),
        dim("m_dblPipeConeCylinderBotToCenterY", "H", {40, 250}, {40, 380}, {40, 315}),
        dim("m_dblPipeConeCylinderTopToCenterX", "X", {200, 56}, {380, 56}, {290, 38}),
        dim("m_dblPipeConeCylinderTopToCenterY", "Y", {480, 100}, {480, 250}, {480, 200}),
    };
    // The only rectangle kind here with a radius at the top as well, so r2 gets a tag and a field
    // but no line.
    marks[PipeKindId::RecRec] = bottom_rectangle("m_dblPipeRecRecLengthBot", "m_dblPipeRecRecWidthBot",
                                                 "m_dblPipeRecRecRadiusBot", "L1", "W1", "r1");
    marks[PipeKindId::RecRec].insert(marks[PipeKindId::RecRec].end(),
                                     {
                                         dim("m_dblPipeRecRecLengthTop", "L2", {160, 72}, {340, 72}, {250, 54}),
                                         dim("m_dblPipeRecRecWidthTop", "W2", {356, 88}, {376, 134}, {430, 110}),
                                         line_less("m_dblPipeRecRecRadiusTop", "r2", {200, 150}),
                                         dim("m_dblPipeRecRecHeight", "H", {40, 110}, {40, 360}, {40, 235}),
                                         line_less("m_dblPipeRecRecDisplacementX", "X", {200, 230}),
                                         line_less("m_dblPipeRecRecDisplacementY", "Y", {320, 230}),
                                     });
    // The inner diameters have their fields at x = 110, left of their lines, and the outer ones
    // keep the middle at 260. The thickness has a mark of its own, so its field stands on the main
    // picture and not on the wall section.
    marks[PipeKindId::Spiral] = {
        dim("m_pipeSpiralDiameterBotOut", "D1", {140, 414}, {380, 414}, {260, 428}),
        dim("m_pipeSpiralDiameterBotIn", "d1", {210, 384}, {310, 384}, {110, 384}),
        dim("m_pipeSpiralDiameterTopOut", "D2", {160, 58}, {360, 58}, {260, 40}),
        dim("m_pipeSpiralDiameterTopIn", "d2", {215, 84}, {305, 84}, {110, 84}),
        dim("m_pipeSpiralHeightUnit", "p", {420, 140}, {420, 240}, {462, 190}),
        dim("m_pipeSpiralTotalHeight", "H", {40, 70}, {40, 400}, {40, 240}),
        line_less("m_pipeSpiralThickness", "t", {462, 330}),
    };
    return marks;
}

}  // namespace

const std::vector<DimensionMark>& main_picture_marks(PipeKindId kind)
{
    // Built on the first call and never changed afterwards, so references and pointers to marks
    // stay valid. A kind without an entry makes at() throw.
    static const std::map<PipeKindId, std::vector<DimensionMark>> marks = make_marks();
    return marks.at(kind);
}

PicturePoint derived_text_point(PipeKindId kind)
{
    // Kinds other than No05 get the cone-cylinder's point; the dialog asks for these two only.
    return kind == PipeKindId::No05 ? PicturePoint{260, 244} : PicturePoint{262, 214};
}

// Choices 0, 1 and 2 give y = 126, 100 and 74. The choice is not checked, so the caller keeps it
// in that range.
PicturePoint measure_button_point(int choice)
{
    // Choice 0 (outside) is the bottom line, 2 (inside) the top one.
    return {186, 126 - 26 * choice};
}

// The first ending that fits decides, so the bare "_0" must come after "Corner_0" and
// "SplitCor_0"; placed earlier it would turn those corners into the right side.
SplitMark split_mark_of(std::string_view value)
{
    // The size test comes first because subtracting from a shorter name would wrap round and make
    // substr throw.
    const auto ends_with = [value](std::string_view end) {
        return value.size() >= end.size() && value.substr(value.size() - end.size()) == end;
    };
    // No08's corners follow its builder: flag 2k is corner k, and corner 0
    // lies at (+x, -y), the bottom right of the plan.
    static constexpr std::array<std::pair<std::string_view, SplitMark>, 26> by_ending{{
        {"SplitBottom_1", SplitMark::bottom_right},
        {"SplitBottom_2", SplitMark::top_right},
        {"SplitBottom_3", SplitMark::top_left},
        {"SplitBottom_4", SplitMark::bottom_left},
        {"Corner_0", SplitMark::bottom_right},
        {"Corner_1", SplitMark::top_right},
        {"Corner_2", SplitMark::top_left},
        {"Corner_3", SplitMark::bottom_left},
        {"Mid_0", SplitMark::right},
        {"Mid_1", SplitMark::top},
        {"Mid_2", SplitMark::left},
        {"Mid_3", SplitMark::bottom},
        {"SplitCor_0", SplitMark::bottom_right},
        {"SplitCor_1", SplitMark::top_right},
        {"SplitCor_2", SplitMark::top_left},
        {"SplitCor_3", SplitMark::bottom_left},
        {"SplitSide_0", SplitMark::right},
        {"SplitSide_1", SplitMark::top},
        {"SplitSide_2", SplitMark::left},
        {"SplitSide_3", SplitMark::bottom},
        {"_180", SplitMark::left},
        {"_270", SplitMark::bottom},
        {"_90", SplitMark::top},
        {"_0", SplitMark::right},
        {"Split0", SplitMark::bottom_right},
        {"Split1", SplitMark::right},
    }};
    // Carries on from Split0 and Split1 above, going round from the bottom right: even numbers are
    // corners and odd ones are sides. Split4, for example, is corner 2, the top left.
    static constexpr std::array<std::pair<std::string_view, SplitMark>, 6> rectangle_rest{{
        {"Split2", SplitMark::top_right},
        {"Split3", SplitMark::top},
        {"Split4", SplitMark::top_left},
        {"Split5", SplitMark::left},
        {"Split6", SplitMark::bottom_left},
        {"Split7", SplitMark::bottom},
    }};
    for (const auto& [end, mark] : by_ending) {
        if (ends_with(end))
            return mark;
    }
    for (const auto& [end, mark] : rectangle_rest) {
        if (ends_with(end))
            return mark;
    }
    // A split value with a new kind of ending has to be added to one of the lists before a dialog
    // can show it.
    throw std::out_of_range("no split mark for " + std::string(value));
}

// The marks lie evenly about (100, 80): sides 56 pixels left and right or 48 up and down, corners
// 52 across and 44 up or down.
PicturePoint split_mark_point(SplitMark mark)
{
    switch (mark) {
    case SplitMark::right:
        return {156, 80};
    case SplitMark::top:
        return {100, 32};
    case SplitMark::left:
        return {44, 80};
    case SplitMark::bottom:
        return {100, 128};
    case SplitMark::bottom_right:
        return {152, 124};
    case SplitMark::top_right:
        return {152, 36};
    case SplitMark::top_left:
        return {48, 36};
    case SplitMark::bottom_left:
        return {48, 124};
    }
    return {};
}

// The same directions from (100, 80), but further out, so that a button stands beside its mark and
// does not cover it: right moves from 156 to 184, top from 32 to 12. The dialog centres an 18
// pixel check box on each point.
PicturePoint split_button_point(SplitMark mark)
{
    switch (mark) {
    case SplitMark::right:
        return {184, 80};
    case SplitMark::top:
        return {100, 12};
    case SplitMark::left:
        return {16, 80};
    case SplitMark::bottom:
        return {100, 148};
    case SplitMark::bottom_right:
        return {176, 146};
    case SplitMark::top_right:
        return {176, 14};
    case SplitMark::top_left:
        return {24, 14};
    case SplitMark::bottom_left:
        return {24, 146};
    }
    // Reached only by a value outside the enumeration. Without a default label, a compiler can
    // warn when a new mark is missing from the switch.
    return {};
}

// Relies on the ids of the three forms being consecutive. Nothing is checked here; show_link_form
// rejects numbers outside 0 to 2 before it calls.
int link_form_bitmap(int link_form) { return services::ids::IDB_PIPE_LINK_FORM_0 + link_form; }

// Bitmap 493 becomes "PipeDialogs/493.png", a relative name that load_pipe_picture looks up among
// the program files.
std::string pipe_picture_file(int bitmap_id) { return "PipeDialogs/" + std::to_string(bitmap_id) + ".png"; }

}  // namespace pipe_dialogs

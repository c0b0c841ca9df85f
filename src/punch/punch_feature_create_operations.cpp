/*
 * Creates the punch kinds through one shared template, features_detail::create_feature, which gets
 * the part, the id of the kind's base name and a typed out-pointer. The pointer's type decides
 * which class is made, while the id only decides the name, and the outcome goes back to the caller
 * unchanged. The last function refers to the punch classes by their ids so that their definitions
 * are part of the program.
 */
#include "punch/punch_feature_create_operations.h"

#include "features/feature_create_frame.h"
#include "features/register_feature_classes.h"
#include "punch/punch_feature_anchorage.h"
#include "punch/punch_feature_ball_imprint.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_countersink.h"
#include "punch/punch_feature_dimple_circular.h"
#include "punch/punch_feature_dimple_obround.h"
#include "punch/punch_feature_louver_1.h"
#include "punch/punch_feature_louver_2.h"
#include "punch/punch_feature_obround.h"
#include "punch/punch_feature_polygon.h"
#include "punch/punch_feature_rectangular.h"

namespace {

// These ids cannot be worked out by counting: Countersink does not follow Extrusion directly, and
// the plain Punch lies in another range. Several names also differ from their class names, for
// instance ball_imprint is shown as Weld Boss and anchorage as Extrusion.
constexpr int ids_punch_circular_name = 61533;     // "Punch Circular"
constexpr int ids_punch_rectangular_name = 61534;  // "Punch Rectangular"
constexpr int ids_punch_obround_name = 61535;      // "Punch Obround"
constexpr int ids_punch_polygon_name = 61536;      // "Punch Polygon"
constexpr int ids_dimple_circular_name = 61537;    // "Emboss Round"
constexpr int ids_dimple_obround_name = 61538;     // "Emboss Oval"
constexpr int ids_louver_1_name = 61539;           // "Louver Closed End"
constexpr int ids_louver_2_name = 61540;           // "Louver Open End"
constexpr int ids_ball_imprint_name = 61541;       // "Weld Boss"
constexpr int ids_anchorage_name = 61542;          // "Extrusion"
constexpr int ids_countersink_name = 61555;        // "Countersink"
constexpr int ids_punch_name = 41677;              // "Punch"

}  // namespace

outcome api_qvl_create_punch_feature_circular(smpart* part, punch_feature_circular** out)
{
    // The class is deduced from out, so the compiler does not notice an id that belongs to another
    // kind; such a punch would be made correctly but carry the wrong name.
    return features_detail::create_feature(part, ids_punch_circular_name, out);
}

outcome api_qvl_create_punch_feature_rectangular(smpart* part, punch_feature_rectangular** out)
{
    return features_detail::create_feature(part, ids_punch_rectangular_name, out);
}

outcome api_qvl_create_punch_feature_obround(smpart* part, punch_feature_obround** out)
{
    return features_detail::create_feature(part, ids_punch_obround_name, out);
}

outcome api_qvl_create_punch_feature_polygon(smpart* part, punch_feature_polygon** out)
{
    return features_detail::create_feature(part, ids_punch_polygon_name, out);
}

outcome api_qvl_create_punch_feature_dimple_circular(smpart* part, punch_feature_dimple_circular** out)
{
    return features_detail::create_feature(part, ids_dimple_circular_name, out);
}

outcome api_qvl_create_punch_feature_dimple_obround(smpart* part, punch_feature_dimple_obround** out)
{
    return features_detail::create_feature(part, ids_dimple_obround_name, out);
}

outcome api_qvl_create_punch_feature_louver_1(smpart* part, punch_feature_louver_1** out)
{
    // louver_1 is the closed-end louver and louver_2 the open-end one; the number in the class
    // name is the only hint at the call.
    return features_detail::create_feature(part, ids_louver_1_name, out);
}

outcome api_qvl_create_punch_feature_louver_2(smpart* part, punch_feature_louver_2** out)
{
    return features_detail::create_feature(part, ids_louver_2_name, out);
}

outcome api_qvl_create_punch_feature_ball_imprint(smpart* part, punch_feature_ball_imprint** out)
{
    return features_detail::create_feature(part, ids_ball_imprint_name, out);
}

outcome api_qvl_create_punch_feature_anchorage(smpart* part, punch_feature_anchorage** out)
{
    return features_detail::create_feature(part, ids_anchorage_name, out);
}

outcome api_qvl_create_punch_feature_countersink(smpart* part, punch_feature_countersink** out)
{
    return features_detail::create_feature(part, ids_countersink_name, out);
}

outcome api_qvl_create_punch_feature(smpart* part, punch_feature** out)
{
    return features_detail::create_feature(part, ids_punch_name, out);
}

void register_punch_feature_classes()
{
    // The general feature classes come first, then the punch classes that build on them.
    register_feature_classes();
    // Calling id() ties this function to each class's definition, which keeps a linker from
    // dropping an object file that nothing else refers to. The values themselves are not used.
    // punch_feature_ver2 and punch_feature_stretched are listed although they have no create
    // function here. A new punch class needs its own entry.
    const int ids[] = {
        punch_feature_ver2::id(),        punch_feature_circular::id(), punch_feature_stretched::id(),
        punch_feature_rectangular::id(), punch_feature_obround::id(),  punch_feature_polygon::id(),
        punch_feature_dimple_circular::id(), punch_feature_louver_2::id(), punch_feature_ball_imprint::id(),
        punch_feature_anchorage::id(), punch_feature_countersink::id(), punch_feature_dimple_obround::id(),
        punch_feature_louver_1::id(), punch_feature::id(),
    };
    (void)ids;
}

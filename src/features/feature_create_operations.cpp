/*
 * Creates the plain features by handing the kind's name id and constructor values to
 * features_detail::create_feature, which does the naming, construction and joining in one
 * transaction. Fillet and chamfer first check the typed values and fail before that transaction
 * starts. The join corner instead gathers its starting values from the Designer options.
 */
#include "features/feature_create_operations.h"

#include "features/bend_feature.h"
#include "features/flange_bend_feature.h"
#include "features/chamfer_feature.h"
#include "features/fillet_feature.h"
#include "features/flat_feature.h"
#include "features/join_corner_feature.h"
#include "features/join_corner_neighbours.h"
#include "model/operations/value_refusals.h"
#include "platform/kernel/bb/outcome.h"
#include "options/options_holder.h"
#include "features/relief_feature.h"
#include "features/feature_create_frame.h"

#include <utility>

namespace {

// String table ids of the base names, which create_feature loads and make_feature_name then
// completes for the part.
constexpr int ids_flat_feature_name = 41672;         // "Contour"
constexpr int ids_bend_feature_name = 41673;         // "Bend Static"
constexpr int ids_flange_bend_feature_name = 41674;  // "Bend"
constexpr int ids_relief_feature_name = 41675;       // "Relief"
constexpr int ids_fillet_feature_name = 41680;       // "Fillet"
constexpr int ids_chamfer_feature_name = 61606;      // "Chamfer"
constexpr int ids_join_corner_feature_name = 41696;  // "Join Corner"

}  // namespace

outcome api_qvl_create_flat_feature(smpart* part, flat_feature** out)
{
    return features_detail::create_feature(part, ids_flat_feature_name, out);
}

outcome api_qvl_create_bend_feature(smpart* part, bend_feature** out)
{
    return features_detail::create_feature(part, ids_bend_feature_name, out);
}

outcome api_qvl_create_flange_bend_feature(smpart* part, flange_bend_feature** out)
{
    return features_detail::create_feature(part, ids_flange_bend_feature_name, out);
}

outcome api_qvl_create_relief_feature(smpart* part, relief_feature** out)
{
    return features_detail::create_feature(part, ids_relief_feature_name, out);
}

namespace {

// A value the user typed that cannot make the corner: nothing is made and
// the outcome names it.
template <class Feature>
bool refused(const std::string& refusal, Feature** out, outcome& result)
{
    // An empty text means the value is accepted, and the caller goes on to create the feature.
    if (refusal.empty())
        return false;
    // A refusal sets the caller's pointer to null, whereas a failure inside create_feature leaves
    // it untouched.
    if (out != nullptr)
        *out = nullptr;
    result = make_failure(KERN_BAD_ARGUMENT, refusal);
    return true;
}

}  // namespace

outcome api_qvl_create_fillet_feature(smpart* part, double radius, fillet_feature** out)
{
    // Checked ahead of create_feature, so a refused radius neither opens a transaction nor uses up
    // a feature name.
    if (outcome result; refused(refusal_unless_above_zero("fillet radius", radius), out, result))
        return result;
    return features_detail::create_feature(part, ids_fillet_feature_name, out, radius);
}

outcome api_qvl_create_chamfer_feature(smpart* part, double distance1, double distance2, chamfer_feature** out)
{
    // Checked in order, and the first refusal ends the call: when both distances are refused, the
    // outcome names only the first.
    for (const auto& [what, value] : {std::pair{"first chamfer distance", distance1},
                                      std::pair{"second chamfer distance", distance2}})
        if (outcome result; refused(refusal_unless_above_zero(what, value), out, result))
            return result;
    return features_detail::create_feature(part, ids_chamfer_feature_name, out, distance1, distance2);
}

outcome api_qvl_create_join_corner_feature(smpart* part, flat_object* first, flat_object* second,
                                           join_corner_feature** out)
{
    // Keeps its own default values when no general options exist.
    JoinCornerValues start;
    // GetDesigner is reached only once HasGeneral has confirmed the options.
    if (COptionsHolder::HasGeneral()) {
        const COptionsDesigner& designer = COptionsHolder::GetDesigner();
        // The values bind to the members of JoinCornerValues by position, so this order must
        // follow their declaration.
        start = {designer.m_intJoinCornerMethod, designer.m_dblJoinCornerGap, designer.m_intJoinCornerAngleMethod,
                 designer.m_dblJoinCornerAngle, designer.m_blnJoinCornerAdjustBendToSketch};
    }
    // Everything after the out-parameter reaches the constructor in this order, behind the part
    // and the name; the flats come before the five values.
    return features_detail::create_feature(part, ids_join_corner_feature_name, out, first, second,
                                           start.corner_method, start.gap, start.angle_method, start.angle,
                                           start.adjust_bend_to_sketch);
}

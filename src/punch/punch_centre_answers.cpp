#include "punch/punch_centre_answers.h"

#include "punch/punch_feature_base.h"

namespace punch {

namespace {

// The punch when its measure origin has a position, or null. The position
// is the one found at the last regeneration: finding the origin's vertex
// again searches the whole plate, which every punch's centre would repeat.
const punch_feature_ver2* placed_punch(const feature* f)
{
    if (!is_punch_feature_ver2(f))
        return nullptr;
    const auto* punch = static_cast<const punch_feature_ver2*>(f);
    return punch->has_MeasureOriginPosition() ? punch : nullptr;
}

}  // namespace

bool PunchCentreAnswers::is_punch(const feature* f) { return is_punch_feature_ver2(f); }

bool PunchCentreAnswers::centre(feature* f, SPAposition& local)
{
    const punch_feature_ver2* punch = placed_punch(f);
    if (punch == nullptr)
        return false;
    local = punch->get_Center();
    return true;
}

bool PunchCentreAnswers::placed_centre(feature* f, SPAposition& model)
{
    const punch_feature_ver2* punch = placed_punch(f);
    if (punch == nullptr)
        return false;
    model = punch->get_PlacedCenter();
    return true;
}

}  // namespace punch

#include "display/flange_owner_source.h"

#include "features/flange_feature.h"
#include "platform/vm/math/spa_convert.h"

namespace display {

FlangeReader::FlangeReader(const flange_feature& flange)
    : preview_(flange.has_Outline()), reversed_(flange.get_EdgeFrame().flipped),
      angle_(flange.get_DoubleParameter(flange_outline::angle)), radius_(flange.get_InnerRadius()),
      thickness_(flange.get_ThicknessCache())
{
    const flange_outline::Values values = flange.get_Values();
    bend_zone_ = values.bend && flange.get_RadiusObject() != nullptr;
    plate_ = values.flat2 && flange.get_Flat2Object() != nullptr;
    const flange_outline::Outline& o = flange.get_Outline();
    // Q1: face A at the start and the end, then face B (the inner face,
    // where the bend's axis lies R beyond) at the end and the start.
    q1_ = {vm_from_spa(o.bend_start_a.start), vm_from_spa(o.bend_start_a.end), vm_from_spa(o.bend_start_b.end),
           vm_from_spa(o.bend_start_b.start)};
    q2_ = {vm_from_spa(o.bend_end_outer.start), vm_from_spa(o.bend_end_outer.end), vm_from_spa(o.bend_end_inner.end),
           vm_from_spa(o.bend_end_inner.start)};
    plate_corners_ = {vm_from_spa(o.flat2_near_a.start), vm_from_spa(o.flat2_near_b.start),
                      vm_from_spa(o.flat2_near_b.end),   vm_from_spa(o.flat2_near_a.end),
                      vm_from_spa(o.flat2_far_a.start),  vm_from_spa(o.flat2_far_b.start),
                      vm_from_spa(o.flat2_far_b.end),    vm_from_spa(o.flat2_far_a.end)};
    const std::array<const std::array<SPAposition, 4>*, 3> outlines = {&o.flat1_2d, &o.bend_2d, &o.flat2_2d};
    for (std::size_t i = 0; i < outlines.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k)
            flat_outlines_[i][k] = vm_from_spa((*outlines[i])[k]);
    v_ = vm_from_spa(flange.get_EdgeFrame().across);
    w_ = vm_from_spa(flange.get_EdgeFrame().edge);
    end_mode_ = flange_outline::bend_sides_are_angles(values) ? 1 : 0;
    end_value1_ = values.bend_start_side;
    end_value2_ = values.bend_end_side;
    has_bend_object_ = flange.get_BendAllowance(allowance_);
}

bool FlangeReader::bend_allowance(double& allowance) const
{
    if (!has_bend_object_)
        return false;
    allowance = allowance_;
    return true;
}

const FlangeSource* flange_source(const ENTITY* owner, std::optional<FlangeReader>& reader)
{
    if (const auto* own = dynamic_cast<const FlangeSource*>(owner))
        return own;
    if (is_flange_feature(owner))
        return &reader.emplace(*static_cast<const flange_feature*>(owner));
    return nullptr;
}

}  // namespace display

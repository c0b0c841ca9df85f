#pragma once

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/operations/create_operations.h"
#include "options/options_holder.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <vector>

namespace objects_test {

// A feature that owns flat objects, as the feature kinds will.
class plate_feature : public feature {
public:
    plate_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}
    void get_Objects(ENTITY_LIST& list) override
    {
        for (ENTITY* o : objects)
            list.add(o);
    }
    // The pass calls the alignment of features only: they pass it on.
    regen_status regenerate_alignment() override
    {
        regen_status status(regen_status::DONE, this);
        for (ENTITY* o : objects) {
            status = static_cast<entity_qvl*>(o)->regenerate_alignment();
            if (status.is_error())
                break;
        }
        return status;
    }
    std::vector<ENTITY*> objects;
};

// Compensation options of the constant method for one scope: every bend
// takes K = percent / 100 from them, as in the running program.
class constant_k_factor {
public:
    explicit constant_k_factor(int percent)
    {
        COptionsHolder::Create();
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = percent;
    }
    ~constant_k_factor() { COptionsHolder::Destroy(); }
    constant_k_factor(const constant_k_factor&) = delete;
    constant_k_factor& operator=(const constant_k_factor&) = delete;

private:
    services::ScopedTestProfile profile_;
};

// The body's volume; 0 (and a failed expectation) when it cannot be measured.
inline double volume_of(BODY* body)
{
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(body, volume).ok());
    return volume;
}

// The edges of the rectangle [x0, x1] x [y0, y1] at z = 0, counter-clockwise.
inline std::vector<EDGE*> rectangle(double x0, double y0, double x1, double y1)
{
    const SPAposition corners[] = {{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
        edges.push_back(e);
    }
    return edges;
}

// A flat of the feature with the rectangle as its outline.
inline flat_object* add_flat(plate_feature* owner, bool plate, double x0, double y0, double x1, double y1)
{
    flat_object* flat = nullptr;
    EXPECT_TRUE(api_qvl_create_flat_object(owner, 0, plate, nullptr, &flat).ok());
    const outcome built = flat->build_Body1D(rectangle(x0, y0, x1, y1));
    EXPECT_TRUE(built.ok()) << built.message();
    owner->objects.push_back(flat);
    return flat;
}

}  // namespace objects_test

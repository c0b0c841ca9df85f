#pragma once
// A clean options world for unfold runs (temporary profile, recorded
// messages, default options with a constant K-factor) and plane surfaces
// built by hand from their corners.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "unfold/engine/ge_unfold.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_line.h"

class UnfoldRunTest : public ::testing::Test {
protected:
    UnfoldRunTest()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        use_constant_k_factor(100);
    }
    ~UnfoldRunTest() override { COptionsHolder::Destroy(); }

    static void use_constant_k_factor(int percent)
    {
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = percent;
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
};

inline GePoint4 P(double x, double y, double z) { return {x, y, z}; }

// A planar face through the corners (in order, closed back to the first)
// with round holes given as centre and radius; the normal follows the
// corners' turning sense.
inline std::unique_ptr<GePlaneSurface> make_plane(const std::vector<GePoint4>& corners,
                                                  const std::vector<std::pair<GePoint4, double>>& holes = {})
{
    auto s = std::make_unique<GePlaneSurface>();
    const GeVector3 n = corners[1].Subtract(corners[0]).Cross(corners[2].Subtract(corners[1])).Normalized();
    s->SetNormal(n);
    s->m_state = 2;
    auto loop = std::make_unique<GeBoundedCurve>();
    for (std::size_t i = 0; i < corners.size(); ++i)
        loop->AddCurve(std::make_unique<GeLine>(corners[i], corners[(i + 1) % corners.size()]));
    s->AddLoop(std::move(loop));
    for (const auto& [centre, radius] : holes) {
        auto hole = std::make_unique<GeBoundedCurve>();
        hole->AddCurve(std::make_unique<GeCircle>(centre, radius, n));
        s->AddLoop(std::move(hole));
    }
    return s;
}

// Appends the surface with its position as its id.
inline GeSurface* add_surface(GeDatabase& db, std::unique_ptr<GeSurface> s)
{
    s->m_id = db.GetCount();
    GeSurface* raw = s.get();
    db.AddSurface(std::move(s));
    return raw;
}

// The box of every flat face of the output.
inline void output_box(const GeDatabase& db, GePoint4& lo, GePoint4& hi)
{
    GeBoxUnion box;
    for (int i = 0; i < db.GetCount(); ++i) {
        GePoint4 a, b;
        db.GetAt(i)->GetBoundingBox(a, b);
        box.Add(a, b);
    }
    box.CopyTo(lo, hi);
}

// The centre of the first circle of a face.
inline bool first_circle_centre(const GeSurface& s, GePoint4& centre)
{
    for (int l = 0; l < s.GetLoopCount(); ++l)
        for (int i = 0; i < s.GetLoop(l)->GetCurveCount(); ++i)
            if (const auto* c = dynamic_cast<const GeCircle*>(s.GetLoop(l)->GetCurve(i))) {
                centre = c->GetCentre();
                return true;
            }
    return false;
}

// A radius stored through the Edit Bend dialog changes the next unfold:
// the legs' sharp corner stays where it is, so a bend of angle a whose inner
// radius goes from r to rw, with wanted K-factor kw, develops to
// 2·tan(a/2)·(r − rw) + (rw + kw·t/2)·a.

#include "edit_bend_test_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/design/feature.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "unfold/conical/wanted_bend.h"
#include "unfold_workflow/unfold_service.h"

namespace {

std::optional<WantedBend> wanted_of(FACE* face)
{
    const bendinfo* info = find_bendinfo(face);
    if (info == nullptr || info->get_Enable() != 1)
        return std::nullopt;
    return WantedBend{info->get_WantedKFactor(), info->get_WantedRadius()};
}

// The longer side of the box around the new part's plates and bends.
double flat_length(const smpart* part)
{
    SPAbox box;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            auto* flat = static_cast<flat_object*>(o);
            if (flat->get_Operation())
                box = box | flat->get_OutlineBox();
        }
    }
    return std::max(box.high().x() - box.low().x(), box.high().y() - box.low().y());
}

class StoredRadiusUnfold : public EditBendDialogTest {
protected:
    double unfold()
    {
        unfold_workflow::UnfoldService service;
        const auto analysis = service.PickFace(face_at(part.body, part.left_skin_probes.front()));
        EXPECT_TRUE(analysis.analysed) << analysis.message;
        const auto built = service.Unfold();
        EXPECT_NE(built.part, nullptr) << built.result.message();
        return built.part != nullptr ? flat_length(built.part) : 0.0;
    }

    WantedBendFunction lookup_{&wanted_of};
    ScopedNeighbour<WantedBendLookup> installed_lookup_{&lookup_};
};

TEST_F(StoredRadiusUnfold, AStoredRadiusChangesTheFlatLengthByTheClosedFormAmount)
{
    constexpr double legs = 80.0, r = 3.0, t = 2.0, a = std::numbers::pi / 2.0;
    struct Case {
        const char* radius;
        const char* k_factor;  // typed after the radius; empty keeps the computed one
        double rw;
        double kw;
    };
    const double before = unfold();
    EXPECT_NEAR(before, legs + (r + t / 2.0) * a, 1e-5);
    for (const Case c : {Case{"2", "", 2.0, 1.0}, Case{"2.5", "0.5", 2.5, 0.5}}) {
        SCOPED_TRACE(c.radius);
        dialogs::CDialogEditBend dialog;
        dialog.SetHost(&host);
        dialog.ShowDialog(true);
        ASSERT_TRUE(dialog.PickFace(bend_face_left()));
        type(dialog, "new_radius", c.radius);
        if (*c.k_factor != '\0')
            type(dialog, "new_k_factor", c.k_factor);
        child<QPushButton>(dialog, "store").click();
        dialog.ShowDialog(false);
        const double expected = legs + 2.0 * std::tan(a / 2.0) * (r - c.rw) + (c.rw + c.kw * t / 2.0) * a;
        const double after = unfold();
        EXPECT_NEAR(after, expected, 1e-5);
        EXPECT_GT(std::fabs(after - before), 0.1);
    }
}

}  // namespace

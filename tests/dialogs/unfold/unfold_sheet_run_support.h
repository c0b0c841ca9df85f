#pragma once
// The unfold sheet over a real model: constant K-factor compensation, a
// model root that is the active document's (the build's undo step goes to
// its history), a host answering the root and a title; UnfoldSheetRun adds a
// kernel-made bent plate (legs 50 and 30, one bend, t 2, r 3, width 40).

#include "unfold_sheet_test_support.h"

#include "active_test_model.h"
#include "model/framework/active_model_root.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_compensation.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "sheet_metal_parts.h"

using dialogs::CUnfoldDialogSheet;
using dialogs::CUnfoldPage;

// A tube of radius 10 to 12 and length 50 along z (the caller deletes the
// body); outer_only keeps only its outer face, a skin without the other.
// Answers the outer face.
inline FACE* make_tube(BODY*& body, bool outer_only)
{
    BODY* bore = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 50), 12, 12, 12, nullptr, body).ok());
    if (outer_only) {
        FACE* side[] = {face_at(body, SPAposition(12, 0, 25))};
        BODY* skin = nullptr;
        EXPECT_TRUE(api_mk_by_faces(nullptr, 1, side, skin).ok());
        api_delent(body);
        body = skin;
    } else {
        EXPECT_TRUE(
            api_solid_cylinder_cone(SPAposition(0, 0, -1), SPAposition(0, 0, 51), 10, 10, 10, nullptr, bore).ok());
        EXPECT_TRUE(api_subtract(bore, body).ok());
    }
    return face_at(body, SPAposition(12, 0, 25));
}

// The sheet over a model root of its own that is the active document's,
// with the host answering that root and the given document title.
class UnfoldSheetOnModel : public UnfoldSheetTest {
protected:
    explicit UnfoldSheetOnModel(const char* title)
    {
        active_test_model::use_constant_k_factor(100);
        // The build's undo step goes to the active model's history.
        root_ = active_test_model::make_active_root();
        host_.root = root_;
        host_.title = title;
        sheet_.SetHost(&host_);
        sheet_.show();
        sheet_.ShowPage(0);
    }
    ~UnfoldSheetOnModel() override { active_test_model::clear_active_root(); }
    CUnfoldPage& page(int index) { return sheet_.Page(index); }
    int part_count() const { return active_test_model::part_count(root_); }
    static event_qvl* last_event() { return active_test_model::last_event(); }

    smpart_manager* root_ = nullptr;
    CUnfoldDialogSheet sheet_;
};

class UnfoldSheetRun : public UnfoldSheetOnModel {
protected:
    UnfoldSheetRun() : UnfoldSheetOnModel("bracket.krv")
    {
        plate_ = make_sheet_part(bent_plate_shape());
        EXPECT_NE(plate_.body, nullptr);
    }
    ~UnfoldSheetRun() override
    {
        if (plate_.body != nullptr)
            api_delent(plate_.body);
    }
    FACE* first_leg() { return face_at(plate_.body, plate_.left_skin_probes.front()); }

    SheetPart plate_;
};

#pragma once
// The unfold sheet over a real model: constant K-factor compensation, a
// model root that is the active document's (the build's undo step goes to
// its history), a host answering the root and a title; UnfoldSheetRun adds a
// kernel-made bent plate (legs 50 and 30, one bend, t 2, r 3, width 40).

#include "unfold_sheet_test_support.h"

#include "active_test_model.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "sheet_metal_parts.h"

using dialogs::CUnfoldDialogSheet;
using dialogs::CUnfoldPage;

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

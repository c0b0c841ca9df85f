#include "fold_back_parts.h"

#include <algorithm>
#include <numbers>

#include "exchange/export/sat_export.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "session/translator_location.h"
#include "unfold_workflow/unfold_service.h"

namespace fold_back {

std::vector<FoldBackCase> fold_back_cases()
{
    FoldBackCase bracket{"bracket", {}};
    bracket.shape.legs = {50.0, 30.0};
    bracket.shape.bend_angles = {std::numbers::pi / 2.0};
    bracket.shape.holes = {{0, 15.0, 10.0, 2.5}, {0, 35.0, 30.0, 2.5}};

    FoldBackCase z{"z", {}};
    z.shape.legs = {30.0, 40.0, 25.0};
    z.shape.bend_angles = {std::numbers::pi / 2.0, -std::numbers::pi / 4.0};

    return {bracket, z, {"staircase", staircase_shape(40)}};
}

UsersRoad::UsersRoad(const FoldBackCase& road_case, const std::filesystem::path& folder)
{
    const SheetPart made = make_sheet_part(road_case.shape);
    if (made.body == nullptr) {
        failure_ = "the kernel did not make the part";
        return;
    }
    ENTITY_LIST list;
    list.add(made.body);
    const std::filesystem::path step = folder / (road_case.name + ".step");
    exchange::TranslatorExport how;
    how.program = session::translator_program();
    const outcome written = exchange::api_qvl_export_with_translator(list, step, how);
    api_delent(made.body);
    if (!written.ok()) {
        failure_ = "STEP export: " + written.message();
        return;
    }
    const services::Result open = session::open_part(step, opened_);
    if (!open.ok() || opened_.root == nullptr || opened_.bodies.size() != 1) {
        failure_ = "open: " + open.message();
        return;
    }
    active_ = std::make_unique<session::ActiveModelRoot>(opened_.root);
    unfold_workflow::UnfoldService unfold;
    unfold.SetModelRoot(opened_.root);
    const unfold_workflow::FaceAnalysis analysis =
        unfold.PickFace(face_at(opened_.bodies.front(), made.right_skin_probes.front()));
    if (!analysis.analysed) {
        failure_ = "analysis: " + analysis.message;
        return;
    }
    const unfold_workflow::UnfoldBuildResult built = unfold.Unfold();
    if (built.part == nullptr) {
        failure_ = "unfold: " + built.result.message();
        return;
    }
    part_ = built.part;
    notice_ = built.notice;
}

UsersRoad::~UsersRoad()
{
    active_.reset();
    session::close_part(opened_);
}

SolidMeasure measure_solid(BODY* body)
{
    SolidMeasure measure;
    if (body == nullptr)
        return measure;
    (void)api_body_volume(body, measure.volume);
    ENTITY_LIST list;
    list.add(body);
    SPAposition low;
    SPAposition high;
    if (api_get_entity_box(list, low, high).ok())
        measure.sides = {high.x() - low.x(), high.y() - low.y(), high.z() - low.z()};
    std::ranges::sort(measure.sides);
    ENTITY_LIST faces;
    if (api_get_faces(body, faces).ok())
        measure.faces = faces.count();
    return measure;
}

}  // namespace fold_back

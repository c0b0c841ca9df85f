#include "unfold_workflow/part_build.h"

#include <algorithm>
#include <string>
#include <vector>

#include "features/bend_feature.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/feature_names.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_unfolder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/geometry/ge_database.h"
#include "unfold_workflow/attachment_edge.h"
#include "unfold_workflow/bend_list.h"
#include "unfold_workflow/fold_check.h"
#include "unfold_workflow/parametric_build.h"
#include "unfold_workflow/parametric_features.h"
#include "unfold_workflow/parametric_plain_features.h"

namespace unfold_workflow {

namespace {

constexpr const char* stage_name = "Part";

// One build: the part, the features made so far, the edges handed out.
class Builder {
public:
    explicit Builder(const PartBuildInput& input) : input_(input) {}

    void run();
    smpart* part() const { return part_; }
    bool cancelled() const { return cancelled_; }
    const FoldCheck& fold() const { return fold_; }
    const std::vector<std::string>& regeneration_messages() const { return regeneration_messages_; }

private:
    void build_surface(int index, GePlaneSurface& surface);
    flat_feature* build_flat(const ENTITY_LIST& loop, const Attachment& attachment, bool plate);
    void record(ENTITY* made) { record_create_entity_event(made); }
    void report(int done);

    const PartBuildInput& input_;
    smpart* part_ = nullptr;
    bool cancelled_ = false;
    double tolerance_ = 1e-8;
    bool make_cutouts_ = true;
    std::vector<ENTITY_LIST> loops_;  // every edge list handed out, for clean-up
    FoldCheck fold_;
    std::vector<std::string> regeneration_messages_;
    OutlineCorners outlines_;  // the earlier flats' outlines, read once
};

void Builder::report(int done)
{
    if (!input_.progress)
        return;
    if (!input_.progress({stage_name, done, input_.output->GetCount()})) {
        cancelled_ = true;
        sys_error(KERN_BAD_ARGUMENT, "the build was cancelled");
    }
}

void Builder::run()
{
    const COptionsUnfolder& options = unfolder_settings();
    tolerance_ = std::max(options.GetToleranceToConection(), 1e-8);
    make_cutouts_ = options.GetCreateCutoutFeatures();

    record_delta_state_event();
    // Without compensation the unfold hands over no thickness: the part
    // shows the faces alone.
    raise_if_failed(input_.thickness == 0.0
                        ? api_qvl_create_faces_only_smpart(input_.root, &part_, 0.0, input_.material)
                        : api_qvl_create_smpart(input_.root, &part_, input_.thickness, input_.thickness,
                                                input_.material));
    record(part_);
    if (!input_.part_name.empty())
        part_->set_Name(input_.part_name);
    part_->set_Comment(input_.comment);

    const int count = input_.output->GetCount();
    {
        // Every feature made here is appended to the new part, and any
        // failure ends the build: the names are read once.
        const feature_name_run names(part_);
        for (int i = 0; i < count; ++i) {
            report(i);
            build_surface(i, static_cast<GePlaneSurface&>(*input_.output->GetAt(i)));
        }
    }
    report(count);

    // What the regeneration met goes to the user with the part (or with the
    // failure): a plate that could not be placed says why here.
    const RegenerationResult regenerated = regenerate_part(part_);
    regeneration_messages_ = regenerated.messages;
    if (regenerated.status.is_part_failed() || regenerated.failed.count() > 0) {
        // What the stages said, so the refusal names its cause.
        std::string why = "the new part could not be regenerated (" + std::to_string(regenerated.failed.count()) +
                          " of its features and objects failed)";
        for (const std::string& message : regenerated.messages)
            why += "\n" + message;
        sys_error(KERN_BAD_ARGUMENT, why);
    }
    fold_ = check_folded_plates(*part_);

    // Edges no outline took (holes left out) go with the build.
    for (ENTITY_LIST& loop : loops_)
        for (ENTITY* e : loop)
            if (is_EDGE(e) && static_cast<EDGE*>(e)->coedge() == nullptr)
                raise_if_failed(api_delent(e));
}

void Builder::build_surface(int index, GePlaneSurface& surface)
{
    std::vector<ENTITY_LIST> loops;
    const bool complete = surface.MakeAcisLoops(loops);
    for (const ENTITY_LIST& loop : loops)
        loops_.push_back(loop);
    if (!complete || loops.empty())
        sys_error(KERN_BAD_ARGUMENT, "Bad entities found. Unfolded\ngeometry incomplete.");

    const GeBendingInformation* info = surface.GetBendingInformation();
    const bool developed_bend = surface.m_state == developed_bend_state && info != nullptr && info->extra_lines.empty();
    const BODY* reference_body = nullptr;

    // The outer loop: a bend or a flat hanging from the part built so far.
    Attachment attachment = FindAttachmentEdge(part_, surface, loops.front(), tolerance_, &outlines_);
    bool built = false;
    if (developed_bend) {
        // A bend with nothing to hang from (the first surface, or no shared
        // edge found) takes its axis from its own loop.
        std::vector<BendEntry> bends = CollectBendList(surface, true);
        bool placed = index > 0 && attachment.attached_to != nullptr;
        if (!placed && !bends.empty())
            placed = FirstBendPlacement(loops.front(), bends.front(), attachment);
        if (placed) {
            bend_feature* bend = BuildBendFeature(part_, loops.front(), attachment, bends);
            record(bend);
            reference_body = bend->get_BendObject()->get_Body1D();
            built = true;
        }
    }
    if (!built) {
        const std::vector<BendEntry> bends =
            info != nullptr && !info->extra_lines.empty() ? CollectBendList(surface, false) : std::vector<BendEntry>();
        flat_feature* flat = build_flat(loops.front(), attachment, true);
        reference_body = flat->get_FlatObject()->get_Body1D();
        CreateBendLines(flat->get_FlatObject(), bends, nullptr);
    }

    // The holes: flats that cut, tied to the outline made for the face.
    for (std::size_t l = 1; l < loops.size(); ++l) {
        if (!make_cutouts_)
            continue;
        Attachment hole;
        first_two_references(reference_body, hole.ref_a, hole.ref_b);
        build_flat(loops[l], hole, false);
    }
}

flat_feature* Builder::build_flat(const ENTITY_LIST& loop, const Attachment& attachment, bool plate)
{
    flat_feature* made = nullptr;
    raise_if_failed(api_qvl_create_flat_feature(part_, &made));
    record(made);
    raise_if_failed(made->create_FlatObject(attachment.ref_a, attachment.ref_b, 0, plate, nullptr));
    (void)made->regenerate_begin();
    raise_if_failed(made->get_FlatObject()->build_Body1D(loop_edges(loop)));
    return made;
}

}  // namespace

UnfoldBuildResult BuildPartFromUnfold(const PartBuildInput& input)
{
    UnfoldBuildResult result;
    if (input.output == nullptr || input.pattern == nullptr || input.output->GetCount() == 0) {
        result.result = services::Result::failure("Error: No Faces for Unfold.");
        return result;
    }
    if (input.root == nullptr) {
        result.result = services::Result::failure("Error: No model to build the part in.");
        return result;
    }
    // Every surface must be flat, with its loops chained and oriented,
    // before anything is made.
    for (int i = 0; i < input.output->GetCount(); ++i) {
        auto* plane = dynamic_cast<GePlaneSurface*>(input.output->GetAt(i));
        std::string why;
        if (plane == nullptr) {
            result.result =
                services::Result::failure("Error: Face " + std::to_string(i) + " of the flat pattern is not flat.");
            return result;
        }
        if (!plane->RebuildLoops(true, true, &why) || !plane->ReOrderLoops()) {
            result.result = services::Result::failure(why.empty() ? "Error: The loops of face " + std::to_string(i) +
                                                                        " of the flat pattern cannot be ordered."
                                                                  : why);
            return result;
        }
    }

    // A parametric part is tried first; when its features are refused the
    // plain part below is built and the reason is given once.
    if (unfolder_settings().GetCreateParametricPart()) {
        const ParametricAttempt attempt =
            TryParametricBuild(input.root, *input.output, input.thickness,
                               {input.part_name, input.comment, input.material}, parametric_feature_creator(),
                               input.progress);
        if (attempt.cancelled) {
            result.result = services::Result::cancelled();
            return result;
        }
        if (attempt.part != nullptr) {
            result.part = attempt.part;
            result.result = services::Result::success();
            result.notice = parametric_plain_bends_message(attempt.plan);
            return result;
        }
        result.notice = parametric_fallback_message(attempt);
    }

    Builder builder(input);
    const outcome built = api_run([&] { builder.run(); });
    if (built.ok()) {
        result.part = builder.part();
        result.result = services::Result::success();
        const std::string fold =
            fold_notice(result.part->get_SMPartName(), builder.fold(), builder.regeneration_messages());
        if (!fold.empty())
            result.notice += (result.notice.empty() ? "" : "\n") + fold;
        return result;
    }
    result.result = builder.cancelled()
                        ? services::Result::cancelled()
                        : services::Result::failure("Error: The part could not be built: " + built.message());
    return result;
}

}  // namespace unfold_workflow

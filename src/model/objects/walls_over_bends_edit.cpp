#include "model/objects/walls_over_bends_edit.h"

#include "model/history/history_manager.h"
#include "model/objects/bent_back_clearance.h"
#include "model/neighbours/walls_over_bends_neighbour.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"

namespace {

// How deep the running regenerations are nested: only the outermost one
// notes and fits the walls.
int regeneration_depth = 0;

class NestedRegeneration {
public:
    NestedRegeneration() { ++regeneration_depth; }
    ~NestedRegeneration() { --regeneration_depth; }
    NestedRegeneration(const NestedRegeneration&) = delete;
    NestedRegeneration& operator=(const NestedRegeneration&) = delete;
    bool outermost() const { return regeneration_depth == 1; }
};

// The recorded events counted when the last outermost regeneration ended:
// a regeneration that finds more follows an edit.
unsigned long long records_at_last_regeneration = 0;

const WallsOverBendsScope* open_scope = nullptr;

history_manager* history_of(const smpart* part)
{
    const smpart_manager* root = part->get_SMPartManager();
    return root != nullptr ? root->get_HistoryManager() : nullptr;
}

// Only a step that opened with its marker can be taken back by itself.
bool edit_step_open(const smpart* part)
{
    const history_manager* history = history_of(part);
    return history != nullptr && history->get_LastDeltaState() != nullptr;
}

// The edit's step goes as an undo takes it, and leaves nothing to redo.
void take_back_edit_step(const smpart* part)
{
    history_manager* history = history_of(part);
    if (history != nullptr)
        (void)history->take_back_last_group();
}

RegenerationResult refused_result(smpart* part)
{
    RegenerationResult refused;
    refused.status.set(regen_status::GEOMETRY_FAILED, part);
    refused.refused = true;
    return refused;
}

// The walls fitted to their bends, then no flange may have been folded
// back into its bend or an earlier plate: why not, empty when all stand.
std::string fit_walls(smpart* part, NotedWalls* noted)
{
    if (noted != nullptr)
        if (std::string refusal = noted->fit(); !refusal.empty())
            return refusal;
    return bent_back_clearance_refusal(part);
}

RegenerationResult regenerate_fitting_walls(smpart* part, NotedWalls& noted,
                                            const std::function<RegenerationResult()>& pass)
{
    // Inside an operation's own transaction, or without a step of its own
    // to take back, the refusal is the regeneration's failure.
    if (bb_depth() > 0 || !edit_step_open(part)) {
        RegenerationResult result = pass();
        if (std::string refusal = fit_walls(part, &noted); !refusal.empty()) {
            result.status.set(regen_status::GEOMETRY_FAILED, part);
            result.messages.push_back(std::move(refusal));
        }
        return result;
    }
    RegenerationResult result;
    std::string refusal;
    // The pass and the fit in one transaction: a refusal rolls both back,
    // so that the geometry the step's undo starts from is exactly what
    // stood before the edit's pass.
    (void)api_run([&] {
        result = pass();
        refusal = fit_walls(part, &noted);
        if (!refusal.empty())
            sys_error(API_FAILED, refusal);
    });
    if (refusal.empty())
        return result;
    take_back_edit_step(part);
    services::message_box(refusal, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
    return refused_result(part);
}

}  // namespace

RegenerationResult regenerate_keeping_walls(smpart* part, const std::function<RegenerationResult()>& pass)
{
    const NestedRegeneration nesting;
    if (!nesting.outermost())
        return pass();
    const bool after_edit = history_manager::recorded_event_count() != records_at_last_regeneration;
    std::unique_ptr<NotedWalls> noted;
    if (part != nullptr && after_edit && !history_manager::is_restoring() && !WallsOverBendsScope::covers(part))
        noted = walls_over_bends_neighbour().note_walls(part);
    RegenerationResult result = noted != nullptr ? regenerate_fitting_walls(part, *noted, pass) : pass();
    records_at_last_regeneration = history_manager::recorded_event_count();
    return result;
}

const event_qvl* newest_undo_event(const smpart* part)
{
    const history_manager* history = part != nullptr ? history_of(part) : nullptr;
    return history != nullptr ? history->get_LastAddedUndoEvent() : nullptr;
}

void answer_edit_regeneration(smpart* part, const RegenerationResult& result, const event_qvl* before)
{
    if (result.refused)
        return;
    if (result.status.is_error() && part != nullptr && newest_undo_event(part) != before)
        take_back_edit_step(part);
    show_regeneration_messages(result.messages);
}

WallsOverBendsScope::WallsOverBendsScope(smpart* part)
    : part_(part), noted_(part != nullptr ? walls_over_bends_neighbour().note_walls(part) : nullptr),
      previous_(open_scope)
{
    open_scope = this;
}

WallsOverBendsScope::~WallsOverBendsScope() { open_scope = previous_; }

std::string WallsOverBendsScope::fit() { return fit_walls(part_, noted_.get()); }

bool WallsOverBendsScope::covers(const smpart* part)
{
    for (const WallsOverBendsScope* scope = open_scope; scope != nullptr; scope = scope->previous_)
        if (scope->part_ == part)
            return true;
    return false;
}

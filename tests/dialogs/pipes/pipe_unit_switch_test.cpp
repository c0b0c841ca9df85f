// The Options' confirmed unit switch with the pipe dialogs registered: the
// twelve classic kinds hold the new system's defaults and no positions, the
// transition and spiral kinds keep what they had.

#include "dialogs/pipes/pipe_dialog_settings.h"

#include "options/option_values.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

namespace pipe_dialogs {
namespace {

// Runs the switch through the options object, so that the registered resets are reached the way a
// user's change reaches them. The fixture sets up the options and registers the resets; a test
// then stores marker values for the kinds, queues the answer to the confirmation and calls
// SwitchUnitsType. What happened is judged by loading values and positions from the profile again.
constexpr double stored_before_switch = 12345.5;
// Two different coordinates, so that a swap of x and y would show.
constexpr services::DialogPosition position_before_switch{40, 60};

class PipeUnitSwitch : public ::testing::Test {
protected:
    PipeUnitSwitch()
    {
        // The members are constructed before this body runs, so the options load from and save to
        // the test profile and folders.
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        COptionsHolder::SaveAll();
        register_pipe_dialog_resets();
    }
    ~PipeUnitSwitch() override
    {
        // Runs before Destroy, and while the profile, folders and recorder still exist, since
        // members are destroyed after this body.
        register_pipe_dialog_resets(true);
        COptionsHolder::Destroy();
    }

    // Every kind's values off their defaults and a stored position.
    static void store_own_values_of_every_kind()
    {
        for (const PipeKind& kind : pipe_kinds()) {
            PipeValues values(kind, PipeUnits::millimetres);
            for (const PipeValueSpec& spec : kind.values) {
                // The marker has a fraction and suits real values only; counts and choices keep
                // their defaults.
                if (spec.role == ValueRole::real)
                    values.set(spec.name, stored_before_switch);
            }
            save_pipe_values(values);
            services::save_dialog_position(kind.position_name, position_before_switch);
        }
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
};

TEST_F(PipeUnitSwitch, ConfirmedSwitchResetsTheTwelveClassicKindsOnly)
{
    ASSERT_EQ(pipe_units_in_force(), PipeUnits::millimetres);
    store_own_values_of_every_kind();

    // Has to be queued first, because the question is asked and answered inside SwitchUnitsType.
    messages_->queue_answer(services::MessageResult::yes);
    ASSERT_TRUE(COptionsHolder::GetGeneral().SwitchUnitsType(options::units_inches));
    ASSERT_EQ(pipe_units_in_force(), PipeUnits::inches);

    int reset_kinds = 0;
    for (const PipeKind& kind : pipe_kinds()) {
        // Read as a millimetre dialog would: only what the profile holds differs.
        const PipeValues read = load_pipe_values(kind, PipeUnits::millimetres);
        const services::DialogPosition position = services::load_dialog_position(kind.position_name);
        for (std::size_t i = 0; i < kind.values.size(); ++i) {
            const PipeValueSpec& spec = kind.values[i];
            // The angle is recomputed from the two offsets on load, so the marker would not come
            // back: equal offsets of 12345.5 give 45.
            if (spec.role != ValueRole::real || spec.name == "m_dblPipeConeCylinderTopAngle")
                continue;
            // Inch defaults are expected although the load asks for millimetres. Merely removing
            // the stored values would give millimetre defaults here and fail.
            const double expected = kind.reset_on_unit_change ? spec.inch_default : stored_before_switch;
            EXPECT_EQ(read.at(i), expected) << spec.name;
        }
        if (kind.reset_on_unit_change) {
            ++reset_kinds;
            EXPECT_FALSE(position.stored()) << kind.class_name;
        } else {
            EXPECT_EQ(position.x, position_before_switch.x) << kind.class_name;
            EXPECT_EQ(position.y, position_before_switch.y) << kind.class_name;
        }
    }
    // The expectations above follow the kind's own flag, so a wrongly flagged kind would agree
    // with itself; the fixed number catches that.
    EXPECT_EQ(reset_kinds, 12);
}

TEST_F(PipeUnitSwitch, RefusedSwitchLeavesEveryKindAsItWas)
{
    store_own_values_of_every_kind();
    messages_->queue_answer(services::MessageResult::no);
    EXPECT_FALSE(COptionsHolder::GetGeneral().SwitchUnitsType(options::units_inches));
    for (const PipeKind& kind : pipe_kinds()) {
        const PipeValues read = load_pipe_values(kind, PipeUnits::inches);
        // Relies on the first value of a kind being a real one, as the marker was stored for those
        // alone.
        EXPECT_EQ(read.real(kind.values.front().name), stored_before_switch) << kind.class_name;
        EXPECT_TRUE(services::load_dialog_position(kind.position_name).stored()) << kind.class_name;
    }
}

}  // namespace
}  // namespace pipe_dialogs

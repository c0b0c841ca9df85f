// The Snap Points Filter: ticks from a mask, the mask from the ticks kept by
// the active model root, All On and All Off, and the Designer option.

#include <QListWidget>
#include <QPushButton>

#include "dialogs/shell/dialog_snap_points_filter.h"
#include "modal_driver.h"
#include "model/framework/active_model_root.h"
#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "options/options_designer.h"
#include "options/options_holder.h"

namespace {

using dialogs::CDialogSnapPointsFilter;

class SnapPointsFilterTest : public ShellDialogTest {
protected:
    void SetUp() override
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active() = root;
        static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return active(); });
        NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    }
    void TearDown() override
    {
        NeighbourSlot<ActiveModelRoot>::install(nullptr);
        active() = nullptr;
        COptionsHolder::Destroy();
    }
    static smpart_manager*& active()
    {
        static smpart_manager* current = nullptr;
        return current;
    }
    QListWidget& list(CDialogSnapPointsFilter& dialog) { return *dialog.findChild<QListWidget*>("snaps"); }
    QPushButton& button(CDialogSnapPointsFilter& dialog, const char* name)
    {
        return *dialog.findChild<QPushButton*>(name);
    }

    smpart_manager* root = nullptr;
};

TEST_F(SnapPointsFilterTest, AMaskTicksEveryKindSharingABitAndApplyingWritesTheirSum)
{
    struct Case {
        int mask;
        int applied;
    };
    // One end code ticks "End points", whose mask is both end codes.
    for (const Case c : {Case{1, 5}, Case{2 | 1024, 2 + 7680}, Case{-1, 5 + 2 + 8 + 64 + 256 + 7680}, Case{0, 0}}) {
        SCOPED_TRACE(c.mask);
        CDialogSnapPointsFilter dialog;
        dialog.SetMask(c.mask);
        EXPECT_EQ(dialog.Mask(), c.applied);
        EXPECT_EQ(root->get_SnapTypes(), c.applied);
    }
}

TEST_F(SnapPointsFilterTest, UncheckingEverythingLeavesOnlyAllOn)
{
    CDialogSnapPointsFilter dialog;
    dialog.SetMask(-1);
    EXPECT_FALSE(button(dialog, "all_on").isEnabled());
    EXPECT_TRUE(button(dialog, "all_off").isEnabled());
    button(dialog, "all_off").click();
    EXPECT_EQ(dialog.Mask(), 0);
    EXPECT_EQ(root->get_SnapTypes(), 0);
    EXPECT_FALSE(button(dialog, "all_off").isEnabled());
    EXPECT_TRUE(button(dialog, "all_on").isEnabled());
    // A tick in the list applies at once.
    list(dialog).item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(root->get_SnapTypes(), 2);
}

TEST_F(SnapPointsFilterTest, CloseRemembersTheMaskInTheDesignerOptions)
{
    CDialogSnapPointsFilter dialog;
    dialog.SetMask(8 | 256);
    dialog.show();
    button(dialog, "close").click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(COptionsHolder::GetDesigner().m_intSnapPointsType, 8 + 256);
    EXPECT_EQ(services::SettingsProfile::current().get_int("OptionsDesigner", "m_intSnapPointsType", 0), 264);
}

}  // namespace

namespace {

// Made hidden with the document, the dialog leaves the root's kinds alone.
TEST_F(SnapPointsFilterTest, MakingTheDialogKeepsTheRootsKinds)
{
    root->set_SnapTypes(2);
    CDialogSnapPointsFilter dialog;
    EXPECT_EQ(root->get_SnapTypes(), 2);
}

}  // namespace

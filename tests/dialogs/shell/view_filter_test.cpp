/*
 * Runs the view filter dialog over a small model of three parts and checks that its ticks steer
 * what one view shows. Each test starts with a new root, two views that list all three parts, and
 * a dialog bound to the first view. A test then changes a tick and reads the effect back from the
 * stub view: its part list, its flags and its redraw count. The second view is not given to the
 * dialog, so it shows whether a change spreads beyond the bound view.
 */
#include <QListWidget>
#include <QPushButton>

#include "dialogs/shell/dialog_view_filter.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "modal_driver.h"
#include "platform/kernel/entity/entity_list.h"

namespace {

using dialogs::CDialogViewFilter;

// A view of the test model that counts its redraws.
struct TestView : dialogs::ViewFilterView {
    ENTITY_LIST viewed;
    smpart_manager* root = nullptr;
    bool imported = true;
    bool pipe = false;
    bool has_pipes = false;
    int updates = 0;

    ENTITY_LIST& ViewedParts() override { return viewed; }
    smpart_manager* ModelRoot() override { return root; }
    bool GetShowImportedModel() const override { return imported; }
    void SetShowImportedModel(bool show) override { imported = show; }
    bool GetShowPipeModel() const override { return pipe; }
    void SetShowPipeModel(bool show) override { pipe = show; }
    bool HasPipeBodies() const override { return has_pipes; }
    void UpdateDisplayedObjects() override { ++updates; }
};

class ViewFilterTest : public ShellDialogTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root_).ok());
        for (smpart*& part : parts_)
            ASSERT_TRUE(api_qvl_create_smpart(root_, &part, 2.0, 1.0, "").ok());
        // Two parts of one name, which the user may give them.
        parts_[1]->set_Name("Bracket");
        parts_[2]->set_Name("Bracket");
        for (TestView* view : {&view_, &other_view_}) {
            view->root = root_;
            for (smpart* part : parts_)
                view->viewed.add(part);
        }
        dialog_.SetView(&view_);
        dialog_.Refresh();
    }
    Qt::CheckState check(int row) { return dialog_.List().item(row)->checkState(); }
    void set_check(int row, bool on) { dialog_.List().item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }

    smpart_manager* root_ = nullptr;
    smpart* parts_[3] = {};
    TestView view_;
    TestView other_view_;
    // Declared after the views, so it is destroyed first and the view handed to it by address
    // outlives it.
    CDialogViewFilter dialog_;
};

TEST_F(ViewFilterTest, ListsTheImportedModelThenEveryPartTicked)
{
    ASSERT_EQ(dialog_.List().count(), 4);
    EXPECT_EQ(dialog_.List().item(0)->text(), "Imported 3D Model");
    EXPECT_EQ(dialog_.List().item(1)->text(), QString::fromStdString(parts_[0]->get_SMPartName()));
    EXPECT_EQ(dialog_.List().item(2)->text(), "Bracket");
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(check(row), Qt::Checked) << row;
}

TEST_F(ViewFilterTest, PipeItemOnlyWithPipeBodies)
{
    view_.has_pipes = true;
    view_.pipe = false;
    // The pipe flag changed after SetUp had filled the list, so the list is filled again. The pipe
    // row goes in at 1 and pushes the parts to rows 2 to 4: 1 + 1 + 3 = 5.
    dialog_.Refresh();
    ASSERT_EQ(dialog_.List().count(), 5);
    EXPECT_EQ(dialog_.List().item(1)->text(), "Pipe 3D Model");
    EXPECT_EQ(check(1), Qt::Unchecked);
    set_check(1, true);
    EXPECT_TRUE(view_.pipe);
    EXPECT_EQ(view_.viewed.iteration_count(), 3);
}

TEST_F(ViewFilterTest, UncheckingAPartHidesItInThisViewOnlyAtOnce)
{
    set_check(1, false);
    EXPECT_FALSE(view_.viewed.contains(parts_[0]));
    EXPECT_EQ(view_.viewed.iteration_count(), 2);
    // The count is not reset after SetUp, so 1 also means that binding and refreshing the dialog
    // redrew nothing.
    EXPECT_EQ(view_.updates, 1);
    EXPECT_EQ(other_view_.viewed.iteration_count(), 3);
    set_check(0, false);
    EXPECT_FALSE(view_.imported);
    EXPECT_EQ(view_.updates, 2);
}

TEST_F(ViewFilterTest, PartsOfTheSameNameKeepTheirOwnChecks)
{
    set_check(3, false);  // the second "Bracket"
    EXPECT_TRUE(view_.viewed.contains(parts_[1]));
    EXPECT_FALSE(view_.viewed.contains(parts_[2]));
    // Filling the list again must take each tick from the part itself. A lookup by name would give
    // both "Bracket" rows the same state.
    dialog_.Refresh();
    EXPECT_EQ(check(2), Qt::Checked);
    EXPECT_EQ(check(3), Qt::Unchecked);
}

TEST_F(ViewFilterTest, SelectAllHighlightsButKeepsTheChecks)
{
    set_check(2, false);
    dialog_.findChild<QPushButton*>("select_all")->click();
    EXPECT_EQ(dialog_.List().selectedItems().size(), 4);
    EXPECT_EQ(check(2), Qt::Unchecked);
}

TEST_F(ViewFilterTest, CloseHidesAndKeepsThePosition)
{
    dialog_.show();
    dialog_.findChild<QPushButton*>("close")->click();
    EXPECT_FALSE(dialog_.isVisible());
    EXPECT_TRUE(services::load_dialog_position("ViewFilterDialog").stored());
}

}  // namespace

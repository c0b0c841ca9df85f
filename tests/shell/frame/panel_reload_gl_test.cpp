// Under a real display (xvfb-run): what a docked panel keeps and what a save
// asks.
//
// An angle typed in the Bend panel and not applied stays through every
// regeneration that changed nothing of the panel's part: another document's
// part regenerated, a save of the panel's own document, Update model. A
// change recorded on the part (an undo step of its own) shows the part's
// value again.
//
// With "Display on Save" set, Save As shows Document Properties first;
// Cancel there cancels the save: no file, the document still modified and
// open, its comment as it was.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

#include "dialogs/panels/bend_variables_bar.h"
#include "event_waits.h"
#include "features/flange_bend_feature.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "platform/services/settings_profile.h"
#include "view/back_edge_flange_gl.h"
#include "view/plate_window_gl.h"
#include "widget_clicks.h"

namespace {

using namespace shell;

constexpr double reload_plate_width = 60.0;
constexpr int bend_angle_id = 5;
constexpr int bend_radius_id = 4;

class PanelReloadGl : public shell_test::PlateWindowGl {
protected:
    PanelReloadGl() : PlateWindowGl(reload_plate_width) {}

    // The first document's plate with a flange; a second document with a
    // plate of its own; the first document's window active again, its bend
    // in the Bend panel and 45 typed as its angle, not applied.
    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        first_ = view_;
        const flange_creation::Result made = shell_test::back_edge_flange(part(), reload_plate_width);
        ASSERT_TRUE(made.ok) << made.why;
        smpart_manager* first_root = root_;
        view_ = app_.new_document();
        ASSERT_NE(view_, nullptr);
        ASSERT_NO_FATAL_FAILURE(make_plate());
        other_part_ = root_->get_FirstSMPart();
        root_ = first_root;
        view_ = first_;
        app_.main_frame()->ask_save_path = [this](const CPlakenorDoc&) {
            return folders().user_folder() / "typed.krv";
        };
        ASSERT_NO_FATAL_FAILURE(choose_window(first_));

        const auto bends = shell_test::features_of<flange_bend_feature>(part());
        ASSERT_EQ(bends.size(), 1u);
        bend_ = bends.front();
        ASSERT_TRUE(panels_neighbour().show_feature_panel(bar_bend, bend_));
        test_support::settle_events();
        angle_field_ = panel().findChild<QLineEdit*>("angle");
        ASSERT_NE(angle_field_, nullptr);
        model_angle_text_ = angle_field_->text();
        type_into(angle_field_, "45");
        ASSERT_EQ(angle_field_->text(), "45");
    }

    smpart* part() const { return root_->get_FirstSMPart(); }
    dialogs::CBendVariablesBar& panel() const
    {
        return *dynamic_cast<dialogs::CBendVariablesBar*>(app_.main_frame()->GetVariablesPanel(bar_bend));
    }
    // The window chosen in the Window menu, whose entries are numbered.
    void choose_window(CPlakenorView* view)
    {
        const QList<QMdiSubWindow*> windows = app_.main_frame()->mdi_area()->subWindowList();
        qsizetype place = 0;
        while (place < windows.size() && windows[place]->widget() != view)
            ++place;
        ASSERT_LT(place, windows.size());
        choose_from_the_menu_bar("Window", QString("%1 ").arg(place + 1) + windows[place]->windowTitle());
        test_support::settle_events();
        ASSERT_EQ(app_.active_view(), view);
    }

    CPlakenorView* first_ = nullptr;
    smpart* other_part_ = nullptr;
    flange_bend_feature* bend_ = nullptr;
    QLineEdit* angle_field_ = nullptr;
    QString model_angle_text_;
};

// ---- what a regeneration does to typed values --------------------------------------------

enum class Regeneration { other_document, save, update_model, own_part_changed };

struct ReloadRow {
    const char* name;
    Regeneration regeneration;
    // Whether the panel shows the part's value again after it.
    bool reloads;
};

void PrintTo(const ReloadRow& row, std::ostream* os) { *os << row.name; }

class TypedValuesThrough : public PanelReloadGl, public ::testing::WithParamInterface<ReloadRow> {};

TEST_P(TypedValuesThrough, ARegenerationThatChangedNothingOfThePanelsPartLeavesWhatWasTyped)
{
    switch (GetParam().regeneration) {
    case Regeneration::other_document:
        ASSERT_FALSE(regenerate_part(other_part_).status.is_error());
        break;
    case Regeneration::save:
        choose_from_the_menu_bar("File", "Save");
        break;
    case Regeneration::update_model:
        click_toolbar_button(services::ids::ID_UPDATE_MODEL);
        break;
    case Regeneration::own_part_changed: {
        // The bend's radius changed as its Edit Dimension changes it.
        record_delta_state_event();
        const double before = bend_->get_DoubleParameter(bend_radius_id);
        double taken = before;
        bend_->set_DoubleParameter(bend_radius_id, before + 1.0, taken, 0);
        record_change_double_event(bend_, bend_radius_id, before, taken);
        ASSERT_FALSE(regenerate_part(part()).status.is_error());
        break;
    }
    }
    test_support::settle_events();
    EXPECT_EQ(panel().GetFeature(), bend_);
    EXPECT_EQ(angle_field_->text(), GetParam().reloads ? model_angle_text_ : QString("45"));
    EXPECT_DOUBLE_EQ(bend_->get_DoubleParameter(bend_angle_id), 90.0) << "nothing was applied";
    app_.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(
    Regenerations, TypedValuesThrough,
    ::testing::Values(ReloadRow{"another_documents_part", Regeneration::other_document, false},
                      ReloadRow{"save", Regeneration::save, false},
                      ReloadRow{"update_model", Regeneration::update_model, false},
                      ReloadRow{"own_part_changed", Regeneration::own_part_changed, true}),
    [](const ::testing::TestParamInfo<ReloadRow>& info) { return std::string(info.param.name); });

// ---- Document Properties at Save As ------------------------------------------------------

TEST_F(PanelReloadGl, CancelInTheDocumentPropertiesOfSaveAsCancelsTheSave)
{
    services::SettingsProfile::current().set_int("DocumentProperties", "AutoDisplay", 1);
    CPlakenorDoc& document = first_->document();
    document.root()->set_Comment("Bracket");
    ASSERT_TRUE(document.is_modified());
    const std::filesystem::path file = folders().user_folder() / "cancelled.krv";
    app_.main_frame()->ask_save_path = [file](const CPlakenorDoc&) { return file; };

    // Document Properties answered as a user does: a comment typed, Cancel.
    bool cancelled = false;
    const auto answering = std::make_unique<QTimer>();
    QObject::connect(answering.get(), &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* comment = dialog != nullptr ? dialog->findChild<QPlainTextEdit*>() : nullptr;
        auto* buttons = dialog != nullptr ? dialog->findChild<QDialogButtonBox*>() : nullptr;
        if (comment == nullptr || buttons == nullptr || buttons->button(QDialogButtonBox::Cancel) == nullptr)
            return;
        answering->stop();
        comment->setFocus();
        comment->insertPlainText(", revision C");
        cancelled = true;
        test_support::click_widget(*buttons->button(QDialogButtonBox::Cancel));
    });
    answering->start(20);
    choose_from_the_menu_bar("File", "Save As...");
    ASSERT_TRUE(test_support::run_events_until([&] { return cancelled; })) << "Document Properties did not come";
    test_support::settle_events();

    EXPECT_FALSE(std::filesystem::exists(file)) << "Cancel wrote the file";
    EXPECT_TRUE(document.is_modified());
    EXPECT_NE(document.path_name(), file);
    EXPECT_EQ(document.root()->get_Comment(), "Bracket");
    EXPECT_EQ(app_.active_view(), first_) << "the document stays open";
    app_.ExitInstance();
}

}  // namespace

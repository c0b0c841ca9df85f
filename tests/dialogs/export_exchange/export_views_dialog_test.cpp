// The Export Views dialog: its fresh layout, drops made with the mouse,
// Rotate Base, settings kept with the model, and the bent plate's top,
// front, right and isometric views written and read back by ezdxf.

#include "dialogs/export_exchange/dialog_export_views.h"
#include "export_test_support.h"
#include "model/design/feature.h"
#include "model/root/attrib_export_views.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>
#include <sys/wait.h>

namespace {

using namespace dialogs;
using namespace export_test;
namespace fs = std::filesystem;

void mouse(QWidget& target, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// Presses the left button at from, moves to to and lets go there.
void drag(QWidget& dialog, const QPoint& from, const QPoint& to)
{
    mouse(dialog, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(dialog, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    mouse(dialog, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(dialog, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// ezdxf's reading of the file (views_summary.py); status 3: no ezdxf.
int views_summary(const std::string& file, std::string& out)
{
    const std::string command = "'" KORVANE_PYTHON3 "' '" KORVANE_VIEWS_SUMMARY "' '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return 3;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    const int status = pclose(pipe);
    if (!WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 127 ? 3 : WEXITSTATUS(status);
}

std::string value_of(const std::string& summary, const std::string& key)
{
    const std::string marker = "\n" + key + "=";
    const std::size_t at = ("\n" + summary).find(marker);
    if (at == std::string::npos)
        return "";
    const std::size_t start = at + marker.size() - 1;
    return summary.substr(start, summary.find('\n', start) - start);
}

class ExportViewsDialog : public ExportDialogTest {
protected:
    ExportViewsDialog()
    {
        view_.type = view_model_3d;
        view_.root = model_.root;
        view_.parts = {model_.part};
        dialog_.SetView(&view_);
        dialog_.set_file_chooser([this](QWidget*, const std::string& proposal) -> std::optional<std::string> {
            proposals_.push_back(proposal);
            return answer_;
        });
    }

    // Shown, so that the pictures have their places.
    void open()
    {
        dialog_.OnInitDialog();
        dialog_.show();
        QApplication::processEvents();
    }

    BentPlateModel model_;
    FakeView view_;
    CDialogExportViews dialog_;
    std::optional<std::string> answer_;
    std::vector<std::string> proposals_;
};

// The features' display objects would stand in the views being composed:
// opening the dialog hides them all.
TEST_F(ExportViewsDialog, OpeningHidesTheDisplayObjectsOfEveryFeature)
{
    std::vector<feature*> features;
    for (feature* f = model_.part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        f->set_ShowDisplayObjects(true);
        features.push_back(f);
    }
    ASSERT_EQ(features.size(), 2u);  // the plates and the holes
    // Closed from inside its own event loop, as soon as it runs.
    QMetaObject::invokeMethod(&dialog_, "reject", Qt::QueuedConnection);
    EXPECT_EQ(dialog_.exec(), QDialog::Rejected);
    for (feature* f : features)
        EXPECT_FALSE(f->get_ShowDisplayObjects()) << f->get_FeatureName();
}

TEST_F(ExportViewsDialog, FreshLayoutHasTheTopViewAsBase)
{
    open();
    EXPECT_EQ(dialog_.GetCellView(4), 2);
    for (int cell : {0, 1, 2, 3, 5, 6, 7, 8})
        EXPECT_EQ(dialog_.GetCellView(cell), 255) << cell;
    EXPECT_EQ(dialog_.scale_from_box()->currentText(), "1");
    EXPECT_EQ(dialog_.spacing_edit()->text(), "50");
    EXPECT_FALSE(dialog_.hidden_lines_check()->isChecked());
    // The camera shows the base view: from +z, up +y.
    ASSERT_FALSE(view_.camera_moves.empty());
    EXPECT_NEAR(view_.direction.z(), 1.0, 1e-12);
    EXPECT_NEAR(view_.up.y(), 1.0, 1e-12);
    EXPECT_EQ(dialog_.file_name(), "plate:1.dxf");
}

TEST_F(ExportViewsDialog, DropsMadeWithTheMouse)
{
    open();
    // A third-angle mark beside the top view looks from -x.
    drag(dialog_, dialog_.strip_icon_centre(third_angle_mark), dialog_.cell_centre(3));
    EXPECT_FALSE(dialog_.dragging());
    ASSERT_EQ(dialog_.GetCellView(3), third_angle_mark);
    EXPECT_NEAR(dialog_.settings().layout.cell(3).direction.x(), -1.0, 1e-12);
    EXPECT_NEAR(view_.direction.x(), -1.0, 1e-12);  // and the camera shows it
    // A first-angle mark there looks from +x.
    drag(dialog_, dialog_.strip_icon_centre(first_angle_mark), dialog_.cell_centre(3));
    EXPECT_NEAR(dialog_.settings().layout.cell(3).direction.x(), 1.0, 1e-12);
    // Isometric views: not into the centre or beside it, into a corner.
    drag(dialog_, dialog_.strip_icon_centre(7), dialog_.cell_centre(4));
    drag(dialog_, dialog_.strip_icon_centre(7), dialog_.cell_centre(5));
    EXPECT_EQ(dialog_.GetCellView(4), 2);
    EXPECT_EQ(dialog_.GetCellView(5), 255);
    drag(dialog_, dialog_.strip_icon_centre(7), dialog_.cell_centre(8));
    EXPECT_EQ(dialog_.GetCellView(8), 7);
    // An axis view dropped outside the cells becomes the base view.
    drag(dialog_, dialog_.strip_icon_centre(4), dialog_.export_button()->mapTo(&dialog_, QPoint(4, 4)));
    EXPECT_EQ(dialog_.GetCellView(4), 4);
    // A filled cell dragged out of the layout is emptied.
    drag(dialog_, dialog_.cell_centre(8), dialog_.export_button()->mapTo(&dialog_, QPoint(4, 4)));
    EXPECT_EQ(dialog_.GetCellView(8), 255);
}

TEST_F(ExportViewsDialog, RotateBaseFourTimes)
{
    open();
    const SPAunit_vector before = dialog_.settings().layout.cell(4).up;
    dialog_.OnRotateBase();
    EXPECT_NEAR(dialog_.settings().layout.cell(4).up.x(), -1.0, 1e-12);
    EXPECT_NEAR(view_.up.x(), -1.0, 1e-12);
    for (int i = 0; i < 3; ++i)
        dialog_.OnRotateBase();
    EXPECT_NEAR((dialog_.settings().layout.cell(4).up - before).len(), 0.0, 1e-12);
}

TEST_F(ExportViewsDialog, SettingsKeptWithTheModelWinOverTheProfile)
{
    open();
    dialog_.SetCellView(5, third_angle_mark);
    dialog_.spacing_edit()->setText("25");
    dialog_.hidden_lines_check()->setChecked(true);
    dialog_.SaveSettings(false);
    ASSERT_NE(find_attrib_export_views(model_.root), nullptr);
    services::SettingsProfile::current().set_string("Export View", "m_strViewSpacing", "70");
    services::SettingsProfile::current().set_int("Export View", "ViewSetting5", 255);

    CDialogExportViews again;
    again.SetView(&view_);
    again.OnInitDialog();
    EXPECT_EQ(again.GetCellView(5), third_angle_mark);
    EXPECT_EQ(again.spacing_edit()->text(), "25");
    EXPECT_TRUE(again.hidden_lines_check()->isChecked());
}

TEST_F(ExportViewsDialog, BadSpacingWritesNothing)
{
    open();
    dialog_.spacing_edit()->setText("-5");
    answer_ = (folder_ / "bad.dxf").string();
    EXPECT_EQ(dialog_.ExportViews(false), -1);
    EXPECT_FALSE(fs::exists(*answer_));
    EXPECT_EQ(messages_->message_box_count(), 1u);
}

TEST_F(ExportViewsDialog, SilentRunUsesTheModelsSettingsAndTheDocumentsName)
{
    view_.path = (folder_ / "plate.krv").string();
    open();
    dialog_.SetCellView(5, third_angle_mark);
    dialog_.SaveSettings(false);  // the model now keeps settings
    messages_->clear();

    CDialogExportViews silent;
    silent.SetView(&view_);
    EXPECT_EQ(silent.Run(true), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(folder_ / "plate_views.dxf"));
    EXPECT_EQ(silent.file_name(), (folder_ / "plate_views.dxf").string());
    EXPECT_EQ(silent.GetCellView(5), third_angle_mark);
    EXPECT_EQ(messages_->message_box_count(), 0u);
    // The silent run leaves the last file of the dialog alone.
    EXPECT_EQ(services::SettingsProfile::current().get_string("Open And SaveAs Settings", "LastExportViewsFile", "-"),
              "-");
}

// Top (base), front below it, right beside it (third angle) and an
// isometric view in the top right corner.
class BentPlateViews : public ExportViewsDialog, public ::testing::WithParamInterface<bool> {};

TEST_P(BentPlateViews, ReadBackByEzdxf)
{
    const bool hidden_lines = GetParam();
    open();
    ASSERT_TRUE(dialog_.SetCellView(7, third_angle_mark));
    ASSERT_TRUE(dialog_.SetCellView(5, third_angle_mark));
    ASSERT_TRUE(dialog_.SetCellView(2, 7));
    dialog_.hidden_lines_check()->setChecked(hidden_lines);
    const fs::path file = folder_ / (hidden_lines ? "hidden.dxf" : "visible.dxf");
    answer_ = file.string();
    dialog_.accept();
    ASSERT_EQ(dialog_.result(), QDialog::Accepted) << ::testing::PrintToString(message_texts());
    EXPECT_EQ(message_texts(), std::vector<std::string>{file.string() + "\nSuccessfully exported."});
    EXPECT_EQ(view_.regenerations, 1);

    std::string summary;
    const int status = views_summary(file.string(), summary);
    if (status == 3)
        GTEST_SKIP() << "python3 with ezdxf (Debian package python3-ezdxf, installed by scripts/setup) is missing";
    ASSERT_EQ(status, 0) << summary;
    EXPECT_EQ(value_of(summary, "version"), "AC1009");
    EXPECT_EQ(value_of(summary, "audit_errors"), "0") << summary;
    EXPECT_EQ(value_of(summary, "layers"), "0");
    // The holes seen from above: circles of their radii.
    EXPECT_NE(summary.find("circle=5.000"), std::string::npos) << summary;
    EXPECT_NE(summary.find("circle=8.000"), std::string::npos) << summary;
    EXPECT_EQ(value_of(summary, "count.CIRCLE.CONTINUOUS"), "2") << summary;
    if (hidden_lines)
        EXPECT_NE(value_of(summary, "count.linetype.HIDDEN"), "") << summary;
    else
        EXPECT_EQ(value_of(summary, "count.linetype.HIDDEN"), "") << summary;
}

INSTANTIATE_TEST_SUITE_P(HiddenLines, BentPlateViews, ::testing::Bool());

}  // namespace

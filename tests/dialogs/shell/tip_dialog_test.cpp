/*
 * Checks how tips are read from a text file and shown one after another across showings. TipsFile
 * skips lines that are no tips, wraps to the top after the last one and keeps its place in the
 * profile, so a new object goes on where the stored position points. CDialogTip puts that text in
 * a label and stores the start-up choice. Tests write tips.txt first, because the dialog already
 * has its text once constructed.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "dialogs/shell/dialog_tip.h"
#include "dialogs/shell/tips_file.h"
#include "modal_driver.h"

namespace {

using dialogs::CDialogTip;
using dialogs::TipsFile;

class TipTest : public ShellDialogTest {
protected:
    void write_tips(const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything reads it. Binary mode keeps "\r\n" as written.
        std::ofstream(folders_.program_folder() / "tips.txt", std::ios::binary) << text;
    }
    static std::vector<std::string> read_tips(int count)
    {
        TipsFile tips;
        EXPECT_TRUE(tips.Open());
        std::vector<std::string> read;
        for (int i = 0; i < count; ++i)
            read.push_back(tips.NextTip().value_or("<none>"));
        tips.StorePosition();
        return read;
    }
};

TEST_F(TipTest, SkipsCommentsAndIndentedLinesAndStartsAgainAfterTheLast)
{
    write_tips("; comment\nFirst tip\n\n  indented\n\tTabbed\nSecond tip\r\n");
    EXPECT_EQ(read_tips(3), (std::vector<std::string>{"First tip", "Second tip", "First tip"}));
}

TEST_F(TipTest, EachShowingContinuesWhereTheLastStopped)
{
    write_tips("One\nTwo\nThree\n");
    EXPECT_EQ(read_tips(2), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(read_tips(1), (std::vector<std::string>{"Three"}));
    EXPECT_EQ(read_tips(1), (std::vector<std::string>{"One"}));
}

TEST_F(TipTest, ANewerFileStartsAgainWithItsFirstTip)
{
    write_tips("One\nTwo\n");
    read_tips(1);
    // A time stamp that differs from the file's makes the stored place void, so the next read
    // gives "One" where it would otherwise give "Two".
    services::SettingsProfile::current().set_string("Tip", "TimeStamp", "Thu Jan  1 00:00:00 1970");
    EXPECT_EQ(read_tips(1), (std::vector<std::string>{"One"}));
}

// The search must give up after one pass, or wrapping at the end would loop forever in a file of
// comments and blanks.
TEST_F(TipTest, AFileWithoutTipsEndsAfterOnePass)
{
    write_tips("; only comments\n\n   \n");
    TipsFile tips;
    ASSERT_TRUE(tips.Open());
    EXPECT_FALSE(tips.NextTip().has_value());
    EXPECT_FALSE(tips.NextTip().has_value());
    write_tips("");
    ASSERT_TRUE(tips.Open());
    EXPECT_FALSE(tips.NextTip().has_value());
}

// The 5000 characters are cut to max_tip_length, and the remainder is dropped up to the line end,
// so the second tip is "Short" and not more x's.
TEST_F(TipTest, OverlongLinesAreCutAndTheirRestIsNoTip)
{
    const std::string long_line(5000, 'x');
    write_tips(long_line + "\nShort\n");
    const auto read = read_tips(2);
    EXPECT_EQ(read[0].size(), TipsFile::max_tip_length);
    EXPECT_EQ(read[1], "Short");
}

TEST_F(TipTest, DamagedStoredPlacesStartAtTheTop)
{
    write_tips("One\nTwo\n");
    // Stores a valid place first, so that FilePos is what is damaged: once negative, once far past
    // the end.
    read_tips(1);
    for (int damaged : {-5, 1 << 30}) {
        services::SettingsProfile::current().set_int("Tip", "FilePos", damaged);
        EXPECT_EQ(read_tips(1), (std::vector<std::string>{"One"})) << damaged;
    }
}

TEST_F(TipTest, DialogWithoutFileSaysSoAndOffersNoNextTip)
{
    CDialogTip dialog;
    EXPECT_EQ(dialog.TipText(), "Tips file does not exist in the prescribed directory");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("next")->isEnabled());
}

TEST_F(TipTest, DialogWithoutTipsStopsAndSaysSo)
{
    write_tips(";\n;\n");
    CDialogTip dialog;
    EXPECT_EQ(dialog.TipText(), "Trouble reading the tips file");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("next")->isEnabled());
}

// The tip runs to 1120 characters, so it must wrap to more than two lines without asking for more
// width than the dialog has.
TEST_F(TipTest, LongTipsWrapInsideTheDialog)
{
    std::string tip;
    for (int i = 0; i < 40; ++i)
        tip += "Several words of a long tip ";
    write_tips(tip + "\n");
    CDialogTip dialog;
    dialog.show();
    auto* label = dialog.findChild<QLabel*>("tip");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->wordWrap());
    const int line = label->fontMetrics().height();
    EXPECT_LE(label->sizeHint().width(), dialog.width());
    EXPECT_GT(label->heightForWidth(label->width()), 2 * line);
}

TEST_F(TipTest, NextTipAndClosingWithTheCheckClearedStoreTheChoices)
{
    write_tips("One\nTwo\n");
    {
        CDialogTip dialog;
        EXPECT_EQ(dialog.TipText(), "One");
        dialog.findChild<QPushButton*>("next")->click();
        EXPECT_EQ(dialog.TipText(), "Two");
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("startup")->isChecked());
        dialog.findChild<QCheckBox*>("startup")->setChecked(false);
        dialog.findChild<QPushButton*>("close")->click();
    }
    // The entry is inverted: 1 means the start-up box was cleared, and so ShowAtStartUp() is
    // false.
    EXPECT_EQ(services::SettingsProfile::current().get_int("Tip", "StartUp", 0), 1);
    EXPECT_FALSE(CDialogTip::ShowAtStartUp());
    CDialogTip again;
    // "Two" was the last tip shown, so the next dialog wraps to "One".
    EXPECT_EQ(again.TipText(), "One");
    EXPECT_FALSE(again.findChild<QCheckBox*>("startup")->isChecked());
}

}  // namespace

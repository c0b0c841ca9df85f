/*
 * Checks that the global accessors answer null except while a shell is installed, and that
 * process-wide settings return what was last set.
 */
#include "platform/services/application_globals.h"

#include <gtest/gtest.h>

// Stand-ins for the shell's classes: the accessors only pass pointers along.
class CPlakenorDoc {};
class CPlakenorView {};

namespace services {
namespace {

CPlakenorDoc test_document;

TEST(ApplicationGlobalsTest, AccessorsAnswerNoneUntilTheShellInstallsThem)
{
    EXPECT_EQ(get_app(), nullptr);
    EXPECT_EQ(get_active_document(), nullptr);
    EXPECT_EQ(get_active_view(), nullptr);
    EXPECT_EQ(get_active_tool_manager(), nullptr);

    struct Shell : ApplicationAccessors {
        // Only the document is overridden, so the view query below gets the base class's null even
        // while this shell is installed.
        CPlakenorDoc* active_document() override { return &test_document; }
    } shell;
    {
        // The inner block ends this guard before the last check, and the shell, declared outside
        // it, outlives the guard.
        ScopedNeighbour<ApplicationAccessors> installed(&shell);
        EXPECT_EQ(get_active_document(), &test_document);
        EXPECT_EQ(get_active_view(), nullptr);
    }
    EXPECT_EQ(get_active_document(), nullptr);
}

TEST(ApplicationGlobalsTest, ProcessWideValuesKeepWhatIsSet)
{
    EXPECT_EQ(get_partner_user_name(), "");
    set_partner_user_name("Operator 7");
    EXPECT_EQ(get_partner_user_name(), "Operator 7");
    // The value outlives the test, so a repeated run in one process needs the starting value back.
    set_partner_user_name("");

    EXPECT_EQ(get_print_mode(), 0);
    set_print_mode(5);
    EXPECT_EQ(get_print_mode(), 5);
    set_print_mode(0);

    EXPECT_FALSE(is_hidden_line_initialized());
    set_hidden_line_initialized(true);
    EXPECT_TRUE(is_hidden_line_initialized());
    set_hidden_line_initialized(false);
}

}  // namespace
}  // namespace services

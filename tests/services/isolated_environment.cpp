// Every test of this program runs against a temporary profile and temporary
// folders, so a test that forgets its own scope still never touches the
// user's settings or data.

#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class IsolatedEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        profile_ = std::make_unique<services::ScopedTestProfile>();
        folders_ = std::make_unique<services::ScopedTestFolders>();
    }
    void TearDown() override
    {
        folders_.reset();
        profile_.reset();
    }

private:
    std::unique_ptr<services::ScopedTestProfile> profile_;
    std::unique_ptr<services::ScopedTestFolders> folders_;
};

[[maybe_unused]] ::testing::Environment* const isolated_environment =
    ::testing::AddGlobalTestEnvironment(new IsolatedEnvironment);

}  // namespace

// The date a saved file carries in its header's second line.

#include "test_entities.h"
#include "test_support.h"

#include "platform/kernel/bb/api_block.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnvironment {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. A null
    // value unsets the variable. Only the name's pointer is kept, so it must outlive the object.
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
        // Makes the C library pick up a changed TZ at once.
        tzset();
    }
    ~ScopedEnvironment()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
        tzset();
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    // Empty means the variable was unset, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

std::string saved_header_date()
{
    auto* entity = new test_subtyped;
    ENTITY_LIST list;
    list.add(entity);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    entity->lose();
    // The date line lies between the first and second line breaks, both excluded.
    const auto first = text.find('\n');
    const auto second = text.find('\n', first + 1);
    return text.substr(first + 1, second - first - 1);
}

TEST(SatSaveDate, SourceDateEpochFixesTheDateAndAnythingElseMeansNow)
{
    // Fixes the zone, so the expected text does not depend on the machine.
    ScopedEnvironment utc("TZ", "UTC");
    {
        ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1767225600");
        const std::string header = saved_header_date();
        EXPECT_NE(header.find("Thu Jan  1 00:00:00 2026"), std::string::npos) << header;
        EXPECT_EQ(saved_header_date(), header);
    }
    // The cast gives the list one element type; a bare nullptr would not match the strings.
    for (const char* unusable : {"", "soon", "-5", "12x", static_cast<const char*>(nullptr)}) {
        ScopedEnvironment epoch("SOURCE_DATE_EPOCH", unusable);
        const std::string header = saved_header_date();
        EXPECT_EQ(header.find("Thu Jan  1 00:00:00 2026"), std::string::npos) << (unusable ? unusable : "unset");
        std::tm now{};
        const std::time_t t = std::time(nullptr);
        gmtime_r(&t, &now);
        // Only the year is compared, because the clock moves on between the save and this check.
        EXPECT_NE(header.find(std::to_string(now.tm_year + 1900)), std::string::npos) << header;
    }
}

}  // namespace

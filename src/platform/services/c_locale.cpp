#include "platform/services/c_locale.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace services {
namespace {

locale_t c_locale()
{
    // Created once and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Switches the calling thread to the C locale for its lifetime; other threads
// and the process locale are not affected.
class ThreadCLocale {
public:
    ThreadCLocale() : previous_(uselocale(c_locale())) {}
    ~ThreadCLocale() { uselocale(previous_); }
    ThreadCLocale(const ThreadCLocale&) = delete;
    ThreadCLocale& operator=(const ThreadCLocale&) = delete;

private:
    locale_t previous_;
};

}  // namespace

double c_atof(std::string_view text)
{
    const std::string terminated(text);
    return strtod_l(terminated.c_str(), nullptr, c_locale());
}

int c_atoi(std::string_view text)
{
    const std::string terminated(text);
    const long long value = strtoll_l(terminated.c_str(), nullptr, 10, c_locale());
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::string c_format(const char* format, ...)
{
    const ThreadCLocale c_numbers;
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    }
    va_end(arguments);
    return text;
}

}  // namespace services

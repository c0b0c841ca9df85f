#pragma once
// Runs a piece of a test as an ordinary user. Tests often run as root, whom
// no folder permission stops, so a "read-only folder" case would prove
// nothing: as root the work runs in a child process that gives up root first
// ("nobody"), and the text it answers comes back through a pipe. Keep the work
// short and free of threads; the child ends with _exit, running no destructors
// of the parent's objects.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace test_support {

inline std::string answer_as_ordinary_user(const std::function<std::string()>& work)
{
    if (::geteuid() != 0)
        return work();
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child process";
    if (child == 0) {
        constexpr uid_t ordinary_user = 65534;  // "nobody"
        ::close(channel[0]);
        const std::string said = ::setgid(ordinary_user) == 0 && ::setuid(ordinary_user) == 0 ? work() : "still root";
        (void)!::write(channel[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

}  // namespace test_support

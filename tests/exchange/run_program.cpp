/*
 * Runs a program as a child process and waits for it, with its standard output and error sent to
 * two temporary files that are read back once it has ended. Files are used because a child that
 * prints a lot would block on a full pipe while the parent sits in waitpid.
 */
#include "run_program.h"

#include "test_folder.h"

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace exchange_testing {

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> all;
    all.push_back(program);
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of all, which must therefore be complete by now and
    // stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // mkstemp replaces the X's in place, so these must be writable arrays, and afterwards they
    // hold the real names.
    char output_file[] = "/tmp/kvx_trans_stdout-XXXXXX";
    char error_file[] = "/tmp/kvx_trans_stderr-XXXXXX";
    const int output_fd = mkstemp(output_file);
    const int error_fd = mkstemp(error_file);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, output_fd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (error_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, error_fd, STDERR_FILENO);

    ProgramRun run;
    pid_t pid = 0;
    // posix_spawn returns an error number, 0 meaning started. On failure exit_code keeps its -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exit_code = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (output_fd >= 0) {
        close(output_fd);
        run.standard_output = read_text(output_file);
        std::remove(output_file);
    }
    if (error_fd >= 0) {
        close(error_fd);
        run.standard_error = read_text(error_file);
        std::remove(error_file);
    }
    return run;
}

ProgramRun run_kvx_trans(const std::vector<std::string>& args) { return run_program(KVX_TRANS_PROGRAM, args); }

}  // namespace exchange_testing

// A test's body run in a child process (POSIX), for what the test process itself must survive: a kill at a
// step of a write, a limit on file sizes, another user's rights.
#pragma once

#ifndef _WIN32

#include <sys/wait.h>
#include <unistd.h>

namespace quorvale::test {

// Runs `body` in a child process, which then exits with 0, and returns its wait status.
template <typename F>
int InChild(F body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace quorvale::test

#endif

#pragma once
// A display for tests that draw into a real GL window: the one there is, or an Xvfb server of
// the test's own, started when there is none and stopped again with Stop.

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace sftest {

class PrivateDisplay {
public:
    /// Nothing to do when DISPLAY is set; otherwise starts Xvfb and points DISPLAY at it.
    static void Start(const char* screen = "640x480x24") {
        if (const char* d = std::getenv("DISPLAY"); d && *d) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        s_pid = fork();
        if (s_pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                  (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n > 0) setenv("DISPLAY", (":" + std::string(buf, size_t(n) - (buf[n - 1] == '\n'))).c_str(), 1);
    }
    static void Stop() {
        if (s_pid <= 0) return;
        kill(s_pid, SIGTERM);
        waitpid(s_pid, nullptr, 0);
        unsetenv("DISPLAY");
        s_pid = 0;
    }

private:
    static inline pid_t s_pid = 0;
};

}  // namespace sftest

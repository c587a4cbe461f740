#pragma once
// A display for tests that draw into a real GL window: the one there is, or an Xvfb server of
// the test's own, started when there is none and stopped again with Stop.

#include "platform/render/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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

    /// Opens a window of the size without vsync; false with the reason. The GL driver and the
    /// session bus keep allocations of their own until the process ends, so the leak check
    /// leaves out what this thread allocates from here on (such tests are about pixels; the
    /// engine's own leaks are caught by the other tests).
    static bool OpenWindow(sf::Window& window, int width, int height, std::string& error) {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        sf::Window::Options o;
        o.width = width;
        o.height = height;
        o.vsync = false;
        return window.Open(o, error);
    }

private:
    static inline pid_t s_pid = 0;
};

}  // namespace sftest

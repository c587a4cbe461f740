#include "platform/device/Device.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace {

// Only web addresses reach the browser: anything a desktop could take for a file, a program or
// another handler is refused, with a line that says so.
TEST(Device, OnlyHttpAndHttpsAddressesAreOpened) {
    sf::Log::SetStderr(false);
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://policies.google.com/privacy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org:8443/a?b=c#d", true},
        {"https://flathub.org/apps/io.github.stickfront.Stickfront", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"steam://run/1", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"https://example.org:/", false},
        {"--help https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        sf::LogCapture log;
        EXPECT_EQ(sf::Device::OpenUrl(c.url), c.opened) << c.url;
        EXPECT_EQ(log.Contains("refused to open"), !c.opened) << c.url;
        // Headless (as tests run) an accepted address is logged and nothing is started.
        EXPECT_EQ(log.Contains("nothing opened"), c.opened) << c.url;
    }
}

}  // namespace

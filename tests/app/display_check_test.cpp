/*
 * Runs DisplayAvailable against small made-up environments, handed in as a lookup function, so the
 * result does not depend on the machine that runs the test.
 */
#include "app/core/display_check.h"

#include <gtest/gtest.h>

#include <map>

namespace tonvara {
namespace {

TEST(DisplayCheckTest, NeedsADisplayUnlessThePlatformNeedsNone) {
    struct Case {
        std::map<std::string, std::string> env;
        bool available;
    };
    const Case cases[] = {
        {{}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {{{"QT_QPA_PLATFORM", "xcb"}}, false},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":1"}}, true},
        {{{"DISPLAY", ""}}, false},
    };
    for (const Case& c : cases) {
        // A name absent from the map reads as an empty string, so the lookup answers the same for
        // an unset DISPLAY as for one set to nothing.
        const bool available = DisplayAvailable([&c](const char* name) {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        });
        EXPECT_EQ(available, c.available) << c.env.size();
    }
}

}  // namespace
}  // namespace tonvara

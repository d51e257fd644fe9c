// The window tests need an X server: without one they skip with a message, unless the run demands them
// (PANTERRA_REQUIRE_DISPLAY, set by the README's test command and CI), where a missing display fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    // Listing the tests (ctest's discovery) needs no display.
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    const char* display = std::getenv("DISPLAY");
    if (!listing && (!display || !display[0])) {
        if (std::getenv("PANTERRA_REQUIRE_DISPLAY")) {
            std::fprintf(stderr, "window tests: no X display (DISPLAY is not set); run them under xvfb-run\n");
            return 1;
        }
        std::fprintf(stderr,
                     "window tests skipped: no X display (run them under xvfb-run, as ./scripts/test.sh does)\n");
        return 77;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

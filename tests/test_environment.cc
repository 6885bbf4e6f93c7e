// Linked into every test program: the variables the tests read, for runs
// that start a test program directly instead of through ctest.
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("CARVETTE_BACKEND", "headless", 0);
        setenv("CARVETTE_SOURCE_DIR", CARVETTE_TEST_SOURCE_DIR, 0);
        setenv("CARVETTE_TEST_OUTPUT", CARVETTE_TEST_OUTPUT_DIR, 0);
    }
} gTestEnvironment;
}  // namespace

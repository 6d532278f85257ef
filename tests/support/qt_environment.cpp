#include "support/qt_application.h"

namespace {

// The platform, graphics, settings and dialog tests use widgets, fonts and the
// clipboard without asking for the application object: their program makes its
// one object before the first test (LazyQtApplication ends it after the last).
class QtApplicationFirst : public ::testing::Environment {
public:
    void SetUp() override { EnsureQtApplication(); }
};

[[maybe_unused]] ::testing::Environment* const QtApplicationFirstEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationFirst);

} // namespace

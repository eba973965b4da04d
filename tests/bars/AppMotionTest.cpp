#include "Pelorin/ui/AppMotion.h"

#include "Pelorin/ui/MacAppearance.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/ui/UiDoubles.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

TEST(AppMotion, FollowsWhatTheAppearanceAppliesAsItChanges) {
    MemoryPreferencesBackend backend;
    Preferences preferences(backend);
    FixedSystemMotion system;
    system.reduce = true;
    {
        const MacAppearance appearance(preferences, system);
        EXPECT_TRUE(applicationMotionReduced());
    }
    // Last, so the application is left animating as the other tests expect.
    system.reduce = false;
    MacAppearance appearance(preferences, system);
    EXPECT_FALSE(applicationMotionReduced());
    preferences.setValue(MacAppearance::reduceAnimationsKey, true);
    EXPECT_TRUE(applicationMotionReduced());
    preferences.setValue(MacAppearance::reduceAnimationsKey, false);
    EXPECT_FALSE(applicationMotionReduced());
}

} // namespace
} // namespace pelorin::test

#include "Pelorin/ui/widgets/AppMotion.h"

#include "Pelorin/ui/settings/Appearance.h"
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
        const Appearance appearance(preferences, system);
        EXPECT_TRUE(applicationMotionReduced());
    }
    // Last, so the application is left animating as the other tests expect.
    system.reduce = false;
    Appearance appearance(preferences, system);
    EXPECT_FALSE(applicationMotionReduced());
    preferences.setValue(Appearance::reduceAnimationsKey, true);
    EXPECT_TRUE(applicationMotionReduced());
    preferences.setValue(Appearance::reduceAnimationsKey, false);
    EXPECT_FALSE(applicationMotionReduced());
    // The desktop's own setting is followed while the application runs.
    system.change(true);
    EXPECT_TRUE(applicationMotionReduced());
    system.change(false);
    EXPECT_FALSE(applicationMotionReduced());
}

} // namespace
} // namespace pelorin::test

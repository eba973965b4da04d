// Preferences signal a key only when what is stored under it changes.

#include "Pelorin/model/settings/Preferences.h"
#include "tests/model_document/ModelDoubles.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

TEST(Preferences, SignalOnlyRealChanges) {
    MemoryPreferencesBackend backend;
    Preferences preferences(backend);
    std::vector<QString> changed;
    QObject::connect(&preferences, &Preferences::changed,
                     [&](const QString& key) { changed.push_back(key); });
    preferences.setValue("reduceAnimations", true);
    preferences.setValue("reduceAnimations", true);
    preferences.remove("walkthroughSeen");
    preferences.remove("reduceAnimations");
    preferences.remove("reduceAnimations");
    EXPECT_EQ(changed, (std::vector<QString>{"reduceAnimations", "reduceAnimations"}));
    EXPECT_FALSE(preferences.value("reduceAnimations"));
}

} // namespace
} // namespace pelorin::test

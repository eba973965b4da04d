#include "engine/repair/ContentMarker.h"

#include "core/base/LocalError.h"

#include <gtest/gtest.h>

namespace pelorin::engine {
namespace {

// A range is widened to the text objects and marked-content sequences it cuts through, and no
// further.
TEST(ContentMarker, WidensARangeToTheGroupsItCuts) {
    const struct {
        const char* name;
        std::string content;
        std::size_t first;
        std::size_t last;
        std::string marked;
    } cases[] = {
        {"inside one text object", "BT (a) Tj (b) Tj ET", 2, 2,
         "BT /Artifact BMC\n(a) Tj\nEMC\n /P <</MCID 0>> BDC\n(b) Tj\nEMC\n ET"},
        {"across two text objects", "BT (a) Tj ET BT (b) Tj ET", 1, 4,
         "/P <</MCID 0>> BDC\nBT (a) Tj ET BT (b) Tj ET\nEMC\n"},
        {"out of a sequence nested in a text object", "BT /X BMC (a) Tj EMC (b) Tj ET", 2, 4,
         "BT /P <</MCID 0>> BDC\n/X BMC (a) Tj EMC (b) Tj\nEMC\n ET"},
        {"into a sequence left open", "(a) Tj /X BMC (b) Tj", 0, 2,
         "/P <</MCID 0>> BDC\n(a) Tj /X BMC (b) Tj\nEMC\n"},
    };
    for (const auto& [name, content, first, last, marked] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ContentMarker::mark(content, {{first, last, "P", 0}}), marked);
    }
}

TEST(ContentMarker, RefusesRangesThatOverlapOnceWidened) {
    EXPECT_THROW(
        ContentMarker::mark("BT (a) Tj (b) Tj ET BT (c) Tj ET", {{1, 1, "P", 0}, {2, 4, "P", 1}}),
        LocalError);
}

} // namespace
} // namespace pelorin::engine

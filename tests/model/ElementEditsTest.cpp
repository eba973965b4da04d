// Order, label and bookmark edits: the small element edits of the draft's required lists.

#include "core/model/BookmarkEdit.h"
#include "core/model/LabelEdit.h"
#include "core/model/OrderEdit.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::BrokenDocument;

// The helper returns the decoded value, so the outer comparison also proves that each key lands in
// the right member and that the children keep their order.
TEST(ElementEdits, RoundTripKeepingEmptyListsAndTexts) {
    EXPECT_EQ(test::expectRoundTrip<OrderEdit>(R"({"id":"n1","children":["b","a"]})"),
              (OrderEdit{"n1", {"b", "a"}}));
    EXPECT_EQ(test::expectRoundTrip<OrderEdit>(R"({"id":"n1","children":[]})"),
              (OrderEdit{"n1", {}}));
    EXPECT_EQ(test::expectRoundTrip<LabelEdit>(R"({"id":"f1","label":""})"), (LabelEdit{"f1", ""}));
    EXPECT_EQ(test::expectRoundTrip<BookmarkEdit>(R"({"title":"Intro","page":3})"),
              (BookmarkEdit{"Intro", 3}));
}

TEST(ElementEdits, BrokenDocumentsFailAtTheirPath) {
    // The third text is the path the failure must name; for a list it includes the position, as in
    // children[0] for the first child.
    const BrokenDocument orders[] = {
        {"order without children", R"({"id":"n"})", "children"},
        {"order child not text", R"({"id":"n","children":[1]})", "children[0]"},
        {"order without id", R"({"children":[]})", "id"},
    };
    for (const auto& broken : orders)
        test::expectFailsAtPath<OrderEdit>(broken);
    // A null label is refused like a missing one, although an empty text is accepted.
    const BrokenDocument labels[] = {
        {"label missing", R"({"id":"f"})", "label"},
        {"label null", R"({"id":"f","label":null})", "label"},
    };
    for (const auto& broken : labels)
        test::expectFailsAtPath<LabelEdit>(broken);
    const BrokenDocument bookmarks[] = {
        {"page as text", R"({"title":"A","page":"3"})", "page"},
        {"fractional page", R"({"title":"A","page":2.5})", "page"},
        {"no title", R"({"page":2})", "title"},
    };
    for (const auto& broken : bookmarks)
        test::expectFailsAtPath<BookmarkEdit>(broken);
}

TEST(ElementEdits, BookmarkIdentityIsPageColonTitle) {
    EXPECT_EQ((BookmarkEdit{"Intro", 3}).id(), "3:Intro");
    EXPECT_EQ((BookmarkEdit{"Intro", 3}).id(), (BookmarkEdit{"Intro", 3}).id());
    // The title is not escaped, so it may hold colons itself; only the first colon separates the
    // page from the title.
    EXPECT_EQ((BookmarkEdit{"a:b", -12}).id(), "-12:a:b");
}

TEST(ElementEdits, EqualityComparesLabelsCanonicallyAndIdsExactly) {
    // Both spellings show an accented e: one is a single code point, the other a plain e followed
    // by a combining accent. A bytewise comparison would call them different.
    EXPECT_EQ((LabelEdit{"f", "Caf\xC3\xA9"}), (LabelEdit{"f", "Cafe\xCC\x81"}));
    EXPECT_NE((LabelEdit{"f", "cafe"}), (LabelEdit{"f", "Cafe"}));
    EXPECT_NE((LabelEdit{"f", "x"}), (LabelEdit{"F", "x"}));
    EXPECT_EQ((BookmarkEdit{"\xC3\x85", 1}), (BookmarkEdit{"A\xCC\x8A", 1}));
    EXPECT_NE((BookmarkEdit{"A", 1}), (BookmarkEdit{"A", 2}));
    // The order of the children is the content of this edit, so the same ids in another order make
    // it unequal.
    EXPECT_NE((OrderEdit{"n", {"a", "b"}}), (OrderEdit{"n", {"b", "a"}}));
}

} // namespace
} // namespace pelorin

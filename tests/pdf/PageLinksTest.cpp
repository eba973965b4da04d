/*
 * Tests which link annotations PageLinks reports, what it reads from each, and in which order they
 * come. The first test puts many annotations on one page, one for each kind of target, and
 * compares the resulting links field by field. The second builds a contents page with shuffled
 * links and compares just their names, once ordered by position and once by the tag tree. Both
 * write the PDF to bytes and read it back through PDFDocument.
 */
#include "core/pdf/PageLinks.h"

#include "core/pdf/PDFDocument.h"
#include "core/pdf/TagOrder.h"

#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::ref;

TEST(PageLinks, readsEachShownLinkWithItsAddressOrPage) {
    test::FixtureDocument pdf;
    auto first = pdf.addPage();
    auto second = pdf.addPage();
    auto stray = pdf.add("<< /Type /Page >>"); // in no page tree
    // The two tables cover the two ways a PDF names a destination: a name object looked up in the
    // catalog's /Dests, and a string looked up in the /Names tree. Back leads to page 0 and
    // chapter to page 1.
    pdf.catalog().replaceKey("/Dests", pdf.parse("<< /Back << /D [" + ref(first) + " /Fit] >> >>"));
    pdf.catalog().replaceKey(
        "/Names", pdf.parse("<< /Dests << /Names [(chapter) [" + ref(second) + " /Fit]] >> >>"));
    struct Case {
        const char* name;
        std::string annotation;
        // Empty when the annotation must not be listed at all. That differs from a link whose
        // target cannot be used: such a link is listed, with neither address nor page.
        std::optional<PageLink> read;
    };
    const std::string link = "/Type /Annot /Subtype /Link /Rect [10 20 110 40] ";
    const PageRect rect{10, 20, 110, 40};
    // Flag 2 is Hidden and flag 32 is NoView, so neither link is shown. A launch action is listed
    // without its file name. A rectangle written from the far corner comes back with its smaller
    // coordinates first.
    const std::vector<Case> cases = {
        {"a web address", link + "/A << /S /URI /URI (https://example.org/a) >> /Contents (Site)",
         PageLink{rect, "Site", "https://example.org/a", std::nullopt}},
        {"a page object", link + "/Dest [" + ref(second) + " /XYZ 0 0 0]",
         PageLink{rect, "", "", 1}},
        {"a go-to action to a named destination in the name tree",
         link + "/A << /S /GoTo /D (chapter) >>", PageLink{rect, "", "", 1}},
        {"a name in the catalog's destinations", link + "/Dest /Back", PageLink{rect, "", "", 0}},
        {"a page index", link + "/Dest [1 /Fit]", PageLink{rect, "", "", 1}},
        {"a page index beyond the document", link + "/Dest [9 /Fit]", PageLink{rect, "", "", {}}},
        {"a page of no page tree", link + "/Dest [" + ref(stray) + " /Fit]",
         PageLink{rect, "", "", {}}},
        {"an unknown name", link + "/Dest (nowhere)", PageLink{rect, "", "", {}}},
        {"a launch action", link + "/A << /S /Launch /F (run.sh) >>", PageLink{rect, "", "", {}}},
        {"corners in either order", "/Type /Annot /Subtype /Link /Rect [110 40 10 20]",
         PageLink{rect, "", "", {}}},
        {"a hidden link", link + "/F 2 /Dest [1 /Fit]", std::nullopt},
        {"a link not to be viewed", link + "/F 32 /Dest [1 /Fit]", std::nullopt},
        {"a widget", "/Type /Annot /Subtype /Widget /Rect [0 0 1 1]", std::nullopt},
    };
    auto annotations = QPDFObjectHandle::newArray();
    std::vector<PageLink> expected;
    // Only cases with a link to read add an expected entry, so the lists below run in the order of
    // the cases but skip the last three.
    for (const Case& row : cases) {
        annotations.appendItem(pdf.add("<< " + row.annotation + " >>"));
        if (row.read)
            expected.push_back(*row.read);
    }
    first.replaceKey("/Annots", annotations);
    PDFDocument document(SharedBytes(pdf.bytes()));
    // An empty TagOrder leaves the order to the positions. All the links have the same rectangle,
    // so the test also needs equal positions to keep their order in /Annots.
    const auto links = PageLinks::of(document, 0, TagOrder());
    ASSERT_EQ(links.size(), expected.size());
    for (std::size_t index = 0; index < links.size(); ++index) {
        // The number shown on failure is the place in the expected list.
        SCOPED_TRACE(index);
        EXPECT_EQ(links[index], expected[index]);
    }
    // The second page has no annotations, which gives an empty list and no error. Page 2 is past
    // the end, since pages count from 0.
    EXPECT_TRUE(PageLinks::of(document, 1, TagOrder()).empty());
    EXPECT_THROW(PageLinks::of(document, 2, TagOrder()), std::out_of_range);
}

// A contents page whose writer kept its links out of order in /Annots: "Contents" at the top, two
// entries on one line (the second a little lower), one further down and the copyright note at the
// foot. Tagged, the tree names four of the links through object references, in its own order.
std::vector<std::string> namesInOrder(bool tagged) {
    test::FixtureDocument pdf;
    auto page = pdf.addPage();
    // All the links have the same target, so the name in /Contents is what tells them apart.
    const auto link = [&](const std::string& name, const std::string& rect) {
        return pdf.add("<< /Type /Annot /Subtype /Link /Rect [" + rect + "] /Contents (" + name +
                       ") /Dest [0 /Fit] >>");
    };
    auto copyright = link("2 Copyright", "72 40 300 52");
    // Its top is at 613, one point above that of "7.3 Links" at 612. Sorting by height alone would
    // put it first; since the two overlap, they count as one line and go from left to right.
    auto section = link("7.3.1 Details", "300 601 400 613");
    auto contents = link("Contents", "72 760 200 780");
    auto chapter = link("7.3 Links", "72 600 200 612");
    auto introduction = link("1 Introduction", "72 700 200 712");
    page.replaceKey("/Annots",
                    pdf.parse("[" + ref(copyright) + " " + ref(section) + " " + ref(contents) +
                              " " + ref(chapter) + " " + ref(introduction) + "]"));
    if (tagged) {
        // The root is added before its children because each element names it as parent in /P. Its
        // /K is filled in once the elements exist.
        auto root = pdf.add("<< /Type /StructTreeRoot >>");
        const auto element = [&](QPDFObjectHandle annotation) {
            return ref(pdf.add("<< /Type /StructElem /S /Link /P " + ref(root) + " /Pg " +
                               ref(page) + " /K << /Type /OBJR /Obj " + ref(annotation) +
                               " >> >>"));
        };
        // "Contents" is left out on purpose, to see where a link goes that the tree does not name.
        // Though highest on the page, it must then come last.
        root.replaceKey("/K", pdf.parse("[" + element(introduction) + " " + element(chapter) + " " +
                                        element(section) + " " + element(copyright) + "]"));
        pdf.catalog().replaceKey("/StructTreeRoot", root);
    }
    PDFDocument document(SharedBytes(pdf.bytes()));
    std::vector<std::string> names;
    for (const PageLink& read : PageLinks::of(document, 0, TagOrder::read(document)))
        names.push_back(read.contents);
    return names;
}

TEST(PageLinks, comeInTheTagTreesOrderElseTopToBottomAndLeftToRight) {
    EXPECT_EQ(namesInOrder(false),
              (std::vector<std::string>{"Contents", "1 Introduction", "7.3 Links", "7.3.1 Details",
                                        "2 Copyright"}));
    // The tree's order, then the link it does not name.
    EXPECT_EQ(namesInOrder(true),
              (std::vector<std::string>{"1 Introduction", "7.3 Links", "7.3.1 Details",
                                        "2 Copyright", "Contents"}));
}

} // namespace
} // namespace pelorin

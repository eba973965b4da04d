// A whole new structure plan for a PDF that already has tags: the new tree takes over the old
// tags' marked content and annotations.
#include "core/base/LocalError.h"
#include "core/json/JsonText.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "engine/inspect/InspectOperation.h"
#include "engine/repair/RepairOperation.h"
#include "tests/engine/RepairDrafts.h"
#include "tests/engine/TagTreeLinks.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace pelorin {
namespace {

using engine::InspectOperation;
using engine::RepairOperation;
using test::FixtureDocument;
using test::ref;

// One page, tagged: Document holding H1 "Garden report"; a P "Apples grew … well." whose Span
// "very" is marked inside the paragraph's own marked content; a P "Pears did not."; a Link
// holding its text and its annotation. The page number is an artifact.
Bytes restructurable() {
    FixtureDocument document;
    auto page = document.addPage(
        {"/H1 <</MCID 0>> BDC BT /F1 18 Tf 72 780 Td (Garden report) Tj ET EMC\n"
         "/P <</MCID 1>> BDC BT /F1 12 Tf 72 750 Td (Apples grew) Tj\n"
         "/Span <</MCID 2>> BDC (very) Tj EMC ( well.) Tj ET EMC\n"
         "/P <</MCID 3>> BDC BT /F1 12 Tf 72 730 Td (Pears did not.) Tj ET EMC\n"
         "/Link <</MCID 4>> BDC BT /F1 12 Tf 72 700 Td (Visit the garden club) Tj ET EMC\n"
         "/Artifact BMC BT /F1 9 Tf 72 40 Td (1) Tj ET EMC\n"},
        document.resources(), "<< /StructParents 0 /Tabs /S >>");
    auto link = document.add("<< /Type /Annot /Subtype /Link /Rect [70 696 250 714] /Border [0 0 "
                             "0] /Contents (Garden club) /StructParent 1 /P " +
                             ref(page) + " /A << /S /URI /URI (https://example.org/) >> >>");
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({link}));
    auto root = document.add("<< /Type /StructTreeRoot >>");
    auto element = [&](QPDFObjectHandle parent, const std::string& role) {
        return document.add("<< /Type /StructElem /S /" + role + " /P " + ref(parent) + " /Pg " +
                            ref(page) + " >>");
    };
    auto top = element(root, "Document");
    auto heading = element(top, "H1");
    auto first = element(top, "P");
    auto span = element(first, "Span");
    auto second = element(top, "P");
    auto linked = element(top, "Link");
    heading.replaceKey("/K", QPDFObjectHandle::newInteger(0));
    first.replaceKey("/K", document.parse("[1 " + ref(span) + "]"));
    span.replaceKey("/K", QPDFObjectHandle::newInteger(2));
    second.replaceKey("/K", QPDFObjectHandle::newInteger(3));
    linked.replaceKey("/K", document.parse("[4 << /Type /OBJR /Obj " + ref(link) + " >>]"));
    top.replaceKey("/K", document.parse("[" + ref(heading) + " " + ref(first) + " " + ref(second) +
                                        " " + ref(linked) + "]"));
    root.replaceKey("/K", top);
    root.replaceKey("/ParentTree",
                    document.parse("<< /Nums [0 [" + ref(heading) + " " + ref(first) + " " +
                                   ref(span) + " " + ref(second) + " " + ref(linked) + "] 1 " +
                                   ref(linked) + "] >>"));
    root.replaceKey("/ParentTreeNextKey", QPDFObjectHandle::newInteger(2));
    document.catalog().replaceKey("/StructTreeRoot", root);
    document.catalog().replaceKey("/MarkInfo", document.parse("<< /Marked true >>"));
    document.catalog().replaceKey("/Lang", QPDFObjectHandle::newString("en"));
    return document.bytes();
}

std::string idOf(const PDFInspection& inspection, const std::string& role, std::size_t skip = 0) {
    for (const auto& node : inspection.nodes) {
        if (node.role == role && skip-- == 0) {
            return node.id;
        }
    }
    throw std::runtime_error("no node with role " + role);
}

std::vector<std::string> markTexts(const PDFInspection& inspection, const std::string& id) {
    std::vector<std::string> texts;
    for (const auto& mark : inspection.nodeMarks->at(id)) {
        if (mark.kind == "text") {
            texts.push_back(mark.text);
        }
    }
    return texts;
}

// The restructuring a person makes: the link moves into a new section read first, the heading
// becomes H2 and the two paragraphs become one, which keeps the span between their texts.
std::vector<StructureItem> newPlan(const PDFInspection& inspection) {
    const auto top = idOf(inspection, "Document");
    auto merged = StructureItem::make(idOf(inspection, "P"), "P", top, {});
    merged.merges = std::vector<std::string>{idOf(inspection, "P", 1)};
    auto link = StructureItem::make(idOf(inspection, "Link"), "Link", "NEW-SECTION", {});
    link.alt = "Garden club website";
    return {StructureItem::make(top, "Document", std::nullopt, {}),
            StructureItem::make("NEW-SECTION", "Sect", top, {}),
            link,
            StructureItem::make(idOf(inspection, "H1"), "H2", top, {}),
            merged,
            StructureItem::make(idOf(inspection, "Span"), "Span", merged.id, {})};
}

class TaggedPlan : public ::testing::Test {
protected:
    const test::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.path();
};

TEST_F(TaggedPlan, ReplacesTheTreeAndKeepsEveryMarkHeldOnce) {
    const auto source = restructurable();
    const auto before = InspectOperation::inspect(SharedBytes(source));
    PDFEdits edits;
    edits.structure = newPlan(before);
    const auto after = test::repairIn(folder, source, edits);

    EXPECT_EQ(test::rolesOf(after),
              (std::vector<std::string>{"Document", "Sect", "Link", "H2", "P", "Span"}));
    const auto paragraph = idOf(after, "P");
    EXPECT_EQ(markTexts(after, paragraph),
              (std::vector<std::string>{"Apples grew well.", "Pears did not."}));
    EXPECT_EQ(markTexts(after, idOf(after, "Span")), std::vector<std::string>{"very"});
    EXPECT_EQ(markTexts(after, idOf(after, "Link")),
              std::vector<std::string>{"Visit the garden club"});
    EXPECT_EQ(after.nodes.at(2).alt, "Garden club website");
    ASSERT_TRUE(after.unmarked);
    EXPECT_TRUE(after.unmarked->empty());

    const auto written = test::TagTreeLinks::open(folder / "candidate.pdf");
    const test::TagTreeLinks links(*written);
    EXPECT_EQ(links.problems, std::vector<std::string>{});
    EXPECT_EQ(links.marks, 5U);
    EXPECT_EQ(links.annotations, 1U);
    // The paragraph reads its first text, the span inside it, then the text merged into it.
    auto kids = written->getObject(QPDFObjGen(std::stoi(paragraph), 0)).getKey("/K");
    ASSERT_EQ(kids.getArrayNItems(), 3);
    EXPECT_TRUE(kids.getArrayItem(1).getKey("/S").isNameAndEquals("/Span"));
}

struct TaggedRefusal {
    const char* name;
    std::function<void(std::vector<StructureItem>&)> change;
    std::string sentence;
};

const TaggedRefusal taggedRefusals[] = {
    {"LeavesOutATag", [](auto& plan) { plan.pop_back(); },
     "Keep existing elements so their content associations remain intact."},
    {"MergesATagTwice", [](auto& plan) { plan[3].merges = plan[4].merges; },
     "Each existing tag can be combined once, into another existing tag."},
    {"PlacesAnElementInsideItself", [](auto& plan) { plan[0].parent = plan[1].id; },
     "A parent is missing, cyclic, too deeply nested or an artifact."},
    {"AssignsContentItems", [](auto& plan) { plan[1].content = {"text 4.0:1"}; },
     "The new tag structure assigns page content that this PDF does not have."},
};

class EachTaggedRefusal : public TaggedPlan, public ::testing::WithParamInterface<TaggedRefusal> {};

TEST_P(EachTaggedRefusal, LeavesTheDocumentIntact) {
    const auto source = restructurable();
    PDFEdits edits;
    edits.structure = newPlan(InspectOperation::inspect(SharedBytes(source)));
    GetParam().change(*edits.structure);
    test::PdfFixture::write(source, folder / "source.pdf");
    try {
        RepairOperation::run(test::repairRequest(source, edits), folder);
        ADD_FAILURE() << "the repair was not refused";
    } catch (const LocalError& error) {
        EXPECT_EQ(error.sentence(), GetParam().sentence + " Your document is intact.");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "candidate.pdf"));
}

INSTANTIATE_TEST_SUITE_P(TaggedPlan, EachTaggedRefusal, ::testing::ValuesIn(taggedRefusals),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace pelorin

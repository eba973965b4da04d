#include "tests/engine/ObjectReading.h"

#include "engine/inspect/StructureReader.h"
#include "tests/engine/CaseName.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace pelorin::engine {
namespace {

using test::FixtureDocument;
using test::ref;

StructureReader::Result readStructure(const Bytes& bytes) {
    return test::readObjects(bytes, StructureReader::read);
}

std::vector<std::string> roles(const StructureReader::Result& result) {
    std::vector<std::string> found;
    for (const auto& node : result.nodes) {
        found.push_back(node.role);
    }
    return found;
}

const PDFNode& withRole(const StructureReader::Result& result, const std::string& role) {
    for (const auto& node : result.nodes) {
        if (node.role == role) {
            return node;
        }
    }
    throw std::runtime_error("no node with role " + role);
}

// Every parent names its children and every child its parent; each id is listed once.
void expectTree(const std::vector<PDFNode>& nodes) {
    std::map<std::string, const PDFNode*> byId;
    for (const auto& node : nodes) {
        EXPECT_TRUE(byId.emplace(node.id, &node).second) << "repeated id " << node.id;
    }
    for (const auto& node : nodes) {
        for (const auto& child : node.children) {
            ASSERT_TRUE(byId.contains(child)) << child;
            EXPECT_EQ(byId[child]->parent, node.id);
            EXPECT_EQ(byId[child]->depth, node.depth + 1);
        }
        if (node.parent) {
            const auto& siblings = byId.at(*node.parent)->children;
            EXPECT_EQ(std::ranges::count(siblings, node.id), 1);
        }
    }
}

TEST(StructureReader, ReadsTheTaggedReportInDocumentOrder) {
    const auto result = readStructure(test::PdfFixture::tagged());
    ASSERT_TRUE(result.present);
    EXPECT_EQ(roles(result), (std::vector<std::string>{
                                 "Document", "H1", "P",   "H2",    "P",  "Figure", "Callout",
                                 "Table",    "TR", "TH",  "TH",    "TR", "TD",     "TD",
                                 "L",        "LI", "Lbl", "LBody", "LI", "Lbl",    "LBody"}));
    expectTree(result.nodes);
    for (const auto& node : result.nodes) {
        EXPECT_EQ(node.objectRef, node.id);
        EXPECT_TRUE(node.id.ends_with(" 0")) << node.id;
    }
    const auto& document = result.nodes.front();
    EXPECT_EQ(document.depth, 0);
    EXPECT_FALSE(document.parent);
    EXPECT_EQ(document.page, 1);
    EXPECT_TRUE(document.canReorder);
    EXPECT_FALSE(document.canChangeRole);

    const auto& callout = withRole(result, "Callout");
    EXPECT_EQ(callout.effectiveRole, "P");
    EXPECT_TRUE(callout.canChangeRole);
    const auto& figure = withRole(result, "Figure");
    EXPECT_EQ(figure.alt, test::PdfFixture::figureAlt);
    EXPECT_TRUE(figure.canChangeAlt);
    EXPECT_FALSE(figure.canChangeRole);
    const auto& header = withRole(result, "TH");
    EXPECT_EQ(header.scope, "Column");
    EXPECT_EQ(header.rowSpan, 1);
    EXPECT_EQ(header.colSpan, 1);
    EXPECT_EQ(header.page, 2);
    EXPECT_EQ(withRole(result, "Table").page, 2);
    EXPECT_EQ(withRole(result, "TD").scope, "");
    EXPECT_EQ(withRole(result, "P").rowSpan, 0);

    ASSERT_EQ(result.roleMap.size(), 1u);
    EXPECT_EQ(result.roleMap[0], (PDFRoleMapping{"Callout", "P", 1, false}));
    EXPECT_EQ(result.repeated, 0u);
    EXPECT_FALSE(result.truncated);
}

TEST(StructureReader, NamesTheOwnerOfEveryMarkedContentSequence) {
    const auto result = readStructure(test::PdfFixture::tagged());
    EXPECT_EQ(result.owners.size(), 14u); // 6 MCIDs on page 1, 8 on page 2
    std::map<std::string, std::string> roleOf;
    for (const auto& node : result.nodes) {
        roleOf[node.id] = node.role;
    }
    std::vector<std::string> page1;
    int firstPage = 0;
    for (const auto& [key, owner] : result.owners) {
        EXPECT_EQ(key.pageObject, key.streamObject);
        firstPage = firstPage == 0 ? key.pageObject : firstPage;
        if (key.pageObject == firstPage) {
            page1.push_back(roleOf[owner]);
        }
    }
    EXPECT_EQ(page1, (std::vector<std::string>{"H1", "P", "H2", "P", "Figure", "Callout"}));
}

TEST(StructureReader, AnUntaggedDocumentHasNoTree) {
    const auto result = readStructure(test::PdfFixture::untaggedText());
    EXPECT_FALSE(result.present);
    EXPECT_TRUE(result.nodes.empty());
    EXPECT_TRUE(result.roleMap.empty());
}

TEST(StructureReader, ListsTheAnnotationsThatTagsHold) {
    const auto result = readStructure(test::PdfFixture::forms());
    EXPECT_EQ(result.annotations.size(), 5u);
    for (const auto& held : result.annotations) {
        EXPECT_EQ(withRole(result, held.node.empty() ? "" : "Form").page, 1);
        EXPECT_EQ(held.page, 1);
    }
}

// A hand-built tag tree on a one-page document: `build` fills in the structure tree root.
struct HostileTree {
    const char* name;
    std::function<void(FixtureDocument&, QPDFObjectHandle root, QPDFObjectHandle page)> build;
    std::function<void(const StructureReader::Result&)> expect;
};

QPDFObjectHandle element(FixtureDocument& document, const std::string& role,
                         const std::string& more = "") {
    return document.add("<< /Type /StructElem /S /" + role + " " + more + " >>");
}

void setKids(QPDFObjectHandle holder, std::vector<QPDFObjectHandle> kids) {
    holder.replaceKey("/K", QPDFObjectHandle::newArray(kids));
}

const HostileTree hostileTrees[] = {
    {"an element inside itself is reported once",
     [](FixtureDocument& document, QPDFObjectHandle root, QPDFObjectHandle) {
         auto outer = element(document, "Sect");
         auto inner = element(document, "P");
         setKids(root, {outer});
         setKids(outer, {inner});
         setKids(inner, {outer});
     },
     [](const StructureReader::Result& result) {
         EXPECT_EQ(roles(result), (std::vector<std::string>{"Sect", "P"}));
         EXPECT_TRUE(result.nodes[1].children.empty());
         EXPECT_EQ(result.repeated, 1u);
     }},
    {"an element listed by two parents stays with the first",
     [](FixtureDocument& document, QPDFObjectHandle root, QPDFObjectHandle) {
         auto first = element(document, "Sect");
         auto second = element(document, "Div");
         auto shared = element(document, "P");
         setKids(root, {first, second});
         setKids(first, {shared});
         setKids(second, {shared});
     },
     [](const StructureReader::Result& result) {
         EXPECT_EQ(roles(result), (std::vector<std::string>{"Sect", "P", "Div"}));
         EXPECT_EQ(result.nodes[1].parent, result.nodes[0].id);
         EXPECT_TRUE(result.nodes[2].children.empty());
         EXPECT_EQ(result.repeated, 1u);
     }},
    {"direct elements are named by their place in /K",
     [](FixtureDocument& document, QPDFObjectHandle root, QPDFObjectHandle page) {
         auto holder = element(document, "Sect");
         setKids(root, {holder});
         holder.replaceKey(
             "/K", document.parse("[ 7 << /S /Div /K << /S /P /Pg " + ref(page) + " /K 0 >> >> ]"));
     },
     [](const StructureReader::Result& result) {
         ASSERT_EQ(roles(result), (std::vector<std::string>{"Sect", "Div", "P"}));
         const auto& sect = result.nodes[0].id;
         EXPECT_EQ(result.nodes[1].id, sect + "/1");
         EXPECT_EQ(result.nodes[2].id, sect + "/1/0");
         EXPECT_FALSE(result.nodes[1].objectRef);
         EXPECT_EQ(result.nodes[2].page, 1);
         EXPECT_EQ(result.nodes[1].page, 1); // from its child
         ASSERT_EQ(result.owners.size(), 1u);
         EXPECT_EQ(result.owners.begin()->second, sect + "/1/0");
     }},
    {"a direct tree root names its kids after the catalog",
     [](FixtureDocument& document, QPDFObjectHandle, QPDFObjectHandle) {
         document.catalog().replaceKey("/StructTreeRoot",
                                       document.parse("<< /K << /S /Document >> >>"));
     },
     [](const StructureReader::Result& result) {
         ASSERT_EQ(result.nodes.size(), 1u);
         EXPECT_TRUE(result.nodes[0].id.ends_with(" 0/0")) << result.nodes[0].id;
     }},
    {"a tree deeper than the limit is cut",
     [](FixtureDocument& document, QPDFObjectHandle root, QPDFObjectHandle) {
         auto holder = root;
         for (int level = 0; level < StructureReader::maximumDepth + 50; ++level) {
             auto next = element(document, "Div");
             setKids(holder, {next});
             holder = next;
         }
     },
     [](const StructureReader::Result& result) {
         EXPECT_EQ(result.nodes.size(), std::size_t{StructureReader::maximumDepth});
         EXPECT_EQ(result.nodes.back().depth, StructureReader::maximumDepth - 1);
         EXPECT_TRUE(result.truncated);
     }},
    {"kids that are no elements are passed over",
     [](FixtureDocument& document, QPDFObjectHandle root, QPDFObjectHandle) {
         auto paragraph = element(document, "P");
         root.replaceKey("/K", document.parse("[ null (text) 3.5 << /Type /Foo >> << /K 1 >> " +
                                              ref(paragraph) + " ]"));
         paragraph.replaceKey("/K", document.parse("[ << /Type /MCR >> /Name [ 1 ] ]"));
     },
     [](const StructureReader::Result& result) {
         EXPECT_EQ(roles(result), (std::vector<std::string>{"P"}));
         EXPECT_TRUE(result.owners.empty());
     }},
    {"role map chains, cycles and overrides",
     [](FixtureDocument& document, QPDFObjectHandle root, QPDFObjectHandle) {
         root.replaceKey("/RoleMap",
                         document.parse("<< /Note2 /Aside /Aside /P /Loop1 /Loop2 /Loop2 /Loop1"
                                        " /P /H1 /Dead /Unknown >>"));
         setKids(root, {element(document, "Note2"), element(document, "Loop1"),
                        element(document, "P"), element(document, "Dead"),
                        element(document, "Unmapped"), element(document, "Unmapped")});
     },
     [](const StructureReader::Result& result) {
         std::vector<std::string> effective;
         for (const auto& node : result.nodes) {
             effective.push_back(node.effectiveRole);
         }
         EXPECT_EQ(effective, (std::vector<std::string>{"P", "Loop1", "P", "Unknown", "Unmapped",
                                                        "Unmapped"}));
         EXPECT_EQ(result.roleMap, (std::vector<PDFRoleMapping>{{"Aside", "P", 0, false},
                                                                {"Dead", "Unknown", 1, false},
                                                                {"Loop1", "Loop2", 1, false},
                                                                {"Loop2", "Loop1", 0, false},
                                                                {"Note2", "P", 1, false},
                                                                {"P", "H1", 1, true},
                                                                {"Unmapped", "", 2, false}}));
     }},
    {"header references by /ID, with one that names no cell",
     [](FixtureDocument& document, QPDFObjectHandle root, QPDFObjectHandle) {
         auto table = element(document, "Table");
         auto row = element(document, "TR");
         auto header = element(document, "TH", "/ID (h1)");
         auto cell = element(document, "TD",
                             "/A [ << /O /Layout >> 0 << /O /Table /Headers [ (h1) (gone) (h1) ]"
                             " /RowSpan 2 /ColSpan 0 >> ]");
         setKids(root, {table});
         setKids(table, {row});
         setKids(row, {header, cell});
     },
     [](const StructureReader::Result& result) {
         const auto& header = withRole(result, "TH");
         const auto& cell = withRole(result, "TD");
         EXPECT_EQ(cell.headers, (std::vector<std::string>{header.id}));
         EXPECT_EQ(cell.rowSpan, 2);
         EXPECT_EQ(cell.colSpan, 1);
         EXPECT_EQ(result.unresolvedHeaders, 1u);
     }},
    {"table attributes from the class map, and a summary",
     [](FixtureDocument& document, QPDFObjectHandle root, QPDFObjectHandle) {
         root.replaceKey("/ClassMap", document.parse("<< /RowHead << /O /Table /Scope /Row >> >>"));
         auto table = element(document, "Table", "/A << /O /Table /Summary (Crates per fruit) >>");
         setKids(root, {table});
         setKids(table,
                 {element(document, "TH", "/C /RowHead"),
                  element(document, "TH", "/C [ /RowHead 0 ] /A << /O /Table /Scope /Both >>")});
     },
     [](const StructureReader::Result& result) {
         EXPECT_EQ(result.nodes[0].summary, "Crates per fruit");
         EXPECT_EQ(result.nodes[1].scope, "Row");
         EXPECT_EQ(result.nodes[2].scope, "Both");
     }},
    {"marked content in a form XObject and annotations by reference",
     [](FixtureDocument& document, QPDFObjectHandle root, QPDFObjectHandle page) {
         auto form = document.addStream("/P <</MCID 0>> BDC EMC",
                                        "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>");
         auto link = document.add("<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>");
         auto paragraph = element(document, "P");
         paragraph.replaceKey("/K", document.parse("[ << /Type /MCR /MCID 0 /Stm " + ref(form) +
                                                   " /Pg " + ref(page) +
                                                   " >> << /Type /OBJR"
                                                   " /Obj " +
                                                   ref(link) + " /Pg " + ref(page) + " >> ]"));
         setKids(root, {paragraph});
     },
     [](const StructureReader::Result& result) {
         ASSERT_EQ(result.owners.size(), 1u);
         EXPECT_NE(result.owners.begin()->first.streamObject,
                   result.owners.begin()->first.pageObject);
         ASSERT_EQ(result.annotations.size(), 1u);
         EXPECT_EQ(result.annotations[0].node, result.nodes[0].id);
         EXPECT_EQ(result.annotations[0].page, 1);
     }},
};

class HostileTrees : public ::testing::TestWithParam<HostileTree> {};

TEST_P(HostileTrees, StayATree) {
    FixtureDocument document;
    auto page = document.addPage(test::ContentStream());
    auto root = document.add("<< /Type /StructTreeRoot >>");
    document.catalog().replaceKey("/StructTreeRoot", root);
    GetParam().build(document, root, page);
    const auto result = readStructure(document.bytes());
    expectTree(result.nodes);
    GetParam().expect(result);
}

INSTANTIATE_TEST_SUITE_P(StructureReader, HostileTrees, ::testing::ValuesIn(hostileTrees),
                         [](const auto& tree) { return test::caseName(tree.param.name); });

} // namespace
} // namespace pelorin::engine

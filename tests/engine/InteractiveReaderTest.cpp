#include "engine/inspect/InteractiveReader.h"
#include "core/base/Text.h"
#include "tests/engine/ObjectReading.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>

namespace pelorin::engine {
namespace {

using test::FixtureDocument;
using test::PdfFixture;
using test::ref;

InteractiveReader::Result interactiveOf(const Bytes& bytes) {
    return test::readObjects(bytes, InteractiveReader::read);
}

using States = std::vector<std::string>;

TEST(InteractiveReader, ReadsTheFieldsOfTheForm) {
    const auto result = interactiveOf(PdfFixture::forms());
    ASSERT_EQ(result.fields.fields.size(), 4u);
    const auto& text = result.fields.fields[0];
    EXPECT_EQ(text.name, "name");
    EXPECT_EQ(text.kind, "Tx");
    EXPECT_EQ(text.label, "Your full name");
    EXPECT_TRUE(text.editable);
    EXPECT_FALSE(text.buttonStates);
    EXPECT_FALSE(text.selectedState);

    const auto& check = result.fields.fields[1];
    EXPECT_EQ(check.kind, "Btn");
    EXPECT_EQ(check.buttonStates, (States{"Yes", "Off"}));
    EXPECT_EQ(check.selectedState, "Yes");
    EXPECT_FALSE(check.stateIssue);

    const auto& radio = result.fields.fields[2];
    EXPECT_EQ(radio.name, "colour");
    EXPECT_EQ(radio.buttonStates, (States{"Red", "Blue", "Off"}));
    EXPECT_EQ(radio.selectedState, "Red");
    EXPECT_FALSE(radio.stateIssue);

    const auto& push = result.fields.fields[3];
    EXPECT_EQ(push.label, "Clear the form");
    EXPECT_FALSE(push.buttonStates);

    for (const auto& field : result.fields.fields) {
        EXPECT_TRUE(field.id.ends_with(" 0")) << field.id;
    }
    EXPECT_FALSE(result.fields.hasSignature);
    EXPECT_EQ(result.pagesWithoutTabOrder, 0u); // the tagged form orders its tabs by structure

    // The widgets carry their field's id, so a tag's reference to a widget names the field.
    std::vector<std::string> widgetFields;
    for (const auto& [object, annotation] : result.annotations) {
        EXPECT_EQ(annotation.kind, PageAnnotationFacts::Kind::widget);
        widgetFields.push_back(annotation.id);
    }
    EXPECT_EQ(widgetFields.size(), 5u);
    EXPECT_EQ(std::ranges::count(widgetFields, radio.id), 2);
}

TEST(InteractiveReader, ReadsTheLinksOfEveryPage) {
    const auto result = interactiveOf(PdfFixture::links());
    ASSERT_EQ(result.links.size(), 2u);
    EXPECT_EQ(result.links[0].page, 1);
    EXPECT_EQ(result.links[0].label, "Visit the garden club online");
    EXPECT_EQ(result.links[1].label, "Go to the second page");
    EXPECT_NE(result.links[0].id, result.links[1].id);
    EXPECT_EQ(result.links[0].targetURI, PdfFixture::linkUri);
    EXPECT_EQ(result.links[0].targetPage, std::nullopt);
    EXPECT_EQ(result.links[1].targetPage, 2);
    EXPECT_EQ(result.links[1].targetURI, std::nullopt);
    EXPECT_TRUE(result.fields.fields.empty());
    EXPECT_EQ(result.pagesWithoutTabOrder, 1u);
}

// Where each link leads, so that a person can tell apart links that show nothing: the page of a
// destination however it is written, the address of a URI action, and nothing for what leads
// elsewhere or nowhere.
TEST(InteractiveReader, ReportsWhereEachLinkLeads) {
    FixtureDocument document;
    auto first = document.addPage(test::ContentStream());
    auto second = document.addPage(test::ContentStream());
    const auto page2 = ref(second);
    document.catalog().replaceKey("/Dests", document.parse("<< /two [" + page2 + " /Fit] >>"));
    document.catalog().replaceKey(
        "/Names", document.parse("<< /Dests << /Names [(intro) [" + page2 + " /Fit]] >> >>"));
    auto element = document.add("<< /Type /StructElem /S /H1 /P 1 0 R /Pg " + page2 + " >>");
    struct Case {
        const char* name;
        std::string target; // the link's /Dest or /A entry
        std::optional<std::int64_t> page;
        std::optional<std::string> address;
    };
    const std::string longAddress = "https://example.org/" + std::string(600, 'a');
    const Case cases[] = {
        {"an explicit destination", "/Dest [" + page2 + " /XYZ 0 800 0]", 2, std::nullopt},
        {"a named destination", "/Dest /two", 2, std::nullopt},
        {"a destination of the name tree", "/Dest (intro)", 2, std::nullopt},
        {"a go-to action", "/A << /S /GoTo /D [" + page2 + " /Fit] >>", 2, std::nullopt},
        {"a structure destination", "/A << /S /GoTo /SD [" + ref(element) + " /Fit] >>", 2,
         std::nullopt},
        {"a web address", "/A << /S /URI /URI (https://example.org/help) >>", std::nullopt,
         "https://example.org/help"},
        {"an address over lines", "/A << /S /URI /URI (mailto:club@example.org\n) >>", std::nullopt,
         "mailto:club@example.org"},
        {"an over-long address", "/A << /S /URI /URI (" + longAddress + ") >>", std::nullopt,
         longAddress.substr(0, 500)},
        {"an empty address", "/A << /S /URI /URI () >>", std::nullopt, std::nullopt},
        {"a script", "/A << /S /JavaScript /JS (app.alert(1)) >>", std::nullopt, std::nullopt},
        {"a missing name", "/Dest /nowhere", std::nullopt, std::nullopt},
        {"a page of no document", "/Dest [999 0 R /Fit]", std::nullopt, std::nullopt},
    };
    for (const auto& [name, target, page, address] : cases) {
        first.replaceKey("/Annots",
                         document.parse("[ << /Subtype /Link /Rect [0 0 1 1] " + target + " >> ]"));
        const auto result = interactiveOf(document.bytes());
        ASSERT_EQ(result.links.size(), 1u) << name;
        EXPECT_EQ(result.links[0].targetPage, page) << name;
        EXPECT_EQ(result.links[0].targetURI, address) << name;
    }
}

// One page whose /Annots and /AcroForm come from PDF syntax; "PAGE" stands for the page.
InteractiveReader::Result interactiveOf(const std::string& annotations, const std::string& fields) {
    FixtureDocument document;
    auto page = document.addPage(test::ContentStream());
    auto replace = [&page](std::string syntax) {
        for (auto at = syntax.find("PAGE"); at != std::string::npos; at = syntax.find("PAGE")) {
            syntax.replace(at, 4, ref(page));
        }
        return syntax;
    };
    page.replaceKey("/Annots", document.parse(replace(annotations)));
    page.replaceKey("/Tabs", QPDFObjectHandle::newName("/S"));
    document.catalog().replaceKey("/AcroForm",
                                  document.parse("<< /Fields " + replace(fields) + " >>"));
    return interactiveOf(document.bytes());
}

TEST(InteractiveReader, ReportsButtonsThatDoNotShowTheirState) {
    struct Case {
        const char* name;
        std::string value; // the field's /V entry
        std::string widget;
        std::optional<States> states;
        std::optional<std::string> selected;
        bool issue;
    };
    const std::string appearances = " /AP << /N << /On 1 0 R /Off 1 0 R >> >>";
    const Case cases[] = {
        {"checked and shown checked", "/V /On", "/AS /On" + appearances, States{"On", "Off"}, "On",
         false},
        {"unchecked without a value", "", "/AS /Off" + appearances, States{"On", "Off"}, "Off",
         false},
        {"a value it has no state for", "/V /Maybe", "/AS /Off" + appearances, States{"On", "Off"},
         "Maybe", true},
        {"checked but shown unchecked", "/V /On", "/AS /Off" + appearances, States{"On", "Off"},
         "On", true},
        {"no appearance to show", "/V /On", "", States{"Off"}, "On", true},
    };
    for (const auto& [name, value, widget, states, selected, issue] : cases) {
        const auto result = interactiveOf(
            "[ 2 0 R ]",
            "[ << /FT /Btn /T (box) " + value +
                " /Kids [ << /Type /Annot /Subtype /Widget /P PAGE /Rect [0 0 10 10] " + widget +
                " >> ] >> ]");
        ASSERT_EQ(result.fields.fields.size(), 1u) << name;
        EXPECT_EQ(result.fields.fields[0].buttonStates, states) << name;
        EXPECT_EQ(result.fields.fields[0].selectedState, selected) << name;
        EXPECT_EQ(result.fields.fields[0].stateIssue.has_value(), issue) << name;
        EXPECT_FALSE(result.fields.fields[0].editable)
            << name; // a direct field cannot be found again
    }
}

TEST(InteractiveReader, ReadsIllFormedTextAsWellFormedUtf8) {
    // A UTF-8 text string (byte order mark EF BB BF) whose bytes are no UTF-8.
    const auto result = interactiveOf(
        "[ << /Subtype /Link /Rect [0 0 1 1] /Contents <EFBBBFFF6F6B> >> ]",
        "[ << /FT /Tx /T <FEFFD800> /TU <EFBBBFC3> /Rect [0 0 1 1] /Subtype /Widget >> ]");
    ASSERT_EQ(result.links.size(), 1u);
    EXPECT_EQ(result.links[0].label, "\xEF\xBF\xBDok");
    ASSERT_EQ(result.fields.fields.size(), 1u);
    EXPECT_TRUE(Text::isValidUtf8(result.fields.fields[0].name)) << result.fields.fields[0].name;
    EXPECT_EQ(result.fields.fields[0].label, "\xEF\xBF\xBD");
}

TEST(InteractiveReader, SurvivesHostileFieldTrees) {
    FixtureDocument document;
    auto page = document.addPage(test::ContentStream());
    auto loop = document.add("<< /T (loop) /FT /Tx /Kids [] >>");
    loop.getKey("/Kids").appendItem(loop); // a field that is its own kid
    auto deep = document.add("<< /T (d) /FT /Ch >>");
    auto holder = deep;
    for (int level = 0; level < 100; ++level) {
        auto next = document.add("<< /T (d) >>");
        holder.replaceKey("/Kids", QPDFObjectHandle::newArray({next}));
        holder = next;
    }
    auto signature = document.add("<< /T (sig) /FT /Sig /V << /Type /Sig >> >>");
    document.catalog().replaceKey("/AcroForm",
                                  document.parse("<< /Fields [ " + ref(loop) + " " + ref(deep) +
                                                 " " + ref(signature) + " 42 (junk) ] >>"));
    page.replaceKey("/Annots", document.parse("[ << /Subtype /Link /Rect [0 0 1 1] >> null ]"));
    const auto result = interactiveOf(document.bytes());
    std::vector<std::string> names;
    for (const auto& field : result.fields.fields) {
        names.push_back(field.name);
    }
    EXPECT_EQ(names.front(), "loop");
    EXPECT_EQ(names.back(), "sig");
    EXPECT_TRUE(result.fields.hasSignature);
    EXPECT_FALSE(result.fields.fields.back().editable);
    ASSERT_EQ(result.links.size(), 1u);
    EXPECT_TRUE(result.links[0].id.ends_with("@0")) << result.links[0].id;
    EXPECT_EQ(result.directLinks, 1u);
}

} // namespace
} // namespace pelorin::engine

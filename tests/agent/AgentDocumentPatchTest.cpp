#include "core/agent/AgentDocument.h"

#include "core/agent/AgentFailure.h"
#include "core/agent/AgentTools.h"
#include "core/base/LocalError.h"
#include "core/json/JsonText.h"
#include "core/structure/StructurePlan.h"
#include "tests/agent/AgentDocumentFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string_view>

namespace pelorin {
namespace {

using test::projectOf;
using test::readRecord;
using test::tag;

// A section with two paragraphs, a table with one header and two data cells, a second table with
// its own header, and a data cell outside every table; two form fields, one link, two pages.
PDFInspection inspected() {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.pageCount = 2;
    inspection.pdfVersion = "1.7";
    inspection.nodes = {tag("s", "Sect", {}, {"p", "q"}),
                        tag("p", "P", "s"),
                        tag("q", "P", "s"),
                        tag("t", "Table", {}, {"r"}),
                        tag("r", "TR", "t", {"h", "d", "d2"}),
                        tag("h", "TH", "r"),
                        tag("d", "TD", "r"),
                        tag("d2", "TD", "r"),
                        tag("t2", "Table", {}, {"h2"}),
                        tag("h2", "TH", "t2"),
                        tag("loose", "TD", "s")};
    for (PDFNode& node : inspection.nodes)
        node.canChangeRole = node.id != "q" && node.id != "h2";
    inspection.nodes[0].canReorder = true;
    inspection.nodes[1].canChangeAlt = true;
    inspection.forms = {{"f1", "name", "Tx", "", true, {}, {}, {}},
                        {"f2", "sig", "Sig", "", false, {}, {}, {}}};
    inspection.links = {{"l1", 1, ""}};
    inspection.colors =
        std::vector<PDFColorInstruction>{{"k1", {1}, "Fill", "DeviceRGB", "#777777", true, {}},
                                         {"k2", {2}, "Fill", "DeviceRGB", "#888888", true, {}}};
    return inspection;
}

// A draft from the JSON form of its lists; the required lists default to empty.
PDFEdits draftOf(std::string_view members = "") {
    const std::string required = R"({"nodes":[],"orders":[],"forms":[],"links":[],"bookmarks":[])";
    return readRecord<PDFEdits>(required + (members.empty() ? "" : ",") + std::string(members) +
                                "}");
}

// "accepted", or the refusal as "code: message" (a validator's as "LocalError: sentence").
std::string outcome(const LocalProject& project, std::string_view edits) {
    try {
        AgentDocument::patch(json::parse(edits), project);
        return "accepted";
    } catch (const AgentFailure& failure) {
        return failure.code + ": " + failure.message;
    } catch (const LocalError& error) {
        return std::string("LocalError: ") + error.what();
    }
}

std::string encoded(const PDFEdits& draft) {
    return json::encode(draft.toJson());
}

// A draft titled "Old" with these colour edits, outline and tag edits (JSON lists).
PDFEdits draftWith(std::string_view colors, std::string_view outline, std::string_view nodes) {
    return draftOf(R"("title":"Old","colors":)" + std::string(colors) + R"(,"outline":)" +
                   std::string(outline) + R"(,"nodes":)" + std::string(nodes));
}

TEST(AgentDocumentPatch, MergesListsByIDAndReplacesEverythingElse) {
    const char* white = R"([{"id":"k1","color":"#FFFFFF"}])";
    const char* outlineA = R"([{"id":"a","title":"A","page":1}])";
    const char* altOfP = R"([{"id":"p","alt":"Chart"}])";
    const LocalProject project = projectOf(inspected(), draftWith(white, outlineA, altOfP));
    PDFEdits relabelled = project.edits;
    relabelled.title = "New";
    relabelled.forms = {{"f1", "Name"}};
    const struct {
        const char* edits;
        PDFEdits expected;
    } cases[] = {
        {R"({"nodes":[{"id":"p","role":"H2"},{"id":"d","role":"TH"}]})",
         draftWith(white, outlineA,
                   R"([{"id":"p","role":"H2","alt":"Chart"},{"id":"d","role":"TH"}])")},
        {R"({"outline":[{"id":"b","title":"B","page":2}]})",
         draftWith(white, R"([{"id":"b","title":"B","page":2}])", altOfP)},
        {R"({"colors":[{"id":"k2","color":"#000000"}]})",
         draftWith(R"([{"id":"k2","color":"#000000"}])", outlineA, altOfP)},
        {R"({"title":"New","forms":[{"id":"f1","label":"Name"}]})", relabelled},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(encoded(AgentDocument::patch(json::parse(row.edits), project)),
                  encoded(row.expected))
            << row.edits;
    }
}

TEST(AgentDocumentPatch, ARefusalNamesItsRuleAndChangesNothing) {
    using Mutation = std::function<void(PDFInspection&)>;
    const Mutation none = [](PDFInspection&) {};
    const std::string headerScope =
        "invalid_headers: Header relationships must be unique and belong to a table.";
    const std::string headerCell =
        "invalid_headers: Every header must reference a TH cell in the same table.";
    const struct {
        const char* name;
        Mutation mutate;
        std::string draft; // members of the current draft
        std::string edits;
        std::string expected; // a code, or "code: message" where one code has two messages
    } cases[] = {
        {"nothing", none, "", "{}", "accepted"},
        {"undeclared key", none, "", R"({"summary":"x"})",
         "invalid_arguments: Arguments do not match this tool's schema. Unknown fields, wrong "
         "types and out-of-range values are rejected."},
        {"barrier before the schema", [](PDFInspection& i) { i.repairBarriers = {"x"}; }, "",
         R"({"summary":"x"})", "repair_blocked"},
        {"repair barrier", [](PDFInspection& i) { i.repairBarriers = {"Encrypted."}; }, "", "{}",
         "repair_blocked"},
        {"node id twice", none, "", R"({"nodes":[{"id":"p","alt":"a"},{"id":"p","role":"H1"}]})",
         "invalid_arguments"},
        {"form without id", none, "", R"({"forms":[{"label":"Name"}]})", "invalid_arguments"},
        {"link id not text", none, "", R"({"links":[{"id":5,"label":"x"}]})", "invalid_arguments"},
        {"id of the draft merged", none, R"("nodes":[{"id":"p","alt":"a"}])",
         R"({"nodes":[{"id":"p","alt":"b"}]})", "accepted"},
        {"document language with line feed", none, "", R"({"language":"en\n"})",
         "invalid_language: Use a BCP 47 language tag such as en, en-GB or hi."},
        {"document language empty", none, "", R"({"language":""})", "accepted"},
        {"draft's language checked again", none, R"("language":"en GB")", R"({"title":"T"})",
         "invalid_language"},
        {"node language", none, "", R"({"nodes":[{"id":"p","language":"en-"}]})",
         "invalid_language"},
        {"plan beside the draft's node edits", none, R"("nodes":[{"id":"p","alt":"a"}])",
         R"({"structure":[],"nodes":[]})",
         "conflicting_edits: Structure plans cannot be combined with existing-node property or "
         "order patches."},
        {"plan beside order edits", none, "",
         R"({"structure":[],"orders":[{"id":"s","children":["q","p"]}]})", "conflicting_edits"},
        {"unknown tag", none, "", R"({"nodes":[{"id":"zz","alt":"a"}]})", "unknown_element"},
        {"unknown tag with bad language", none, "", R"({"nodes":[{"id":"zz","language":"??"}]})",
         "unknown_element"},
        {"paragraph to TH", none, "", R"({"nodes":[{"id":"p","role":"TH"}]})", "unsupported_role"},
        {"cell to H1", none, "", R"({"nodes":[{"id":"d","role":"H1"}]})", "unsupported_role"},
        {"fixed tag", none, "", R"({"nodes":[{"id":"q","role":"H1"}]})", "unsupported_role"},
        {"TD to TH", none, "", R"({"nodes":[{"id":"d","role":"TH"}]})", "accepted"},
        {"paragraph to H6", none, "", R"({"nodes":[{"id":"p","role":"H6"}]})", "accepted"},
        {"alt where none may be", none, "", R"({"nodes":[{"id":"q","alt":"x"}]})",
         "unsupported_alternative"},
        {"actual text passes", none, "", R"({"nodes":[{"id":"q","actual_text":"x"}]})", "accepted"},
        {"scope on a paragraph", none, "", R"({"nodes":[{"id":"p","scope":"Row"}]})",
         "not_a_table_cell"},
        {"span on a row", none, "", R"({"nodes":[{"id":"r","row_span":2}]})", "not_a_table_cell"},
        {"span on a cell", none, "", R"({"nodes":[{"id":"d","col_span":2,"scope":""}]})",
         "accepted"},
        {"header twice", none, "", R"({"nodes":[{"id":"d","headers":["h","h"]}]})", headerScope},
        {"cell outside every table", none, "", R"({"nodes":[{"id":"loose","headers":["h"]}]})",
         headerScope},
        {"cell whose table chain loops", [](PDFInspection& i) { i.nodes[4].parent = "d"; }, "",
         R"({"nodes":[{"id":"d","headers":[]}]})", headerScope},
        {"header is the cell", none, "", R"({"nodes":[{"id":"h","headers":["h"]}]})", headerCell},
        {"header is a TD", none, "", R"({"nodes":[{"id":"d","headers":["d2"]}]})", headerCell},
        {"header of another table", none, "", R"({"nodes":[{"id":"d","headers":["h2"]}]})",
         headerCell},
        {"header names no tag", none, "", R"({"nodes":[{"id":"d","headers":["zz"]}]})", headerCell},
        {"header made TD by the draft", none, R"("nodes":[{"id":"h","role":"TD"}])",
         R"({"nodes":[{"id":"d","headers":["h"]}]})", headerCell},
        {"header made TH by the same draft", none, "",
         R"({"nodes":[{"id":"d","headers":["d2","h"]},{"id":"d2","role":"TH"}]})", "accepted"},
        {"order drops a child", none, "", R"({"orders":[{"id":"s","children":["p"]}]})",
         "invalid_order: Reading order must preserve every authored sibling exactly once."},
        {"order adds a child", none, "", R"({"orders":[{"id":"s","children":["q","p","h"]}]})",
         "invalid_order"},
        {"order repeats a child", none, "", R"({"orders":[{"id":"s","children":["q","p","p"]}]})",
         "invalid_order"},
        {"order of a fixed tag", none, "", R"({"orders":[{"id":"r","children":["d2","d","h"]}]})",
         "invalid_order"},
        {"order of an unknown tag", none, "", R"({"orders":[{"id":"zz","children":[]}]})",
         "invalid_order"},
        {"order permuted", none, "", R"({"orders":[{"id":"s","children":["q","p"]}]})", "accepted"},
        {"fixed form field", none, "", R"({"forms":[{"id":"f2","label":"x"}]})",
         "unknown_form_field: This form field cannot be relabeled."},
        {"unknown form field", none, "", R"({"forms":[{"id":"f9","label":"x"}]})",
         "unknown_form_field"},
        {"unknown link", none, "", R"({"links":[{"id":"l9","label":"x"}]})",
         "unknown_link: This link is not in the document."},
        {"link relabelled", none, "", R"({"links":[{"id":"l1","label":"Annual report"}]})",
         "accepted"},
        {"bookmarks beside existing ones", [](PDFInspection& i) { i.hasBookmarks = true; }, "",
         R"({"bookmarks":[{"title":"A","page":1}]})",
         "unsupported_bookmarks: Create bookmarks only when none exist, using valid page "
         "numbers and titles."},
        {"bookmark titled with white space", none, "",
         R"({"bookmarks":[{"title":" \n\t","page":1}]})", "unsupported_bookmarks"},
        {"bookmark beyond the last page", none, "", R"({"bookmarks":[{"title":"A","page":3}]})",
         "unsupported_bookmarks"},
        {"bookmark on page 0 fails the schema", none, "",
         R"({"bookmarks":[{"title":"A","page":0}]})", "invalid_arguments"},
        {"bookmark in a PDF without pages", [](PDFInspection& i) { i.pageCount = 0; }, "",
         R"({"bookmarks":[{"title":"A","page":1}]})", "unsupported_bookmarks"},
        {"bookmarks", none, "", R"({"bookmarks":[{"title":"A","page":2}]})", "accepted"},
        {"outline beside flat bookmarks", none, R"("bookmarks":[{"title":"A","page":1}])",
         R"({"outline":[]})",
         "conflicting_edits: Use outline editing without legacy flat bookmarks."},
        {"outline refused by its validator", none, "",
         R"({"outline":[{"id":"a","title":"","page":1}]})",
         "LocalError: Every bookmark needs a title and a valid destination. New bookmarks need a "
         "physical page number."},
        {"PDF/UA-2 on PDF 1.7", none, "", R"({"pdfua_part":2})",
         "wrong_standard: PDF/UA identification must match the existing PDF version. No version "
         "conversion is performed."},
        {"PDF/UA-1 on PDF 2.0", [](PDFInspection& i) { i.pdfVersion = "2.0"; }, "",
         R"({"pdfua_part":1})", "wrong_standard"},
        {"PDF/UA-2 on PDF 2.0", [](PDFInspection& i) { i.pdfVersion = "2.0"; }, "",
         R"({"pdfua_part":2})", "accepted"},
        {"PDF/UA-1 on PDF 1.7", none, "", R"({"pdfua_part":1})", "accepted"},
    };
    for (const auto& row : cases) {
        PDFInspection inspection = inspected();
        row.mutate(inspection);
        const LocalProject project = projectOf(inspection, draftOf(row.draft));
        const std::string before = json::encode(project.toJson());
        const std::string result = outcome(project, row.edits);
        if (row.expected.find(':') == std::string::npos)
            EXPECT_EQ(result.substr(0, result.find(':')), row.expected)
                << row.name << ": " << result;
        else
            EXPECT_EQ(result, row.expected) << row.name;
        EXPECT_EQ(json::encode(project.toJson()), before) << row.name;
    }
}

TEST(AgentDocumentPatch, ChecksAStructurePlanWithItsValidatorAndLanguages) {
    const PDFInspection inspection = inspected();
    const LocalProject project = projectOf(inspection);
    std::vector<StructureItem> plan = StructurePlan::initial(inspection);
    const auto withPlan = [&] {
        return R"({"structure":)" + json::encode(json::write(plan)) + "}";
    };
    EXPECT_EQ(outcome(project, withPlan()), "accepted");
    plan[1].language = "en\n";
    EXPECT_NE(outcome(project, withPlan()), "accepted");
    plan[1].language = "en-GB";
    plan[1].parent = plan[1].id;
    EXPECT_EQ(outcome(project, withPlan()).substr(0, 11), "LocalError:");
}

TEST(AgentDocumentPatch, AnInspectionThatRepeatsATagUsesItsFirstNode) {
    PDFInspection inspection = inspected();
    PDFNode twin = tag("p", "TD", "t");
    twin.canChangeRole = true;
    inspection.nodes.push_back(twin);
    const LocalProject project = projectOf(inspection);
    EXPECT_EQ(outcome(project, R"({"nodes":[{"id":"p","role":"H1"}]})"), "accepted");
    EXPECT_EQ(outcome(project, R"({"nodes":[{"id":"p","role":"TH"}]})").substr(0, 16),
              "unsupported_role");
}

// Random edits objects drawn from the repair tool's own schema, so most pass it and reach the
// merge and the rules: texts from the fixture's ids and hostile words, counts at and near their
// bounds, and now and then a value of the wrong kind or an undeclared key.
class RandomEdits {
public:
    explicit RandomEdits(std::uint32_t seed) : random_(seed) {}

    json::Value edits() {
        return valueFor(
            AgentTools::named("pelorin_apply_repairs")->schema.at("properties").at("edits"), 0);
    }

private:
    static constexpr std::array<std::string_view, 24> words = {
        "p",  "q",     "d",    "d2", "h",       "h2",    "s",  "t",
        "r",  "loose", "f1",   "f2", "l1",      "zz",    "",   " ",
        "en", "en-GB", "en\n", "TH", "#00FF00", "Title", "id", "\u00e9\u0301"};

    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    std::string word() {
        return std::string(words[static_cast<std::size_t>(pick(static_cast<int>(words.size())))]);
    }

    json::Value valueFor(const json::Value& schema, int depth) {
        if (pick(60) == 0)
            return pick(2) == 0 ? json::Value(nullptr) : json::Value(word());
        const std::string type = schema.at("type");
        if (type == "object")
            return objectFor(schema, depth);
        if (type == "array") {
            json::Value list = json::Value::array();
            for (int count = pick(4); count > 0; --count)
                list.push_back(valueFor(schema.at("items"), depth + 1));
            return list;
        }
        if (type == "string" && schema.contains("enum")) {
            const json::Value& values = schema.at("enum");
            return values[static_cast<std::size_t>(pick(static_cast<int>(values.size())))];
        }
        if (type == "string")
            return word();
        if (type == "integer")
            return schema.at("minimum").get<std::int64_t>() + pick(4);
        if (type == "number")
            return pick(400) - 200.5;
        return pick(2) == 0;
    }

    json::Value objectFor(const json::Value& schema, int depth) {
        const json::Value& required = schema.at("required");
        json::Value object = json::Value::object();
        for (const auto& [key, property] : schema.at("properties").items()) {
            const bool needed = std::ranges::find(required, json::Value(key)) != required.end();
            if ((needed && pick(30) != 0) || pick(depth == 0 ? 6 : 2) == 0)
                object[key] = valueFor(property, depth + 1);
        }
        if (pick(80) == 0)
            object["undeclared"] = true;
        return object;
    }

    std::mt19937 random_;
};

TEST(AgentDocumentPatch, RandomEditsObjectsAreAcceptedOrRefusedWithAnError) {
    const LocalProject project =
        projectOf(inspected(), draftOf(R"("nodes":[{"id":"p","alt":"a"}])"));
    const std::string before = json::encode(project.toJson());
    RandomEdits generator(20261215);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        const json::Value edits = generator.edits();
        try {
            AgentDocument::patch(edits, project);
            ++accepted;
        } catch (const AgentFailure&) {
        } catch (const LocalError&) {
        } catch (const json::JsonError&) {
        } catch (const std::exception& error) {
            ADD_FAILURE() << edits.dump() << ": " << error.what();
        }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_EQ(json::encode(project.toJson()), before);
}

} // namespace
} // namespace pelorin

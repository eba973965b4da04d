#include "core/structure/StructurePlan.h"

#include "tests/structure/PlanTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin {
namespace {

using namespace test;

constexpr const char* uniqueIDs = "Structure elements must have unique identifiers.";
constexpr const char* unsupportedRole = "This structure contains an unsupported role.";
constexpr const char* tableAttributes =
    "Only table cells can have table attributes, and only header cells can have a scope. Use "
    "spans from 1 to 1,000.";
constexpr const char* headerOnce = "Choose each associated header once.";
constexpr const char* sameTable =
    "Associated headers must be header cells in the same table. Repair these relationships "
    "before moving or changing a referenced header.";
constexpr const char* languageCode = "Use a language code such as en-GB or hi.";
constexpr const char* emptyArtifact = "An artifact must contain page content.";
constexpr const char* parentChain =
    "A parent is missing, cyclic, too deeply nested or an artifact.";
constexpr const char* combinedOnce =
    "Each existing tag can be combined once, into another existing tag.";
constexpr const char* keepExisting =
    "Keep existing elements so their content associations remain intact.";
constexpr const char* assignOnce = "Assign every page-content item exactly once.";
constexpr const char* formOrLink = "A form control or link must keep its matching Form or Link "
                                   "role and cannot become an artifact.";

// An untagged document: a paragraph, a figure of two runs assigned through its runs, a form
// control, and a two-cell table whose data cell names its header.
PDFInspection untaggedDocument() {
    return untagged({contentItem("c1"),
                     contentItem("c2", "image", {{contentItem("c2a"), contentItem("c2b")}}),
                     contentItem("c3", "form"), contentItem("c4"), contentItem("c5")});
}

Plan untaggedPlan() {
    Plan plan{element("D", "Document"),
              element("p", "P", "D", {"c1"}),
              element("f", "Figure", "D", {"c2a", "c2b"}),
              element("form", "Form", "D", {"c3"}),
              element("T", "Table", "D"),
              element("r", "TR", "T"),
              element("h", "TH", "r", {"c4"}),
              element("d", "TD", "r", {"c5"})};
    find(plan, "h").scope = "Column";
    find(plan, "d").headers = std::vector<std::string>{"h"};
    find(plan, "d").rowSpan = 1000;
    find(plan, "d").scope = "";
    return plan;
}

struct Mutation {
    const char* name;
    std::function<void(Plan&)> change;
    const char* sentence; // "no failure" for a plan that stays valid
};

void expectSentences(const Plan& baseline, const PDFInspection& inspection,
                     const std::vector<Mutation>& mutations) {
    ASSERT_EQ(sentenceOf([&] { StructurePlan::validate(baseline, inspection); }), "no failure");
    for (const Mutation& mutation : mutations) {
        Plan plan = baseline;
        mutation.change(plan);
        EXPECT_EQ(sentenceOf([&] { StructurePlan::validate(plan, inspection); }), mutation.sentence)
            << mutation.name;
    }
}

// A chain of `depth` nested Div elements below the document root, the last one holding c1.
Plan chain(int depth) {
    Plan plan{element("D", "Document")};
    for (int level = 1; level < depth; ++level)
        plan.push_back(element("e" + std::to_string(level), "Div", plan.back().id));
    plan.back().content = {"c1"};
    return plan;
}

TEST(StructurePlanValidation, EachElementRuleHasItsSentence) {
    const auto setHeaders = [](std::vector<std::string> ids) {
        return [ids](Plan& plan) { find(plan, "d").headers = ids; };
    };
    expectSentences(
        untaggedPlan(), untaggedDocument(),
        {
            {"empty plan", [](Plan& plan) { plan.clear(); }, uniqueIDs},
            {"duplicate id", [](Plan& plan) { find(plan, "f").id = "p"; }, uniqueIDs},
            {"lower-case role", [](Plan& plan) { find(plan, "p").role = "p"; }, unsupportedRole},
            {"custom role", [](Plan& plan) { find(plan, "p").role = "Art"; }, unsupportedRole},
            {"TD with Row scope", [](Plan& plan) { find(plan, "d").scope = "Row"; },
             tableAttributes},
            {"TH with lower-case scope", [](Plan& plan) { find(plan, "h").scope = "row"; },
             tableAttributes},
            {"TH with Both scope", [](Plan& plan) { find(plan, "h").scope = "Both"; },
             "no failure"},
            {"P with empty headers", [](Plan& plan) { find(plan, "p").headers.emplace(); },
             tableAttributes},
            {"P with a summary", [](Plan& plan) { find(plan, "p").summary = "x"; }, "no failure"},
            {"row span 1", [](Plan& plan) { find(plan, "d").rowSpan = 1; }, "no failure"},
            {"row span 0", [](Plan& plan) { find(plan, "d").rowSpan = 0; }, tableAttributes},
            {"column span 1001", [](Plan& plan) { find(plan, "d").colSpan = 1001; },
             tableAttributes},
            {"span of 2^62", [](Plan& plan) { find(plan, "d").colSpan = std::int64_t{1} << 62; },
             tableAttributes},
            {"header named twice", setHeaders({"h", "h"}), headerOnce},
            {"1,001 headers", setHeaders(std::vector<std::string>(1001, "h")), headerOnce},
            {"header is the cell itself", setHeaders({"d"}), sameTable},
            {"header is a TD",
             [](Plan& plan) {
                 find(plan, "h").role = "TD";
                 find(plan, "h").scope.reset();
             },
             sameTable},
            {"header names nothing", setHeaders({"nothing"}), sameTable},
            {"header in another table",
             [](Plan& plan) {
                 plan.push_back(element("T2", "Table", "D"));
                 plan.push_back(element("r2", "TR", "T2"));
                 plan.push_back(element("h2", "TH", "r2"));
                 find(plan, "d").headers = std::vector<std::string>{"h2"};
             },
             sameTable},
            {"cell in no table",
             [](Plan& plan) {
                 find(plan, "r").parent = "D";
                 find(plan, "T").role = "Sect";
             },
             sameTable},
            {"language en-GB", [](Plan& plan) { find(plan, "p").language = "en-GB"; },
             "no failure"},
            {"language zh-Hant-TW", [](Plan& plan) { find(plan, "p").language = "zh-Hant-TW"; },
             "no failure"},
            {"empty language", [](Plan& plan) { find(plan, "p").language = ""; }, "no failure"},
            {"language e", [](Plan& plan) { find(plan, "p").language = "e"; }, languageCode},
            {"language en-", [](Plan& plan) { find(plan, "p").language = "en-"; }, languageCode},
            {"language en_GB", [](Plan& plan) { find(plan, "p").language = "en_GB"; },
             languageCode},
            {"nine-letter language", [](Plan& plan) { find(plan, "p").language = "abcdefghi"; },
             languageCode},
            {"nine-digit subtag", [](Plan& plan) { find(plan, "p").language = "en-123456789"; },
             languageCode},
            {"empty artifact", [](Plan& plan) { plan.push_back(element("a", "Artifact", "D")); },
             emptyArtifact},
            {"child of an artifact",
             [](Plan& plan) {
                 find(plan, "p").role = "Artifact";
                 plan.push_back(element("x", "Span", "p"));
             },
             parentChain},
            {"missing parent", [](Plan& plan) { find(plan, "p").parent = "gone"; }, parentChain},
            {"own parent", [](Plan& plan) { find(plan, "p").parent = "p"; }, parentChain},
            {"cycle", [](Plan& plan) { find(plan, "D").parent = "T"; }, parentChain},
        });
}

// The checks of an element's texts alone agree with the whole plan's for a valid plan whose one
// element changed only its texts.
TEST(StructurePlanValidation, TextsOfOneElementAreCheckedAsTheWholePlanChecksThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"en-GB", "no failure"}, {"", "no failure"}, {"en_GB", languageCode}, {"e", languageCode}};
    for (const auto& [language, sentence] : cases) {
        SCOPED_TRACE(language);
        Plan plan = untaggedPlan();
        StructureItem& changed = find(plan, "p");
        changed.language = language;
        changed.alt = "A long description\nover two lines";
        changed.actualText = "";
        const auto outcome = [](const std::function<void()>& check) {
            try {
                check();
            } catch (const LocalError& refused) {
                return std::string(refused.what());
            }
            return std::string("no failure");
        };
        EXPECT_EQ(outcome([&] { StructurePlan::validateTexts(changed); }), sentence);
        EXPECT_EQ(outcome([&] { StructurePlan::validate(plan, untaggedDocument()); }), sentence);
    }
}

TEST(StructurePlanValidation, NestingStopsAtOneHundredElements) {
    const auto inspection = untagged({contentItem("c1")});
    EXPECT_EQ(sentenceOf([&] { StructurePlan::validate(chain(100), inspection); }), "no failure");
    EXPECT_EQ(sentenceOf([&] { StructurePlan::validate(chain(101), inspection); }), parentChain);
}

// One chain of 100,000 elements closed into a cycle: walking up from its first element passes
// every other one, so it is refused without a walk whose depth the plan decides.
TEST(StructurePlanValidation, LongCycleIsRefused) {
    Plan cyclic = chain(100'000);
    cyclic.front().parent = cyclic.back().id;
    EXPECT_EQ(sentenceOf([&] { StructurePlan::validate(cyclic, untagged({contentItem("c1")})); }),
              parentChain);
    EXPECT_TRUE(StructurePlan::tableIDs(cyclic).empty());
}

TEST(StructurePlanValidation, UntaggedContentIsAssignedOnceWithMatchingRoles) {
    expectSentences(
        untaggedPlan(), untaggedDocument(),
        {
            {"item held twice", [](Plan& plan) { find(plan, "p").content.push_back("c4"); },
             assignOnce},
            {"unknown item", [](Plan& plan) { find(plan, "p").content.push_back("zz"); },
             assignOnce},
            {"item left out", [](Plan& plan) { find(plan, "p").content.clear(); }, assignOnce},
            {"item whole and one run",
             [](Plan& plan) {
                 find(plan, "f").content = {"c2", "c2a"};
             },
             assignOnce},
            {"item whole instead of its runs", [](Plan& plan) { find(plan, "f").content = {"c2"}; },
             "no failure"},
            {"one run left out", [](Plan& plan) { find(plan, "f").content = {"c2a"}; }, assignOnce},
            {"form control as P", [](Plan& plan) { find(plan, "form").role = "P"; }, formOrLink},
            {"form control as artifact", [](Plan& plan) { find(plan, "form").role = "Artifact"; },
             formOrLink},
        });
}

TEST(StructurePlanValidation, ExistingTagsAreKeptOrCombinedOnce) {
    const auto inspection =
        tagged({node("n1", "Document"), node("n2", "P", "n1"), node("n3", "P", "n1")});
    const Plan plan = StructurePlan::initial(inspection);
    const auto mergeInto = [](std::string into, std::vector<std::string> merges) {
        return [into, merges](Plan& changed) { find(changed, into).merges = merges; };
    };
    const auto dropN3 = [](Plan& changed) {
        std::erase_if(changed, [](const auto& item) { return item.id == "n3"; });
    };
    expectSentences(
        plan, inspection,
        {
            {"tag left out", dropN3, keepExisting},
            {"tag left out but merged",
             [&](Plan& changed) {
                 dropN3(changed);
                 find(changed, "n2").merges = std::vector<std::string>{"n3"};
             },
             "no failure"},
            {"merged tag still an element", mergeInto("n2", {"n3"}), combinedOnce},
            {"merged twice",
             [&](Plan& changed) {
                 dropN3(changed);
                 find(changed, "n2").merges = std::vector<std::string>{"n3"};
                 find(changed, "n1").merges = std::vector<std::string>{"n3"};
             },
             combinedOnce},
            {"merged id is no tag", mergeInto("n2", {"x"}), combinedOnce},
            {"new element with merges",
             [](Plan& changed) {
                 changed.push_back(element("new", "Sect", "n1"));
                 find(changed, "new").merges = std::vector<std::string>{"x"};
             },
             combinedOnce},
            {"empty merges on a new element",
             [](Plan& changed) {
                 changed.push_back(element("new", "Sect", "n1"));
                 find(changed, "new").merges.emplace();
             },
             "no failure"},
            {"content ids are not checked",
             [](Plan& changed) { find(changed, "n2").content = {"anything"}; }, "no failure"},
        });
}

TEST(StructurePlanValidation, LargestPlanValidates) {
    auto [plan, inspection] = largestPlan();
    EXPECT_EQ(sentenceOf([&] { StructurePlan::validate(plan, inspection); }), "no failure");
    plan.push_back(element("one more", "P", "root"));
    EXPECT_EQ(sentenceOf([&] { StructurePlan::validate(plan, inspection); }), uniqueIDs);
}

// The lookup of one element's table answers as the lookup of every element's does.
void expectOneByOneLookups(const Plan& plan) {
    const auto tables = StructurePlan::tableIDs(plan);
    for (const StructureItem& item : plan) {
        const auto found = tables.find(item.id);
        EXPECT_EQ(StructurePlan::tableID(item.id, plan),
                  found == tables.end() ? std::nullopt : std::optional(found->second))
            << item.id;
    }
}

TEST(StructurePlanValidation, TableLookupFindsTheNearestTable) {
    Plan plan = tablePlan({{"a", "b"}});
    plan.push_back(element("inner", "Table", "a"));
    plan.push_back(element("deep", "P", "inner"));
    plan.push_back(element("loop1", "P", "loop2"));
    plan.push_back(element("loop2", "P", "loop1"));
    plan.push_back(element("ring", "Table", "ringCell"));
    plan.push_back(element("ringCell", "TD", "ring"));
    plan.push_back(element("lost", "P", "missing"));
    plan.push_back(element("deep", "P", "Doc")); // a second "deep": the first one counts
    const auto tables = StructurePlan::tableIDs(plan);
    EXPECT_EQ(tables.at("T"), "T");
    EXPECT_EQ(tables.at("b"), "T");
    EXPECT_EQ(tables.at("deep"), "inner");
    EXPECT_FALSE(tables.contains("Doc"));
    EXPECT_FALSE(tables.contains("loop1"));
    EXPECT_EQ(tables.at("ringCell"), "ring");
    EXPECT_FALSE(tables.contains("lost"));
    EXPECT_EQ(StructurePlan::tableID("R0", plan), "T");
    EXPECT_FALSE(StructurePlan::tableID("nothing", plan));
    expectOneByOneLookups(plan);
}

TEST(StructurePlanValidation, TableLookupLooksAtOneHundredElements) {
    Plan plan{element("T", "Table")};
    for (int level = 1; level <= 100; ++level)
        plan.push_back(element("e" + std::to_string(level), "Div", plan.back().id));
    const auto tables = StructurePlan::tableIDs(plan);
    EXPECT_EQ(tables.at("e99"), "T"); // e99 and its 98 Div ancestors, then T: 100 elements
    EXPECT_FALSE(tables.contains("e100"));
    expectOneByOneLookups(plan);
}

} // namespace
} // namespace pelorin

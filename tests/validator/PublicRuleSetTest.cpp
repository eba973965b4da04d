#include "tests/support/TestPaths.h"
#include "validator/Flavour.h"
#include "validator/Profile.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleTables.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace pelorin::validator {
namespace {

// One rule of a public rule set, its texts with white space runs made single spaces.
struct PublicRule {
    std::string object;
    std::string description;
    std::string test;
    std::string message;
};

using RuleId = std::pair<std::string, int>; // clause, test number

std::string collapsed(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::string word;
    std::string result;
    while (words >> word) {
        result += (result.empty() ? "" : " ") + word;
    }
    return result;
}

std::string textOf(xmlNodePtr node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return collapsed(text);
}

std::string attributeOf(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

xmlNodePtr child(xmlNodePtr node, std::string_view name) {
    for (xmlNodePtr kid = node ? node->children : nullptr; kid; kid = kid->next) {
        if (kid->type == XML_ELEMENT_NODE && reinterpret_cast<const char*>(kid->name) == name) {
            return kid;
        }
    }
    return nullptr;
}

// The rules of one set file of the shared rules folder, by clause and test number.
std::map<RuleId, PublicRule> readRuleSet(const std::string& file) {
    std::string path = (test::corpusFolder() / ".." / "rules" / file).string();
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR), &xmlFreeDoc);
    std::map<RuleId, PublicRule> rules;
    if (!document) {
        return rules;
    }
    xmlNodePtr list = child(xmlDocGetRootElement(document.get()), "rules");
    for (xmlNodePtr rule = list ? list->children : nullptr; rule; rule = rule->next) {
        xmlNodePtr id = child(rule, "id");
        if (!id) {
            continue;
        }
        RuleId key{attributeOf(id, "clause"), std::stoi(attributeOf(id, "testNumber"))};
        rules[key] = {attributeOf(rule, "object"), textOf(child(rule, "description")),
                      textOf(child(rule, "test")), textOf(child(child(rule, "error"), "message"))};
    }
    return rules;
}

struct RuleSetCase {
    const char* flavour;
    const char* file;
    std::size_t size;
};

class PublicRuleSet : public testing::TestWithParam<RuleSetCase> {};

// Every rule the flavour reports is a rule of its public set, under the same clause and test
// number and with the set's own object, description, test and message; none is there twice
// and each has a check.
// The set's rules that have no check yet are listed.
TEST_P(PublicRuleSet, EveryReportedRuleIsTheSetsOwn) {
    const RuleSetCase& c = GetParam();
    const std::map<RuleId, PublicRule> published = readRuleSet(c.file);
    ASSERT_EQ(published.size(), c.size) << c.file << " could not be read";
    std::set<RuleId> implemented;
    for (RuleTable table : Profile::forFlavour(*Flavour::parse(c.flavour)).tables) {
        for (const Rule& rule : table) {
            RuleId id{std::string(rule.clause), rule.testNumber};
            std::string name = id.first + "-" + std::to_string(id.second);
            EXPECT_TRUE(implemented.insert(id).second) << name << " is implemented twice";
            EXPECT_NE(rule.check, nullptr) << name << " has no check";
            auto found = published.find(id);
            ASSERT_NE(found, published.end()) << name << " is not in " << c.file;
            EXPECT_EQ(rule.object, found->second.object) << name;
            EXPECT_EQ(collapsed(rule.description), found->second.description) << name;
            EXPECT_EQ(collapsed(rule.test), found->second.test) << name;
            EXPECT_EQ(collapsed(rule.message), found->second.message) << name;
        }
    }
    std::string missing;
    for (const auto& [id, rule] : published) {
        if (implemented.count(id) == 0) {
            missing += " " + id.first + "-" + std::to_string(id.second);
        }
    }
    RecordProperty("notImplemented", missing);
    if (!missing.empty()) {
        std::cout << c.file << ": not implemented yet:" << missing << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flavours, PublicRuleSet,
    testing::Values(RuleSetCase{"ua1", "PDFUA-1.xml", 106}, RuleSetCase{"ua2", "PDFUA-2.xml", 91},
                    RuleSetCase{"1a", "PDFA-1A.xml", 135}, RuleSetCase{"1b", "PDFA-1B.xml", 129},
                    RuleSetCase{"2a", "PDFA-2A.xml", 153}, RuleSetCase{"2b", "PDFA-2B.xml", 144},
                    RuleSetCase{"2u", "PDFA-2U.xml", 146}, RuleSetCase{"3a", "PDFA-3A.xml", 155},
                    RuleSetCase{"3b", "PDFA-3B.xml", 146}, RuleSetCase{"3u", "PDFA-3U.xml", 148},
                    RuleSetCase{"4", "PDFA-4.xml", 109}, RuleSetCase{"4e", "PDFA-4E.xml", 109},
                    RuleSetCase{"4f", "PDFA-4F.xml", 109}),
    [](const auto& parameter) { return std::string(parameter.param.flavour); });

// Every PDF/A check serves rules that exist: each part it names has a public rule under its
// clause and test number.
TEST(PublicRuleSet, EveryPdfaCheckNamesAPublicRule) {
    for (PdfaCheckTable table : PdfaRuleSet::checkTables()) {
        for (const PdfaCheck& check : table) {
            for (char part : check.parts) {
                EXPECT_TRUE(PdfaRuleSet::isPublic(part - '0', check.clause, check.testNumber))
                    << "ISO 19005-" << part << " has no rule " << check.clause << "-"
                    << check.testNumber;
            }
        }
    }
}

// The profile name says which flavour ran and, until its set is whole, how much of it.
TEST(PublicRuleSet, PdfaProfileNamesSayWhatWasChecked) {
    const Flavour flavour = *Flavour::parse("2b");
    const std::string name = Profile::forFlavour(flavour).name;
    EXPECT_TRUE(name.starts_with("PDF/A-2B validation profile")) << name;
    const std::size_t checked = PdfaRuleSet::implemented(flavour).size();
    EXPECT_EQ(name.find("subset") != std::string::npos, checked < PdfaRuleSet::size(flavour));
    EXPECT_EQ(PdfaRuleSet::size(flavour), 144u);
}

// A PDF/UA-2 row that names a PDF/UA-1 rule that does not exist is refused when the tables are
// built, not left to fail when a document is checked.
TEST(PublicRuleSet, ARestatedRuleMustExist) {
    EXPECT_EQ(RuleTables::sameAs("7.1", 3).testNumber, 3);
    EXPECT_THROW(RuleTables::sameAs("7.1", 99), std::logic_error);
    EXPECT_THROW(RuleTables::sameAs("8.2.5.2", 1), std::logic_error);
}

} // namespace
} // namespace pelorin::validator

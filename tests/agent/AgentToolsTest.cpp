/*
 * Checks the table of agent tools: names and order, which tools take a project revision, the hints
 * some of them publish and the limits in their argument schemas. The helpers look a tool up by
 * name and either walk its JSON schema or run AgentSchema::validate on sample arguments, which
 * gives a failure code or "passes". No tool is run here, so a passing case says only that the
 * arguments fit the schema. Tool names are written out in the tests, so adding, renaming or moving
 * a tool means changing them here too.
 */
#include "core/agent/AgentTools.h"

#include "core/agent/AgentSchema.h"
#include "core/model/RoleMappingEdit.h"
#include "core/model/StructureItem.h"

#include "tests/agent/FailureCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using json::Value;

// Tools whose required arguments must begin with project_id and expected_revision. The list is
// checked both ways, so a tool that gains or loses that pair has to be added or removed here.
const std::vector<std::string> revisionTools = {"pelorin_open_document", "pelorin_apply_repairs",
                                                "pelorin_validate",      "pelorin_recognize_text",
                                                "pelorin_undo",          "pelorin_redo",
                                                "pelorin_export",        "pelorin_add_observation"};

const Value& properties(const std::string& tool) {
    // named() gives nullptr for an unknown name, so callers must pass the exact name of an
    // existing tool. The result refers into that tool's own schema and is not a copy.
    return AgentTools::named(tool)->schema.at("properties");
}

const Value& editsProperties() {
    return properties("pelorin_apply_repairs").at("edits").at("properties");
}

std::string outcome(const std::string& tool, const Value& arguments) {
    // Only an AgentFailure is turned into its code; an exception of another type passes through
    // and fails the test.
    return test::failureCode(
        [&] { AgentSchema::validate(arguments, AgentTools::named(tool)->schema); });
}

// Checks that every node of a schema bounds what it accepts, and returns the depth of its deepest
// value below the top.
int expectExplicitLimits(const Value& schema, const std::string& path, int depth = 0) {
    const std::string type = schema.at("type");
    if (type == "object") {
        // Unknown keys must be refused outright, otherwise an argument with no limits of its own
        // could slip in beside the listed ones.
        EXPECT_EQ(schema.at("additionalProperties"), false) << path;
        EXPECT_TRUE(schema.at("properties").is_object()) << path;
        for (const auto& name : schema.at("required"))
            EXPECT_TRUE(schema.at("properties").contains(name)) << path << " requires " << name;
        // An object without properties counts as its own depth; otherwise the deepest property
        // decides.
        int deepest = depth;
        for (const auto& [name, property] : schema.at("properties").items())
            deepest =
                std::max(deepest, expectExplicitLimits(property, path + "." + name, depth + 1));
        return deepest;
    }
    if (type == "array") {
        // The array and its elements are separate levels, so an array at depth 2 has its items
        // checked at depth 3.
        EXPECT_TRUE(schema.at("maxItems").is_number_integer()) << path;
        return expectExplicitLimits(schema.at("items"), path + "[]", depth + 1);
    }
    // The != between two booleans demands exactly one of the two: free text needs a maximum
    // length, while a fixed choice is already bounded by its list. Numbers need both ends of their
    // range, and a boolean needs nothing.
    if (type == "string")
        EXPECT_TRUE(schema.contains("maxLength") != schema.contains("enum")) << path;
    else if (type == "integer" || type == "number")
        EXPECT_TRUE(schema.at("minimum").is_number() && schema.at("maximum").is_number()) << path;
    else
        EXPECT_EQ(type, "boolean") << path;
    return depth;
}

TEST(AgentTools, NamesInOrder) {
    std::vector<std::string> names;
    for (const auto& tool : AgentTools::all())
        names.push_back(tool.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "pelorin_status", "pelorin_list_documents", "pelorin_open_document",
                         "pelorin_inspect", "pelorin_findings", "pelorin_apply_repairs",
                         "pelorin_validate", "pelorin_recognize_text", "pelorin_read_text",
                         "pelorin_preview_page", "pelorin_job", "pelorin_cancel", "pelorin_undo",
                         "pelorin_redo", "pelorin_export", "pelorin_navigate",
                         "pelorin_review_checklist", "pelorin_add_observation"}));
    // Lookup is exact: other case, a missing prefix or a trailing space finds nothing.
    EXPECT_EQ(AgentTools::named("pelorin_Status"), nullptr);
    EXPECT_EQ(AgentTools::named("status"), nullptr);
    EXPECT_EQ(AgentTools::named("pelorin_status "), nullptr);
    // Comparing addresses shows that named() points into all() itself. Index 10 counts from zero,
    // so it is the eleventh name in the list above.
    EXPECT_EQ(AgentTools::named("pelorin_job"), &AgentTools::all()[10]);
}

TEST(AgentTools, RevisionArgumentsComeFirstOnEveryChangingTool) {
    for (const auto& tool : AgentTools::all()) {
        const Value& required = tool.schema.at("required");
        const bool takesRevision =
            std::ranges::find(revisionTools, tool.name) != revisionTools.end();
        // The size is tested first so that the two elements are read only when they exist.
        // Comparing with takesRevision also fails a tool that starts with the pair but is not in
        // revisionTools.
        EXPECT_EQ(required.size() >= 2 && required[0] == "project_id" &&
                      required[1] == "expected_revision",
                  takesRevision)
            << tool.name;
        if (takesRevision) {
            EXPECT_TRUE(tool.mutation) << tool.name;
            EXPECT_EQ(tool.schema.at("properties").at("expected_revision"),
                      AgentSchema::revision().at("expected_revision"));
        }
    }
}

TEST(AgentTools, Annotations) {
    const struct {
        const char* tool;
        bool readOnly;
    } cases[] = {{"pelorin_navigate", false},
                 {"pelorin_cancel", false},
                 {"pelorin_job", true},
                 {"pelorin_status", true},
                 {"pelorin_export", false}};
    for (const auto& c : cases) {
        const Value annotations = AgentTools::named(c.tool)->object().at("annotations");
        // The whole object is compared, so an extra or missing hint fails too. In these cases
        // destructiveHint is the opposite of readOnlyHint.
        EXPECT_EQ(annotations, (Value{{"readOnlyHint", c.readOnly},
                                      {"destructiveHint", !c.readOnly},
                                      {"openWorldHint", false}}))
            << c.tool;
    }
    const auto mutations = std::ranges::count_if(
        AgentTools::all(), [](const AgentTool& tool) { return tool.mutation; });
    // The eight revisionTools are already required to be mutations, so ten means that two more
    // tools are marked as mutations without starting with the revision pair.
    EXPECT_EQ(mutations, 10);
}

TEST(AgentTools, EverySchemaNodeHasExplicitLimits) {
    int deepest = 0;
    for (const auto& tool : AgentTools::all())
        deepest = std::max(deepest, expectExplicitLimits(tool.schema, tool.name));
    // Counted from the tool's schema at 0: edits 1, unicode_maps 2, its item 3, mappings 4, its
    // item 5, code 6. A deeper schema needs this number raised.
    EXPECT_EQ(deepest, 6); // edits.unicode_maps[].mappings[].code
}

TEST(AgentTools, RoleChoicesAreThePlanAndRoleMapRoles) {
    // Arrays compare element by element, so the published choices must match the source list in
    // order as well as in content.
    const Value structureRoles =
        editsProperties().at("structure").at("items").at("properties").at("role").at("enum");
    EXPECT_EQ(structureRoles, Value(StructureItem::roles()));
    const Value standardRoles =
        editsProperties().at("role_map").at("items").at("properties").at("standard").at("enum");
    const auto& expected = RoleMappingEdit::standardRoles();
    EXPECT_EQ(standardRoles, Value(std::vector<std::string>(expected.begin(), expected.end())));
}

TEST(AgentTools, ArgumentCases) {
    // The arguments are built up in steps, each a copy of the one before with one thing added or
    // changed, so a refusal can only come from that last step. The project "none" need not exist,
    // as only the schema looks at it.
    const Value revision = {{"project_id", "none"}, {"expected_revision", 0}};
    Value emptyEdits = revision;
    emptyEdits["edits"] = Value::object();
    Value field = {{"id", "f1"},     {"name", "email"},   {"label", "Email"},
                   {"kind", "text"}, {"page", 1},         {"bounds", {10, 20.5, 30}},
                   {"parent", ""},   {"required", false}, {"multiline", false}};
    Value newField = emptyEdits;
    newField["edits"]["new_fields"] = Value::array({field});
    Value fiveBounds = newField;
    // Three numbers pass and five are refused, so the schema bounds the count from above without
    // demanding a full set.
    fiveBounds["edits"]["new_fields"][0]["bounds"] = {1, 2, 3, 4, 5};
    Value ocr = revision;
    ocr["force_ocr"] = true;
    const struct {
        const char* name;
        std::string tool;
        Value arguments;
        const char* outcome;
    } cases[] = {
        {"status without arguments", "pelorin_status", Value::object(), "passes"},
        {"status with a key", "pelorin_status", {{"include_content", false}}, "invalid_arguments"},
        {"checklist with a key", "pelorin_review_checklist", {{"page", 1}}, "invalid_arguments"},
        {"empty edits", "pelorin_apply_repairs", emptyEdits, "passes"},
        {"edits missing", "pelorin_apply_repairs", revision, "invalid_arguments"},
        {"three bounds", "pelorin_apply_repairs", newField, "passes"},
        {"five bounds", "pelorin_apply_repairs", fiveBounds, "invalid_arguments"},
        {"recognition with force_ocr", "pelorin_recognize_text", ocr, "passes"},
        {"validate without revision", "pelorin_validate", Value::object(), "invalid_arguments"},
        {"inspect limit 0", "pelorin_inspect", {{"limit", 0}}, "invalid_arguments"},
        {"navigate to Checks", "pelorin_navigate", {{"panel", "Checks"}}, "passes"},
        {"navigate to checks", "pelorin_navigate", {{"panel", "checks"}}, "invalid_arguments"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.tool, c.arguments), c.outcome) << c.name;
}

} // namespace
} // namespace pelorin

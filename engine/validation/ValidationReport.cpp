/*
 * Turns the validator's XML into a MachineValidation. parse finds the first validationReport
 * element, derives the status from two of its attributes and passes each failed rule under details
 * to failedRule, which gathers the rule's fields and the contexts of its failed checks. The
 * helpers return copied strings, so the result does not depend on the XML tree, which is released
 * when parse returns.
 */
#include "engine/validation/ValidationReport.h"

#include "core/base/LocalError.h"
#include "core/xml/UntrustedXml.h"

#include <libxml/tree.h>

#include <string>

namespace pelorin::engine::ValidationReport {

namespace {

constexpr const char* unreadableSentence =
    "The validator's report could not be read. No validation result is recorded.";

// Compares the local name only, so an element matches whatever namespace it is in.
bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

std::string attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    // A missing attribute reads as an empty string, which equals none of the expected values and
    // so counts as not failed, not compliant or not ended.
    if (value == nullptr)
        return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string content(const xmlNode* node) {
    // Joins the text of all descendants, so text inside nested markup is kept. The returned buffer
    // belongs to the caller and is freed after the copy.
    xmlChar* value = xmlNodeGetContent(node);
    if (value == nullptr)
        return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// Looks at direct children only, unlike find, so an element of the same name deeper down is not
// picked up.
const xmlNode* child(const xmlNode* parent, const char* name) {
    for (const xmlNode* node = parent->children; node != nullptr; node = node->next) {
        if (named(node, name))
            return node;
    }
    return nullptr;
}

// The first element of that name in document order, searched without recursion.
const xmlNode* find(const xmlNode* root, const char* name) {
    const xmlNode* node = root;
    while (node != nullptr) {
        if (named(node, name))
            return node;
        if (node->children != nullptr) {
            node = node->children;
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling. If a holds b and d, and b holds
        // c, the walk goes from c up to b and on to d. Stopping at root keeps it inside the
        // subtree.
        while (node != nullptr && node != root && node->next == nullptr)
            node = node->parent;
        if (node == nullptr || node == root)
            return nullptr;
        node = node->next;
    }
    return nullptr;
}

ValidationRule failedRule(const xmlNode* rule) {
    ValidationRule result;
    result.specification = attribute(rule, "specification");
    result.clause = attribute(rule, "clause");
    result.test = attribute(rule, "testNumber");
    if (const xmlNode* description = child(rule, "description")) {
        result.description = content(description);
    }
    std::vector<std::string> contexts;
    for (const xmlNode* check = rule->children; check != nullptr; check = check->next) {
        if (!named(check, "check") || attribute(check, "status") != "failed")
            continue;
        // Counts contexts kept, not checks seen: of 60 failed checks with a context the first 50
        // are kept, and a failed check without one takes no place.
        if (contexts.size() == maximumContextsPerRule)
            break;
        if (const xmlNode* context = child(check, "context"))
            contexts.push_back(content(context));
    }
    if (!contexts.empty())
        result.contexts = std::move(contexts);
    return result;
}

} // namespace

MachineValidation parse(std::string_view xml) {
    const auto document = parseUntrustedXml(xml, "report.xml");
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (root == nullptr)
        throw LocalError(unreadableSentence);
    const xmlNode* report = find(root, "validationReport");
    if (report == nullptr)
        throw LocalError(unreadableSentence);

    MachineValidation result;
    const bool compliant = attribute(report, "isCompliant") == "true";
    const bool ended = attribute(report, "jobEndStatus") == "normal";
    // The end status is tested first, so a run that did not end normally is incomplete even when
    // isCompliant is true. A normal run without isCompliant is a fail.
    result.status = !ended ? incompleteStatus : compliant ? passStatus : failStatus;
    result.profile = attribute(report, "profileName");
    // Without a details element the rule list stays empty; the status does not depend on it.
    if (const xmlNode* details = child(report, "details")) {
        for (const xmlNode* rule = details->children; rule != nullptr; rule = rule->next) {
            if (named(rule, "rule") && attribute(rule, "status") == "failed") {
                result.failedRules.push_back(failedRule(rule));
            }
        }
    }
    result.humanReview = humanReviewStatement;
    result.readerTesting = readerTestingStatement;
    return result;
}

} // namespace pelorin::engine::ValidationReport

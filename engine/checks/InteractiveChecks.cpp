#include "engine/checks/InteractiveChecks.h"

#include "core/base/Text.h"
#include "engine/inspect/Numbers.h"

#include <algorithm>

namespace pelorin::engine::InteractiveChecks {

namespace {

using namespace InspectionChecks;

bool blank(const std::string& text) {
    return Text::trim(text).empty();
}

} // namespace

Finding forms(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Form fields";
    const auto& fields = context.inspection.forms;
    if (fields.empty()) {
        return finding(id, title, notPresent, "This PDF has no form fields.");
    }
    Problems problems;
    problems.add(static_cast<std::size_t>(std::ranges::count_if(
                     fields, [](const auto& field) { return blank(field.label); })),
                 "form field has", "form fields have",
                 " no name that screen readers can announce.");
    if (context.tagged()) {
        problems.add(context.facts.untaggedWidgets, "form field control is",
                     "form field controls are", " not tagged.");
    }
    return problems.result(id, title, "Every form field has a name that screen readers announce.");
}

Finding buttonStates(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Check boxes and radio buttons";
    const auto& fields = context.inspection.forms;
    const auto buttons = std::ranges::count_if(
        fields, [](const auto& field) { return field.buttonStates.has_value(); });
    if (buttons == 0) {
        return finding(id, title, notPresent, "This PDF has no check boxes or radio buttons.");
    }
    Problems problems;
    problems.add(
        static_cast<std::size_t>(std::ranges::count_if(
            fields, [](const auto& field) { return !field.stateIssue.value_or("").empty(); })),
        "check box or radio group does", "check boxes or radio groups do",
        " not show its saved state correctly.");
    return problems.result(id, title, "Every check box and radio button shows its saved state.");
}

Finding links(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Links";
    const auto& links = context.inspection.links;
    if (links.empty()) {
        return finding(id, title, notPresent, "This PDF has no links.");
    }
    Problems problems;
    problems.add(static_cast<std::size_t>(std::ranges::count_if(
                     links, [](const auto& link) { return blank(link.label); })),
                 "link has", "links have", " no description of where it leads.");
    if (context.tagged()) {
        problems.add(context.facts.untaggedLinks, "link is", "links are", " not tagged.");
    }
    return problems.result(id, title, "Every link describes where it leads.");
}

// A page with annotations moves the Tab key through them in the order of the tags only with
// /Tabs /S (ISO 14289-1, 7.18.3): a fault of its own, repaired by the tab order setting rather
// than by editing the tags.
Finding tabOrder(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Tab order";
    if (const auto pages = context.facts.pagesWithoutTabOrder; pages > 0) {
        return finding(id, title, fail,
                       counted(pages, "page with links or form fields does",
                               "pages with links or form fields do") +
                           " not follow the tag order when moving with the Tab key.");
    }
    if (context.inspection.links.empty() && context.inspection.forms.empty()) {
        return finding(id, title, notPresent, "This PDF has no links or form fields.");
    }
    return finding(id, title, pass,
                   "The Tab key moves through links and form fields in the order of the tags.");
}

Finding navigation(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Bookmarks";
    const auto& inspection = context.inspection;
    if (!inspection.outline || !inspection.navigationReason.value_or("").empty()) {
        return finding(id, title, needsReview,
                       sentences({"The bookmarks could not be read.",
                                  inspection.navigationReason.value_or("")}));
    }
    if (!inspection.hasBookmarks) {
        if (inspection.pageCount >= longDocumentPages) {
            return finding(id, title, fail,
                           "This document has " + Numbers::integer(inspection.pageCount) +
                               " pages but no bookmarks to find its sections by.");
        }
        return finding(id, title, notPresent, "This short document has no bookmarks.");
    }
    Problems problems;
    problems.add(static_cast<std::size_t>(std::ranges::count_if(
                     *inspection.outline, [](const auto& entry) { return !entry.page; })),
                 "bookmark leads", "bookmarks lead", " nowhere in this document.");
    // A PDF 2.0 document is validated against PDF/UA-2, whose destinations inside the document
    // lead to structure elements (ISO 14289-2, 8.8).
    if (inspection.pdfVersion.starts_with("2.")) {
        problems.add(static_cast<std::size_t>(std::ranges::count_if(
                         *inspection.outline,
                         [](const auto& entry) { return entry.page && !entry.element; })),
                     "bookmark leads", "bookmarks lead",
                     " to a page but not to a tag, as PDF/UA-2 requires of a PDF 2.0 document.");
    }
    return problems.result(id, title, "The document has bookmarks that lead to its pages.");
}

} // namespace pelorin::engine::InteractiveChecks

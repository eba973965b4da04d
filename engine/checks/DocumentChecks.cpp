#include "engine/checks/DocumentChecks.h"

#include "core/base/Text.h"
#include "engine/inspect/RoleMap.h"

#include <algorithm>
#include <map>

namespace pelorin::engine::DocumentChecks {

namespace {

using namespace InspectionChecks;

// What the pages show, by page, from the marked content and the page content items.
struct PageKinds {
    bool known = false; // some section told what the pages show
    std::map<std::int64_t, bool> text;
    std::map<std::int64_t, bool> image;

    void add(std::optional<std::int64_t> page, const std::string& kind) {
        if (!page) {
            return;
        }
        text[*page] = text[*page] || kind == "text";
        image[*page] = image[*page] || kind == "image";
    }

    bool empty() const { return text.empty(); }

    std::size_t pagesWithImagesOnly() const {
        return static_cast<std::size_t>(std::ranges::count_if(
            image, [this](const auto& entry) { return entry.second && !text.at(entry.first); }));
    }
};

PageKinds pageKinds(const PDFInspection& inspection) {
    PageKinds kinds;
    if (inspection.nodeMarks && inspection.unmarked) {
        kinds.known = true;
        for (const auto& [node, marks] : *inspection.nodeMarks) {
            for (const auto& mark : marks) {
                kinds.add(mark.page, mark.kind);
            }
        }
        for (const auto& mark : *inspection.unmarked) {
            kinds.add(mark.page, mark.kind);
        }
    }
    if (inspection.content) {
        kinds.known = true;
        for (const auto& item : *inspection.content) {
            kinds.add(item.page, item.kind);
        }
    }
    return kinds;
}

bool hasUnreadableCharacters(const PDFFont& font) {
    return std::ranges::any_of(font.codes,
                               [](const UnicodeMapping& code) { return code.text.empty(); });
}

std::size_t unmarkedContent(const PDFInspection& inspection) {
    if (!inspection.unmarked) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::ranges::count_if(*inspection.unmarked, [](const auto& mark) {
            return mark.kind != "link"; // untagged links are the links check's concern
        }));
}

} // namespace

Finding tags(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Tagged structure";
    const auto& facts = context.facts;
    // Content that could not be decoded: no repair can tag it or mark it as decoration.
    const auto barred = facts.barredPages == 0
                            ? std::string()
                            : counted(facts.barredPages, "page holds", "pages hold") +
                                  " content that could not be decoded, which stays neither "
                                  "tagged nor marked as decoration.";
    if (!context.tagged()) {
        return finding(id, title, fail,
                       sentences({facts.tagTreeUnreadable
                                      ? "This PDF's tag tree is damaged and could not be read."
                                      : "This PDF has no tags, so assistive technology cannot "
                                        "tell its headings, paragraphs, lists and tables apart.",
                                  barred}));
    }
    Problems problems;
    if (!barred.empty()) {
        problems.add(barred);
    }
    if (!facts.marked) {
        problems.add("The file does not declare itself as tagged.");
    }
    problems.add(facts.repeatedTags, "tag appears", "tags appear",
                 " more than once in the tag tree.");
    if (facts.tagTreeTruncated) {
        problems.add("The tag tree is too large or too deep to be read completely.");
    }
    problems.add(unmarkedContent(context.inspection),
                 "piece of page content belongs to no tag and is",
                 "pieces of page content belong to no tag and are", " not marked as decoration.");
    problems.add(facts.crossedMarks, "piece of page content is", "pieces of page content are",
                 " marked both as decoration and as part of a tag, one inside the other.");
    if (problems.empty() && !context.inspection.unmarked) {
        return finding(id, title, needsReview,
                       "This PDF is tagged, but its page content could not be compared with its "
                       "tags.");
    }
    return problems.result(id, title,
                           "Every piece of page content belongs to a tag or is marked as "
                           "decoration.");
}

Finding title(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Document title";
    if (Text::trim(context.inspection.title).empty()) {
        return finding(id, title, fail,
                       "This PDF has no title. Give it a title that says what the document is.");
    }
    if (!context.facts.displaysTitle) {
        return finding(id, title, fail,
                       "The document has a title, but PDF readers are told to show the file name "
                       "instead.");
    }
    return finding(id, title, pass, "The document has a title, and PDF readers show it.");
}

Finding language(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Document language";
    const auto& language = context.inspection.language;
    if (language.empty()) {
        return finding(id, title, fail,
                       "No document language is set, so screen readers may pronounce the text "
                       "wrongly.");
    }
    if (!Text::isLanguageTag(language)) {
        return finding(id, title, fail,
                       "The document language is not a valid language code such as en or en-GB.");
    }
    // The reader judges each tag's own language entry (an empty one too) as it reads it.
    Problems problems;
    problems.add(static_cast<std::size_t>(std::ranges::count_if(
                     context.inspection.nodes,
                     [](const auto& node) { return node.languageIssue.has_value(); })),
                 "tag has", "tags have", " a language that is not a valid language code.");
    return problems.result(id, title, "The document language is set.");
}

Finding fonts(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Fonts";
    const auto& inspection = context.inspection;
    if (!inspection.fonts || !inspection.fontReason.value_or("").empty()) {
        return finding(
            id, title, needsReview,
            sentences({"The fonts could not be inspected.", inspection.fontReason.value_or("")}));
    }
    if (inspection.fonts->empty()) {
        return finding(id, title, notPresent, "This PDF shows no text, so it uses no fonts.");
    }
    Problems problems;
    problems.add(static_cast<std::size_t>(std::ranges::count_if(
                     *inspection.fonts, [](const auto& font) { return !font.embedded; })),
                 "font is", "fonts are", " not embedded in the file.");
    problems.add(
        static_cast<std::size_t>(std::ranges::count_if(*inspection.fonts, hasUnreadableCharacters)),
        "font has", "fonts have", " characters that do not map to readable text.");
    return problems.result(id, title,
                           "Every font is embedded and maps its characters to readable text.");
}

Finding text(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Readable text";
    const auto kinds = pageKinds(context.inspection);
    if (!kinds.known) {
        return finding(id, title, needsReview,
                       "The page content could not be read, so whether the pages carry real text "
                       "could not be checked.");
    }
    if (kinds.empty()) {
        return finding(id, title, notPresent, "The pages show no text or images.");
    }
    if (const auto scans = kinds.pagesWithImagesOnly(); scans > 0) {
        return finding(id, title, fail,
                       counted(scans, "page shows", "pages show") +
                           " images but no text and may be scanned. Recognize their text.");
    }
    return finding(id, title, pass, "The pages carry real text that can be read and searched.");
}

Finding visual(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Color and contrast";
    const auto kinds = pageKinds(context.inspection);
    const bool drawsGraphics = context.inspection.graphics && !context.inspection.graphics->empty();
    if (kinds.known && kinds.empty() && !drawsGraphics) {
        return finding(id, title, notPresent, "The pages show nothing whose color could matter.");
    }
    return finding(id, title, needsReview,
                   "Check that text and graphics have enough contrast and that no information "
                   "relies on color alone.");
}

Finding semantics(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Meaning of tags";
    if (!context.tagged()) {
        return finding(id, title, notPresent,
                       "This PDF has no tags whose meaning could be checked.");
    }
    std::size_t unmapped = 0;
    std::size_t overrides = 0;
    for (const auto& entry : context.inspection.roleMap.value_or(std::vector<PDFRoleMapping>{})) {
        unmapped += entry.uses > 0 && !RoleMap::isStandard(entry.standard) ? 1 : 0;
        overrides += entry.invalidStandardOverride ? 1 : 0;
    }
    Problems problems;
    problems.add(unmapped, "custom tag type is", "custom tag types are",
                 " not mapped to a standard type.");
    problems.add(overrides, "standard tag type is", "standard tag types are",
                 " redefined by the role map.");
    if (!problems.empty()) {
        return problems.result(id, title, "");
    }
    return finding(id, title, needsReview,
                   "Check that each tag's type matches its content: headings are headings, lists "
                   "are lists and quotations are quotations.");
}

Finding assistiveTechnology(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Screen reader test";
    if (context.inspection.pageCount < 1) {
        return finding(id, title, notPresent, "This PDF has no pages.");
    }
    return finding(id, title, needsReview,
                   "Read the document with a screen reader to confirm that it is announced in a "
                   "sensible order and that nothing is missing.");
}

} // namespace pelorin::engine::DocumentChecks

#include "validator/ContentFacts.h"

#include <algorithm>

namespace pelorin::validator {

namespace {

// The codes of a font that later pages show: as many as the cap leaves room for.
void addCodes(std::set<std::uint32_t>& codes, const std::set<std::uint32_t>& later) {
    for (std::uint32_t code : later) {
        if (codes.size() >= FontUse::maximumCodes) {
            return;
        }
        codes.insert(code);
    }
}

void addFont(FontUse& use, FontUse&& later, const ContentFacts::Adopt& adopt, bool first) {
    if (first) {
        use.font = adopt(later.font);
        use.context = std::move(later.context);
    }
    use.visible = use.visible || later.visible;
    addCodes(use.codes, later.codes);
    addCodes(use.codesWithoutAlternative, later.codesWithoutAlternative);
    addCodes(use.codesWithoutActualText, later.codesWithoutActualText);
    use.unmatchedCodes = use.unmatchedCodes || later.unmatchedCodes;
}

void addForm(FormUse& use, FormUse&& later, const ContentFacts::Adopt& adopt, bool first) {
    if (first) {
        use.form = adopt(later.form);
    }
    if (use.context.empty()) {
        use.context = std::move(later.context);
    }
    use.uses += later.uses;
    use.hasMarkedContentIds = use.hasMarkedContentIds || later.hasMarkedContentIds;
}

} // namespace

void ContentFacts::append(ContentFacts&& later, const std::vector<std::string>& intentOrder,
                          const Adopt& adopt) {
    items += later.items;
    untagged.append(std::move(later.untagged));
    artifacts += later.artifacts;
    artifactInTagged.append(std::move(later.artifactInTagged));
    taggedSequences += later.taggedSequences;
    taggedInArtifact.append(std::move(later.taggedInArtifact));
    textItems += later.textItems;
    textWithoutLanguage.append(std::move(later.textWithoutLanguage));
    languages.append(std::move(later.languages));
    actualTexts.append(std::move(later.actualTexts));
    for (std::size_t index = 0; index < spanTexts.size(); ++index) {
        spanTexts[index] += later.spanTexts[index];
        spanTextsWithoutLanguage[index].append(std::move(later.spanTextsWithoutLanguage[index]));
    }
    signatureGraphics += later.signatureGraphics;
    signatureGraphicsWithoutAlt.append(std::move(later.signatureGraphicsWithoutAlt));
    for (auto& [id, use] : later.fonts) {
        auto [entry, added] = fonts.try_emplace(id);
        addFont(entry->second, std::move(use), adopt, added);
    }
    for (auto& [id, use] : later.forms) {
        auto [entry, added] = forms.try_emplace(id);
        addForm(entry->second, std::move(use), adopt, added);
    }
    unreadablePages.insert(unreadablePages.end(), later.unreadablePages.begin(),
                           later.unreadablePages.end());
    undefinedOperators.append(std::move(later.undefinedOperators));
    inlineImageFilters += later.inlineImageFilters;
    inlineImageFiltersNotAdmitted.append(std::move(later.inlineImageFiltersNotAdmitted));
    extremeNumbers.append(std::move(later.extremeNumbers));
    longStrings.append(std::move(later.longStrings));
    longNames.append(std::move(later.longNames));
    if (later.deepestSave > deepestSave) {
        deepestSave = later.deepestSave;
        deepestSaveContext = std::move(later.deepestSaveContext);
    }
    deviceColours.insert(deviceColours.end(), std::make_move_iterator(later.deviceColours.begin()),
                         std::make_move_iterator(later.deviceColours.end()));
    inheritedResources.append(std::move(later.inheritedResources));
    undefinedResources.append(std::move(later.undefinedResources));
    overprintedIccCmyk.append(std::move(later.overprintedIccCmyk));
    for (IccCmykUse& use : later.iccCmykColours) {
        use.profile = adopt(use.profile);
        use.blendingProfile = adopt(use.blendingProfile);
        iccCmykColours.push_back(std::move(use));
    }
    for (auto& [id, found] : later.xobjects) {
        if (xobjects.count(id) == 0) {
            xobjects.emplace(id, FoundObject{adopt(found.object), std::move(found.context)});
        }
    }
    for (InlineImage& image : later.inlineImages) {
        if (inlineImages.size() >= maximumInlineImages) {
            break;
        }
        inlineImages.push_back({adopt(image.dictionary), std::move(image.context)});
    }
    for (const std::string& intent : intentOrder) {
        if (renderingIntents.size() >= maximumRenderingIntents) {
            break;
        }
        renderingIntents.try_emplace(intent, std::move(later.renderingIntents[intent]));
    }
}

} // namespace pelorin::validator

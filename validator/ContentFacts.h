#pragma once

#include "validator/Findings.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pelorin::validator {

// A font that content shows text with.
struct FontUse {
    static constexpr std::size_t maximumCodes = 65536;

    QPDFObjectHandle font;
    std::string context;           // where it is first used, ending with the font's label
    bool visible = false;          // shown with a text rendering mode other than 3 (invisible)
    std::set<std::uint32_t> codes; // character codes shown, up to maximumCodes
    // Of those, the codes shown in real content (not in an artifact) of a page without an
    // ActualText or Alt of an enclosing marked-content sequence or structure element.
    std::set<std::uint32_t> codesWithoutAlternative;
};

// A form XObject that content paints.
struct FormUse {
    QPDFObjectHandle form;
    std::string context;
    int uses = 0;
    bool hasMarkedContentIds = false;
};

// Everything the checks need from the page content, collected in one pass over the content
// streams of all pages (and the form XObjects they paint).
struct ContentFacts {
    std::size_t items = 0; // text, path, image and shading operators that put marks on a page
    Findings untagged;     // items neither in tagged content nor in an artifact
    std::size_t artifacts = 0;
    Findings artifactInTagged; // Artifact sequences inside tagged content
    std::size_t taggedSequences = 0;
    Findings taggedInArtifact;    // sequences with an MCID inside an Artifact
    std::size_t textItems = 0;    // text operators in real (non-artifact) content
    Findings textWithoutLanguage; // of those, the ones without a language from the content
                                  // or the structure (the catalog's /Lang is not consulted)
    Findings languages;           // every /Lang of a marked-content property list (detail: value)
    Findings actualTexts; // every /ActualText of a marked-content property list (detail: text)
    // Span marked-content sequences with an ActualText, Alt or E entry (in that order), and
    // of those the ones without a language from the content or the structure.
    std::array<std::size_t, 3> spanTexts{};
    std::array<Findings, 3> spanTextsWithoutLanguage;
    // Graphics (paths, images, shadings) in the appearances of signature fields, and of those
    // the ones without an /Alt of an enclosing marked-content sequence or of the structure
    // element that holds the field's widget.
    std::size_t signatureGraphics = 0;
    Findings signatureGraphicsWithoutAlt;
    std::map<QPDFObjGen, FontUse> fonts;
    std::map<QPDFObjGen, FormUse> forms;
    // Pages whose content a filter no reader knows (a misspelt /Flatedecode) keeps from being
    // read; their content is not scanned, and the filter rules report the filter.
    std::vector<int> unreadablePages;
    // Operators that ISO 32000 does not define (detail: the operator), even inside BX/EX.
    Findings undefinedOperators;
    // The filters of inline images (/F or /Filter of the BI dictionary), and of those the ones
    // PDF/A-2 and later do not admit in inline images: all but the standard filters without
    // LZWDecode, JBIG2Decode, JPXDecode and Crypt (detail: the name as written).
    std::size_t inlineImageFilters = 0;
    Findings inlineImageFiltersNotAdmitted;
    // Operands of content operators beyond the number limits of PDF/A (detail: the number).
    Findings extremeNumbers;
    // The deepest nesting of q operators (graphics state saves) and where it is reached.
    int deepestSave = 0;
    std::string deepestSaveContext;
    bool deviceRgb = false;
    bool deviceCmyk = false;
    bool deviceGray = false;
};

} // namespace pelorin::validator

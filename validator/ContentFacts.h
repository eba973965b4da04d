#pragma once

#include "validator/Findings.h"
#include "validator/ObjectGraph.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <cstdint>
#include <functional>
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
    // The codes shown anywhere (artifacts and every rendering mode included) outside every
    // marked-content sequence and structure element with an ActualText.
    std::set<std::uint32_t> codesWithoutActualText;
    // Whether content shows bytes that match no codespace range of the font's CMap, an
    // incomplete code at the end of a string among them: they select CID 0, .notdef
    // (ISO 32000-1, 9.7.6.3).
    bool unmatchedCodes = false;
};

// A form XObject that content paints.
struct FormUse {
    QPDFObjectHandle form;
    std::string context;
    int uses = 0;
    bool hasMarkedContentIds = false;
};

// A device colour space that content paints with and no default colour space of the resources
// replaces (ISO 32000-1, 8.6.5.6).
struct DeviceColourUse {
    std::string space; // "DeviceRGB", "DeviceCMYK" or "DeviceGray"
    int page = 0;      // the index of the page whose content or annotation paints it
    // The blending colour space of the page's transparency group (ColourSpace::blendingKind);
    // empty when the page group has none.
    std::string blendingSpace;
    std::string context; // where it is first used
};

// An ICC-based CMYK colour space that content paints with (ISO 19005-4, 6.2.4.2).
struct IccCmykUse {
    QPDFObjectHandle profile;
    int page = 0;
    // The ICC profile of the blending colour space it is painted in (DeviceColourUse); null when
    // that space is not ICC-based.
    QPDFObjectHandle blendingProfile;
    std::string context; // where it is first used
};

// An inline image (BI ... ID ... EI) of the content: its dictionary with the abbreviated keys
// written out (/BPC as /BitsPerComponent, ISO 32000-1, Table 93) and the values as written.
struct InlineImage {
    QPDFObjectHandle dictionary;
    std::string context;
};

// Everything the checks need from the page content, collected in one pass over the content
// streams of all pages (and the form XObjects they paint).
struct ContentFacts {
    std::size_t items = 0; // text, path, image and shading operators that put marks on a page
    Findings untagged;     // items neither in tagged content nor in an artifact
    std::size_t artifacts = 0;
    Findings artifactInTagged; // Artifact sequences inside tagged content
    std::size_t taggedSequences = 0;
    Findings taggedInArtifact;    // sequences with a claimed MCID inside an Artifact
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
    // Operands of content operators, and the values within them, beyond the number limits of
    // PDF/A (detail: the number), strings longer than 32,767 bytes and names longer than 127
    // bytes (detail: the length).
    Findings extremeNumbers;
    Findings longStrings;
    Findings longNames;
    // The deepest nesting of q operators (graphics state saves) and where it is reached.
    int deepestSave = 0;
    std::string deepestSaveContext;
    // The device colour spaces painted with, once per space, page and blending space: in page
    // content, forms, annotation appearances, patterns, shadings, images (inline ones too),
    // Type 3 glyphs, the bases and alternates of special colour spaces, the initial colour, and
    // as the blending colour space of a transparency group.
    std::vector<DeviceColourUse> deviceColours;
    // Named resources of a content stream found only in the resources of the stream that paints
    // it (a form, pattern or Type 3 font without its own), and ones found in no resource
    // dictionary at all (detail: the category and name, "Font F1").
    Findings inheritedResources;
    Findings undefinedResources;
    // Painting with an ICC-based CMYK colour space while overprinting is on for that painting
    // and the overprint mode is 1 (detail: the mode).
    Findings overprintedIccCmyk;
    // The ICC-based CMYK spaces painted with, once per profile, page and blending profile.
    std::vector<IccCmykUse> iccCmykColours;
    static constexpr std::size_t maximumInlineImages = 10'000;
    static constexpr std::size_t maximumRenderingIntents = 1000;
    // The XObjects that content paints (Do), the soft masks and masks of its images and the
    // appearance streams of annotations, each once, with where it is first met; the context
    // ends with the label of a PDXImage, PDXForm or PDXObject (PostScript).
    std::map<QPDFObjGen, FoundObject> xobjects;
    std::vector<InlineImage> inlineImages; // up to maximumInlineImages
    // The distinct operands of ri operators, as written, each with where it is first used (up to
    // maximumRenderingIntents values).
    std::map<std::string, std::string> renderingIntents;

    // Gives the object of this document that an object of another copy of the same file stands
    // for.
    using Adopt = std::function<QPDFObjectHandle(QPDFObjectHandle)>;
    // Adds the facts of the pages read after these, as if they had been read here in turn:
    // counts add up, findings and uses keep their order, each object keeps where it was first
    // met, caps hold. `intentOrder` lists the operands of later.renderingIntents in the order
    // first met. The objects of `later` belong to the copy `adopt` translates from.
    void append(ContentFacts&& later, const std::vector<std::string>& intentOrder,
                const Adopt& adopt);
};

} // namespace pelorin::validator

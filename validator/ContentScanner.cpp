#include "validator/ContentScanner.h"

#include "validator/CodeSpace.h"
#include "validator/ColourSpace.h"
#include "validator/Decimal.h"
#include "validator/EmbeddedFont.h"
#include "validator/PdfObjects.h"
#include "validator/StructureLookup.h"
#include "validator/ValidatorFailure.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace pelorin::validator {

namespace {

struct MarkedContent {
    std::string tag;
    std::optional<long long> mcid;
    std::optional<int> owner; // structure element owning the MCID
    std::optional<std::string> language;
    // Whether its text has a language: its own /Lang, that of the structure element owning it,
    // or that of the enclosing sequence.
    bool hasLanguage = false;
    // Whether its content has an ActualText or Alt: in its own properties, on the structure
    // element owning it or its ancestors, or on the enclosing sequence.
    bool hasAlternative = false;
    // Whether its content has an ActualText: in its own properties, on the structure element
    // owning it or its ancestors, or on the enclosing sequence.
    bool hasActualText = false;
    bool hasAlt = false; // its own /Alt or that of the enclosing sequence
    bool artifact = false;
};

// The colour a painting operator uses: its colour space and, in a Pattern space, the pattern.
struct Colour {
    QPDFObjectHandle space = QPDFObjectHandle::newName("/DeviceGray");
    QPDFObjectHandle pattern = QPDFObjectHandle::newNull();
};

struct GraphicsState {
    QPDFObjectHandle font;
    long long renderingMode = 0;
    Colour fill;
    Colour stroke;
    bool overprintFill = false;
    bool overprintStroke = false;
    long long overprintMode = 0;
    // The blending colour space of the page group or the innermost isolated group with one
    // (ColourSpace::blendingKind), and the ICC profile of that space.
    std::string blendingSpace;
    QPDFObjectHandle blendingProfile = QPDFObjectHandle::newNull();
};

// Page content; annotation appearances; the content of patterns and Type 3 glyphs, which is
// read for its colours, resources and the fonts it renders with only.
enum class Scope { pageContent, appearance, nestedPaint };

// State shared by the page's content stream and the form XObjects it paints.
struct PageScan {
    ContentFacts& facts;
    const StructureLookup& structure;
    // The forms, patterns and glyphs read so far for the page, its appearances included.
    std::size_t& nestedStreams;
    QPDFObjGen page;
    Scope scope;
    std::vector<MarkedContent> markedContent;
    std::vector<GraphicsState> states{GraphicsState{}};
    std::set<QPDFObjGen> openForms;
    // For the appearance of a signature field: whether the structure element holding its widget
    // has an /Alt.
    std::optional<bool> signatureAlt;
    int saveDepth = 0; // q operators of the stream being read not yet closed by Q
    int pageIndex = 0;
    std::set<QPDFObjGen> paintedOnce = {}; // the patterns and glyph procedures read so far
    // The operands of ContentFacts::renderingIntents in the order first met.
    std::vector<std::string>* renderingIntentOrder = nullptr;
    std::map<QPDFObjGen, CodeSpace> codeSpaces = {}; // those of the fonts shown so far
};

// Whether ISO 32000 (Annex A) defines the content stream operator; the earlier PDF References
// and ISO 32000-2 define the same ones.
bool isDefinedOperator(const std::string& op) {
    static const std::set<std::string> defined = {
        "b",  "B",  "b*", "B*", "BDC", "BI",  "BMC", "BT", "BX", "c",  "cm", "CS", "cs", "d",  "d0",
        "d1", "Do", "DP", "EI", "EMC", "ET",  "EX",  "f",  "F",  "f*", "G",  "g",  "gs", "h",  "i",
        "ID", "j",  "J",  "K",  "k",   "l",   "m",   "M",  "MP", "n",  "q",  "Q",  "re", "RG", "rg",
        "ri", "s",  "S",  "SC", "sc",  "SCN", "scn", "sh", "T*", "Tc", "Td", "TD", "Tf", "Tj", "TJ",
        "TL", "Tm", "Tr", "Ts", "Tw",  "Tz",  "v",   "w",  "W",  "W*", "y",  "'",  "\""};
    return defined.count(op) > 0;
}

// Notes an XObject met in content, once, with the context `at` where it is met.
void noteXObject(ContentFacts& facts, QPDFObjectHandle xobject, const std::string& at) {
    if (!xobject.isStream() || !xobject.isIndirect() || facts.xobjects.count(xobject.getObjGen())) {
        return;
    }
    std::optional<std::string> subtype = PdfObjects::nameAt(xobject, "/Subtype");
    std::string_view type =
        subtype == "Image" ? "PDXImage" : (subtype == "PS" ? "PDXObject" : "PDXForm");
    facts.xobjects.emplace(xobject.getObjGen(),
                           FoundObject{xobject, at + PdfObjects::label(xobject, type)});
}

class StreamParser : public QPDFObjectHandle::ParserCallbacks {
public:
    // `resources` are the stream's own, `inherited` those of the stream that paints it, where
    // a form, pattern or Type 3 font without its own finds its resources.
    StreamParser(PageScan& scan, QPDFObjectHandle resources, QPDFObjectHandle inherited,
                 std::string context, std::optional<QPDFObjGen> stream, int depth)
        : scan_(scan), resources_(resources), inherited_(inherited), context_(std::move(context)),
          stream_(stream), depth_(depth) {}

    void handleObject(QPDFObjectHandle object) override {
        if (!object.isOperator()) {
            noteLimits(object, 0);
            operands_.push_back(object);
            return;
        }
        const std::string op = object.getOperatorValue();
        if (!isDefinedOperator(op)) {
            scan_.facts.undefinedOperators.add(here(), op);
        }
        operate(op);
        operands_.clear();
        ++operatorIndex_;
    }
    void handleEOF() override {}
    void noteBlendingSpace(QPDFObjectHandle holder);

private:
    std::string here() const { return context_ + "/operators[" + decimal(operatorIndex_) + "]"; }
    QPDFObjectHandle operand(std::size_t fromEnd) const {
        return operands_.size() > fromEnd ? operands_[operands_.size() - 1 - fromEnd]
                                          : QPDFObjectHandle::newNull();
    }
    QPDFObjectHandle resource(std::string_view category, QPDFObjectHandle nameObject);
    QPDFObjectHandle effectiveResources() {
        return resources_.isDictionary() ? resources_ : inherited_;
    }
    GraphicsState& state() { return scan_.states.back(); }

    void operate(const std::string& op);
    void beginMarkedContent(const std::string& op);
    bool enclosingHasLanguage() const;
    void noteSpanTexts(QPDFObjectHandle properties, const MarkedContent& entry);
    void endMarkedContent();
    void showText(const std::string& op);
    void recordCodes(FontUse& use, const std::vector<std::string>& strings);
    const CodeSpace& codeSpace(QPDFObjectHandle font);
    bool inRealContentWithoutAlternative() const;
    void mark(bool isText);
    void paintXObject();
    void paintForm(QPDFObjectHandle form);
    void parseNested(QPDFObjectHandle stream, QPDFObjectHandle resources,
                     const std::string& context, const GraphicsState& initial,
                     std::optional<QPDFObjGen> markedStream);
    void paintNested(QPDFObjectHandle stream, QPDFObjectHandle resources,
                     const std::string& context, const GraphicsState& initial);
    void setColour(const std::string& op);
    void setGraphicsState();
    QPDFObjectHandle colourSpace(QPDFObjectHandle operand, bool inlineImage);
    void paintPath(const std::string& op);
    void paintText();
    void paintGlyphs(QPDFObjectHandle font, const std::string& bytes);
    void paintInlineImage();
    // Takes the colour by value: painting a pattern grows the stack of graphics states.
    void paintWith(Colour colour, bool overprint);
    void paintPattern(QPDFObjectHandle pattern);
    void paintShading(QPDFObjectHandle shading);
    void useSpace(QPDFObjectHandle space, bool overprint, int depth = 0);
    void noteInlineImage();
    void noteRenderingIntent();
    void noteLimits(QPDFObjectHandle operand, int depth);
    void noteDeviceSpace(const std::string& space);
    void noteIccCmyk(QPDFObjectHandle profile, bool overprint);
    void noteInlineImageFilters();

    PageScan& scan_;
    QPDFObjectHandle resources_;
    QPDFObjectHandle inherited_;
    std::string context_;
    std::optional<QPDFObjGen> stream_;
    int depth_;
    std::vector<QPDFObjectHandle> operands_;
    long long operatorIndex_ = 0;
};

// The colour space of the transparency group of a page or form; null when it has none.
QPDFObjectHandle groupSpace(QPDFObjectHandle holder) {
    QPDFObjectHandle group = PdfObjects::get(holder, "/Group");
    return PdfObjects::nameAt(group, "/S") == "Transparency" ? PdfObjects::get(group, "/CS")
                                                             : QPDFObjectHandle::newNull();
}

// The blending colour space of a page's or an isolated group's transparency group is the one
// the PDF/A-4 colour rules weigh the content within against.
void setBlendingSpace(GraphicsState& state, QPDFObjectHandle holder) {
    QPDFObjectHandle space = groupSpace(holder);
    state.blendingSpace = space.isNull() ? std::string() : ColourSpace::blendingKind(space);
    state.blendingProfile = ColourSpace::iccProfile(space);
}

bool isPathPainting(const std::string& op) {
    static const std::set<std::string> painting = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*"};
    return painting.count(op) > 0;
}

void StreamParser::operate(const std::string& op) {
    if (op == "q") {
        ++scan_.saveDepth;
        if (scan_.saveDepth > scan_.facts.deepestSave) {
            scan_.facts.deepestSave = scan_.saveDepth;
            scan_.facts.deepestSaveContext = here();
        }
        if (scan_.states.size() < 4096) {
            scan_.states.push_back(state());
        }
    } else if (op == "Q") {
        scan_.saveDepth = std::max(scan_.saveDepth - 1, 0);
        if (scan_.states.size() > 1) {
            scan_.states.pop_back();
        }
    } else if (op == "Tf") {
        state().font = resource("/Font", operand(1));
    } else if (op == "Tr") {
        QPDFObjectHandle mode = operand(0);
        state().renderingMode = mode.isInteger() ? mode.getIntValue() : 0;
    } else if (op == "BMC" || op == "BDC") {
        beginMarkedContent(op);
    } else if (op == "EMC") {
        endMarkedContent();
    } else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
        showText(op);
    } else if (isPathPainting(op)) {
        paintPath(op);
        mark(false);
    } else if (op == "sh") {
        paintShading(resource("/Shading", operand(0)));
        mark(false);
    } else if (op == "ID") {
        paintInlineImage();
        noteInlineImage();
        noteInlineImageFilters();
    } else if (op == "EI") {
        mark(false);
    } else if (op == "Do") {
        paintXObject();
    } else if (op == "gs") {
        setGraphicsState();
    } else if (op == "ri") {
        noteRenderingIntent();
    } else {
        setColour(op);
    }
}

// A named resource of the category: from the stream's own resources, else from those of the
// stream that paints it (an inherited name), else none (an undefined name).
QPDFObjectHandle StreamParser::resource(std::string_view category, QPDFObjectHandle nameObject) {
    if (!nameObject.isName()) {
        return QPDFObjectHandle::newNull();
    }
    const std::string name = nameObject.getName();
    QPDFObjectHandle own = PdfObjects::get(PdfObjects::get(resources_, category), name);
    if (!own.isNull()) {
        return own;
    }
    QPDFObjectHandle inherited = PdfObjects::get(PdfObjects::get(inherited_, category), name);
    std::string detail = std::string(category.substr(1)) + " " + name.substr(1);
    (inherited.isNull() ? scan_.facts.undefinedResources : scan_.facts.inheritedResources)
        .add(here(), std::move(detail));
    return inherited;
}

// Whether the innermost open marked-content sequence has a language.
bool StreamParser::enclosingHasLanguage() const {
    return !scan_.markedContent.empty() && scan_.markedContent.back().hasLanguage;
}

void StreamParser::noteSpanTexts(QPDFObjectHandle properties, const MarkedContent& entry) {
    static constexpr std::array<std::string_view, 3> keys = {"/ActualText", "/Alt", "/E"};
    for (std::size_t index = 0; index < keys.size(); ++index) {
        if (PdfObjects::has(properties, keys[index])) {
            ++scan_.facts.spanTexts[index];
            if (!entry.hasLanguage) {
                scan_.facts.spanTextsWithoutLanguage[index].add(here());
            }
        }
    }
}

void StreamParser::beginMarkedContent(const std::string& op) {
    MarkedContent entry;
    entry.tag = PdfObjects::name(operand(op == "BDC" ? 1 : 0)).value_or("");
    entry.artifact = entry.tag == "Artifact";
    QPDFObjectHandle properties = QPDFObjectHandle::newNull();
    if (op == "BDC") {
        properties = operand(0);
        if (properties.isName()) {
            properties = resource("/Properties", properties);
        }
        entry.mcid = PdfObjects::integerAt(properties, "/MCID");
        if (std::optional<std::string> text = PdfObjects::textAt(properties, "/ActualText")) {
            scan_.facts.actualTexts.add(here(), *text);
        }
        if (PdfObjects::has(properties, "/Lang")) {
            entry.language = PdfObjects::textAt(properties, "/Lang").value_or("");
            if (scan_.scope == Scope::pageContent) {
                scan_.facts.languages.add(here(), *entry.language);
            }
        }
    }
    if (entry.mcid) {
        QPDFObjGen owner =
            stream_ && scan_.structure.isMarkedContentStream(*stream_) ? *stream_ : scan_.page;
        entry.owner = scan_.structure.ownerOfMarkedContent(owner, *entry.mcid);
        if (stream_ && scan_.scope == Scope::pageContent) {
            scan_.facts.forms[*stream_].hasMarkedContentIds = true;
        }
    }
    entry.hasLanguage = (entry.language && !entry.language->empty()) ||
                        (entry.owner && scan_.structure.hasLanguage(*entry.owner)) ||
                        enclosingHasLanguage();
    bool enclosingAlt = !scan_.markedContent.empty() && scan_.markedContent.back().hasAlt;
    entry.hasAlt = PdfObjects::has(properties, "/Alt") || enclosingAlt;
    entry.hasAlternative =
        PdfObjects::has(properties, "/ActualText") || PdfObjects::has(properties, "/Alt") ||
        (entry.owner && scan_.structure.hasAlternative(*entry.owner)) ||
        (!scan_.markedContent.empty() && scan_.markedContent.back().hasAlternative);
    entry.hasActualText =
        PdfObjects::has(properties, "/ActualText") ||
        (entry.owner && scan_.structure.hasActualText(*entry.owner)) ||
        (!scan_.markedContent.empty() && scan_.markedContent.back().hasActualText);
    if (entry.tag == "Span" && scan_.scope == Scope::pageContent) {
        noteSpanTexts(properties, entry);
    }
    // Tagged content is content a structure element holds: a sequence whose MCID no element
    // claims (marks left from another document) tags nothing, as for untagged content below.
    if (scan_.scope == Scope::pageContent) {
        bool inArtifact = false;
        bool inTagged = false;
        for (const MarkedContent& outer : scan_.markedContent) {
            inArtifact = inArtifact || outer.artifact;
            inTagged = inTagged || outer.owner.has_value();
        }
        if (entry.artifact) {
            ++scan_.facts.artifacts;
            if (inTagged) {
                scan_.facts.artifactInTagged.add(here());
            }
        }
        if (entry.mcid) {
            ++scan_.facts.taggedSequences;
            if (inArtifact && entry.owner) {
                scan_.facts.taggedInArtifact.add(here(), "MCID " + decimal(*entry.mcid));
            }
        }
    }
    if (scan_.markedContent.size() < ContentScanner::maximumMarkedContentDepth) {
        scan_.markedContent.push_back(std::move(entry));
    }
}

void StreamParser::endMarkedContent() {
    if (!scan_.markedContent.empty()) {
        scan_.markedContent.pop_back();
    }
}

void StreamParser::showText(const std::string& op) {
    QPDFObjectHandle shown = operand(0);
    // Each string of a TJ array is split into codes on its own: a code never spans two strings.
    std::vector<std::string> strings;
    if (op == "TJ" && shown.isArray()) {
        for (QPDFObjectHandle& part : shown.getArrayAsVector()) {
            if (part.isString()) {
                strings.push_back(part.getStringValue());
            }
        }
    } else if (shown.isString()) {
        strings.push_back(shown.getStringValue());
    }
    std::string bytes;
    for (const std::string& string : strings) {
        bytes += string;
    }
    if (bytes.empty()) {
        return;
    }
    QPDFObjectHandle font = state().font;
    if (font.isIndirect()) {
        auto [entry, added] = scan_.facts.fonts.try_emplace(font.getObjGen());
        FontUse& use = entry->second;
        if (added) {
            use.font = font;
            use.context = here() + PdfObjects::label(font, "PDFont");
        }
        use.visible = use.visible || state().renderingMode != 3;
        recordCodes(use, strings);
    }
    paintText();
    if (PdfObjects::nameAt(font, "/Subtype") == "Type3") {
        paintGlyphs(font, bytes);
    }
    mark(true);
}

void StreamParser::recordCodes(FontUse& use, const std::vector<std::string>& strings) {
    const CodeSpace& space = codeSpace(use.font);
    const bool withoutAlternative = inRealContentWithoutAlternative();
    const bool withoutActualText =
        scan_.markedContent.empty() || !scan_.markedContent.back().hasActualText;
    auto record = [](std::set<std::uint32_t>& codes, std::uint32_t code) {
        if (codes.size() < FontUse::maximumCodes) {
            codes.insert(code);
        }
    };
    for (const std::string& string : strings) {
        for (const CodeSpace::Code& code : space.codes(string)) {
            if (!code.matched) {
                use.unmatchedCodes = use.unmatchedCodes || space.known();
                continue;
            }
            record(use.codes, code.value);
            if (withoutAlternative) {
                record(use.codesWithoutAlternative, code.value);
            }
            if (withoutActualText) {
                record(use.codesWithoutActualText, code.value);
            }
        }
    }
}

// The code space of a font, read once a page.
const CodeSpace& StreamParser::codeSpace(QPDFObjectHandle font) {
    auto found = scan_.codeSpaces.find(font.getObjGen());
    if (found == scan_.codeSpaces.end()) {
        found = scan_.codeSpaces.emplace(font.getObjGen(), CodeSpace::of(font)).first;
    }
    return found->second;
}

bool StreamParser::inRealContentWithoutAlternative() const {
    if (scan_.scope != Scope::pageContent) {
        return false;
    }
    for (const MarkedContent& entry : scan_.markedContent) {
        if (entry.artifact || entry.hasAlternative) {
            return false;
        }
    }
    return true;
}

void StreamParser::mark(bool isText) {
    if (scan_.scope == Scope::nestedPaint) {
        return;
    }
    if (scan_.signatureAlt && !isText) {
        ++scan_.facts.signatureGraphics;
        bool alt = *scan_.signatureAlt ||
                   (!scan_.markedContent.empty() && scan_.markedContent.back().hasAlt);
        if (!alt) {
            scan_.facts.signatureGraphicsWithoutAlt.add(here());
        }
    }
    if (scan_.scope != Scope::pageContent) {
        return;
    }
    ContentFacts& facts = scan_.facts;
    ++facts.items;
    bool artifact = false;
    bool tagged = false;
    for (const MarkedContent& entry : scan_.markedContent) {
        artifact = artifact || entry.artifact;
        tagged = tagged || entry.owner.has_value();
    }
    if (!artifact && !tagged) {
        facts.untagged.add(here(), isText ? "text" : "graphics");
    }
    if (isText && !artifact) {
        ++facts.textItems;
        if (!enclosingHasLanguage()) {
            facts.textWithoutLanguage.add(here());
        }
    }
}

void StreamParser::paintXObject() {
    QPDFObjectHandle xobject = resource("/XObject", operand(0));
    std::optional<std::string> subtype = PdfObjects::nameAt(xobject, "/Subtype");
    std::string context = here() + "/xObject[0]";
    noteXObject(scan_.facts, xobject, context);
    if (subtype == "Image") {
        for (std::string_view mask : {"/SMask", "/Mask"}) {
            noteXObject(scan_.facts, PdfObjects::get(xobject, mask), context + std::string(mask));
        }
        if (PdfObjects::booleanAt(xobject, "/ImageMask") == true) {
            paintWith(state().fill, state().overprintFill);
        } else {
            useSpace(PdfObjects::get(xobject, "/ColorSpace"), state().overprintFill);
        }
        mark(false);
    } else if (subtype == "Form" && xobject.isStream()) {
        paintForm(xobject);
    }
}

void StreamParser::paintForm(QPDFObjectHandle form) {
    if (!form.isIndirect() || depth_ >= ContentScanner::maximumFormDepth ||
        scan_.openForms.count(form.getObjGen()) > 0) {
        return;
    }
    QPDFObjGen id = form.getObjGen();
    std::string formContext = here() + "/xObject[0]" + PdfObjects::label(form, "PDFormXObject");
    if (scan_.scope == Scope::pageContent) {
        FormUse& use = scan_.facts.forms[id];
        use.form = form;
        if (use.context.empty()) {
            use.context = formContext;
        }
        ++use.uses;
    }
    scan_.openForms.insert(id);
    parseNested(form, PdfObjects::get(form, "/Resources"), formContext, state(), id);
    scan_.openForms.erase(id);
}

// Parses the content of a form, pattern or glyph from the graphics state `initial`, closing
// the marked content it leaves open.
void StreamParser::parseNested(QPDFObjectHandle stream, QPDFObjectHandle resources,
                               const std::string& context, const GraphicsState& initial,
                               std::optional<QPDFObjGen> markedStream) {
    if (++scan_.nestedStreams > ContentScanner::maximumNestedStreams) {
        throw ValidatorFailure("Page " + decimal(static_cast<long long>(scan_.pageIndex) + 1) +
                               " draws more forms, patterns and glyphs than can be checked.");
    }
    StreamParser nested(scan_, resources, effectiveResources(), context + "/contentStream[0]",
                        markedStream, depth_ + 1);
    scan_.states.push_back(initial);
    nested.noteBlendingSpace(stream);
    if (PdfObjects::booleanAt(PdfObjects::get(stream, "/Group"), "/I") == true &&
        !groupSpace(stream).isNull()) {
        setBlendingSpace(state(), stream);
    }
    std::size_t markedDepth = scan_.markedContent.size();
    // Each content stream nests its own q operators: the graphics state a form, pattern or glyph
    // starts from is not a level of its nesting.
    struct SaveDepth {
        int& depth;
        int outer;
        ~SaveDepth() { depth = outer; }
    } saves{scan_.saveDepth, std::exchange(scan_.saveDepth, 0)};
    QPDFObjectHandle::parseContentStream(stream, &nested);
    scan_.markedContent.resize(std::min(markedDepth, scan_.markedContent.size()));
    scan_.states.pop_back();
}

// Reads a pattern's or glyph's content once per page for its colours and resources. Content
// that cannot be read paints nothing; nesting is capped like that of forms.
void StreamParser::paintNested(QPDFObjectHandle stream, QPDFObjectHandle resources,
                               const std::string& context, const GraphicsState& initial) {
    if (!stream.isStream() || !stream.isIndirect() || depth_ >= ContentScanner::maximumFormDepth ||
        !scan_.paintedOnce.insert(stream.getObjGen()).second) {
        return;
    }
    const Scope scope = scan_.scope;
    const std::size_t states = scan_.states.size();
    const std::size_t marked = scan_.markedContent.size();
    scan_.scope = Scope::nestedPaint;
    try {
        parseNested(stream, resources, context, initial, std::nullopt);
    } catch (const ValidatorFailure&) {
        throw;
    } catch (const std::exception&) {
        scan_.states.resize(states);
        scan_.markedContent.resize(std::min(marked, scan_.markedContent.size()));
    }
    scan_.scope = scope;
}

// Setting a colour uses its colour space as painting does: the PDF/A device colour rules weigh
// the spaces content sets as well as those it paints with, the initial DeviceGray only when
// painting with it.
void StreamParser::setColour(const std::string& op) {
    static const std::map<std::string, std::string> deviceOperators = {
        {"g", "/DeviceGray"}, {"G", "/DeviceGray"}, {"rg", "/DeviceRGB"},
        {"RG", "/DeviceRGB"}, {"k", "/DeviceCMYK"}, {"K", "/DeviceCMYK"}};
    Colour& colour =
        std::isupper(static_cast<unsigned char>(op[0])) ? state().stroke : state().fill;
    if (auto device = deviceOperators.find(op); device != deviceOperators.end()) {
        colour = {QPDFObjectHandle::newName(device->second), QPDFObjectHandle::newNull()};
    } else if (op == "cs" || op == "CS") {
        colour = {colourSpace(operand(0), false), QPDFObjectHandle::newNull()};
    } else {
        if ((op == "scn" || op == "SCN") && ColourSpace::family(colour.space) == "Pattern") {
            colour.pattern = resource("/Pattern", operand(0));
        }
        return;
    }
    useSpace(colour.space, false);
}

// The overprint parameters of a graphics state parameter dictionary; /op takes the value of
// /OP when absent (ISO 32000-1, 8.4.5).
void StreamParser::setGraphicsState() {
    QPDFObjectHandle parameters = resource("/ExtGState", operand(0));
    std::optional<bool> stroke = PdfObjects::booleanAt(parameters, "/OP");
    std::optional<bool> fill = PdfObjects::booleanAt(parameters, "/op");
    if (stroke) {
        state().overprintStroke = *stroke;
        state().overprintFill = *stroke;
    }
    if (fill) {
        state().overprintFill = *fill;
    }
    if (std::optional<long long> mode = PdfObjects::integerAt(parameters, "/OPM")) {
        state().overprintMode = *mode;
    }
}

// The colour space an operand names: a family the operator may name directly (for an inline
// image also its abbreviations and arrays), else a colour space resource.
QPDFObjectHandle StreamParser::colourSpace(QPDFObjectHandle operand, bool inlineImage) {
    if (inlineImage && operand.isArray()) {
        return operand;
    }
    static const std::set<std::string> direct = {"DeviceGray", "DeviceRGB", "DeviceCMYK",
                                                 "Pattern"};
    std::string family = inlineImage ? ColourSpace::family(operand)
                                     : PdfObjects::name(operand).value_or(std::string());
    if (operand.isName() && direct.count(family) > 0) {
        return QPDFObjectHandle::newName("/" + family);
    }
    return resource("/ColorSpace", operand);
}

// Filling paints with the fill colour, stroking with the stroke colour.
void StreamParser::paintPath(const std::string& op) {
    if (op != "S" && op != "s") {
        paintWith(state().fill, state().overprintFill);
    }
    if (std::string_view("SsBb").find(op[0]) != std::string_view::npos) {
        paintWith(state().stroke, state().overprintStroke);
    }
}

// Text fills in rendering modes 0, 2, 4 and 6 and strokes in 1, 2, 5 and 6 (ISO 32000-1, 9.3.6).
void StreamParser::paintText() {
    const long long mode = state().renderingMode;
    if (mode == 0 || mode == 2 || mode == 4 || mode == 6) {
        paintWith(state().fill, state().overprintFill);
    }
    if (mode == 1 || mode == 2 || mode == 5 || mode == 6) {
        paintWith(state().stroke, state().overprintStroke);
    }
}

// The glyph procedures of a Type 3 font that the shown codes select, with the font's resources.
void StreamParser::paintGlyphs(QPDFObjectHandle font, const std::string& bytes) {
    if (state().renderingMode == 3 || state().renderingMode == 7) {
        return;
    }
    const std::set<unsigned char> codes(bytes.begin(), bytes.end());
    QPDFObjectHandle procedures = PdfObjects::get(font, "/CharProcs");
    for (unsigned char code : codes) {
        std::optional<std::string> name = EmbeddedFont::differenceOf(font, code);
        if (name) {
            paintNested(
                PdfObjects::get(procedures, "/" + *name), PdfObjects::get(font, "/Resources"),
                here() + PdfObjects::label(font, "PDType3Font") + "/glyph[" + decimal(code) + "]",
                state());
        }
    }
}

// An inline image's dictionary precedes ID: a stencil mask paints with the fill colour, other
// images with their colour space.
void StreamParser::paintInlineImage() {
    QPDFObjectHandle space = QPDFObjectHandle::newNull();
    bool mask = false;
    for (std::size_t at = 0; at + 1 < operands_.size(); at += 2) {
        std::optional<std::string> key = PdfObjects::name(operands_[at]);
        QPDFObjectHandle value = operands_[at + 1];
        if (key == "CS" || key == "ColorSpace") {
            space = value;
        } else if ((key == "IM" || key == "ImageMask") && value.isBool()) {
            mask = value.getBoolValue();
        }
    }
    if (mask) {
        paintWith(state().fill, state().overprintFill);
    } else if (!space.isNull()) {
        useSpace(colourSpace(space, true), state().overprintFill);
    }
}

// Painting with a pattern paints its content or shading, and an uncoloured tiling pattern also
// the underlying colour space (ISO 32000-1, 8.7.3.3).
void StreamParser::paintWith(Colour colour, bool overprint) {
    if (ColourSpace::family(colour.space) != "Pattern") {
        useSpace(colour.space, overprint);
        return;
    }
    paintPattern(colour.pattern);
    if (PdfObjects::integerAt(colour.pattern, "/PaintType") == 2) {
        useSpace(ColourSpace::underlying(colour.space), overprint);
    }
}

void StreamParser::paintPattern(QPDFObjectHandle pattern) {
    std::optional<long long> type = PdfObjects::integerAt(pattern, "/PatternType");
    if (type == 2) {
        paintShading(PdfObjects::get(pattern, "/Shading"));
    } else if (type == 1) {
        GraphicsState initial;
        initial.blendingSpace = state().blendingSpace;
        paintNested(pattern, PdfObjects::get(pattern, "/Resources"),
                    here() + "/pattern[0]" + PdfObjects::label(pattern, "PDTilingPattern"),
                    initial);
    }
}

void StreamParser::paintShading(QPDFObjectHandle shading) {
    useSpace(PdfObjects::get(shading, "/ColorSpace"), state().overprintFill);
}

// Notes the device spaces a colour space paints through, and overprinting with an ICC-based
// CMYK space in overprint mode 1. A device space that the resources give a default colour space
// paints through that space instead (ISO 32000-1, 8.6.5.6).
void StreamParser::useSpace(QPDFObjectHandle space, bool overprint, int depth) {
    constexpr int maximumDepth = 8;
    const std::string family = ColourSpace::family(space);
    if (family == "DeviceRGB" || family == "DeviceCMYK" || family == "DeviceGray") {
        QPDFObjectHandle replacement = PdfObjects::get(
            PdfObjects::get(effectiveResources(), "/ColorSpace"), "/Default" + family.substr(6));
        if (!replacement.isNull() && depth < maximumDepth) {
            useSpace(replacement, overprint, depth + 1);
        }
        noteDeviceSpace(family);
        return;
    }
    QPDFObjectHandle profile = ColourSpace::iccProfile(space);
    if (PdfObjects::integerAt(profile, "/N") == 4) {
        noteIccCmyk(profile, overprint);
    }
    // An Indexed space paints the colours of its base space, overprinted as it is; the alternate
    // space of a Separation or DeviceN space stands in for colourants a device lacks.
    if (family != "Pattern" && depth < maximumDepth) {
        QPDFObjectHandle underlying = ColourSpace::underlying(space);
        if (!underlying.isNull()) {
            useSpace(underlying, family == "Indexed" && overprint, depth + 1);
        }
    }
}

// The operands before ID are the key and value pairs of the inline image's dictionary.
void StreamParser::noteInlineImage() {
    static const std::map<std::string, std::string> fullKeys = {
        {"/BPC", "/BitsPerComponent"}, {"/CS", "/ColorSpace"}, {"/D", "/Decode"},
        {"/DP", "/DecodeParms"},       {"/F", "/Filter"},      {"/H", "/Height"},
        {"/IM", "/ImageMask"},         {"/I", "/Interpolate"}, {"/W", "/Width"}};
    if (scan_.facts.inlineImages.size() >= ContentFacts::maximumInlineImages) {
        return;
    }
    QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
    for (std::size_t index = 0; index + 1 < operands_.size(); index += 2) {
        if (operands_[index].isName()) {
            std::string key = operands_[index].getName();
            auto full = fullKeys.find(key);
            dictionary.replaceKey(full == fullKeys.end() ? key : full->second,
                                  operands_[index + 1]);
        }
    }
    scan_.facts.inlineImages.push_back({dictionary, here() + "/inlineImage[0](PDInlineImage)"});
}

void StreamParser::noteRenderingIntent() {
    std::map<std::string, std::string>& intents = scan_.facts.renderingIntents;
    QPDFObjectHandle intent = operand(0);
    std::string value = intent.isName() ? intent.getName().substr(1) : intent.unparse();
    if (intents.size() < ContentFacts::maximumRenderingIntents &&
        intents.try_emplace(value, here()).second) {
        scan_.renderingIntentOrder->push_back(value);
    }
}

// Values of an operand, within its arrays and dictionaries, beyond what every PDF/A part
// allows: integers outside 32 bits, reals beyond 32,767 or closer to zero than 1.175e-38,
// strings longer than 32,767 bytes and names longer than 127 bytes.
void StreamParser::noteLimits(QPDFObjectHandle operand, int depth) {
    constexpr int maximumDepth = 32;
    if (operand.isInteger()) {
        long long value = operand.getIntValue();
        if (value > 2147483647LL || value < -2147483648LL) {
            scan_.facts.extremeNumbers.add(here(), decimal(value));
        }
    } else if (operand.isReal()) {
        double value = std::fabs(operand.getNumericValue());
        if (value > 32767.0 || (value != 0.0 && value < 1.175e-38)) {
            scan_.facts.extremeNumbers.add(here(), operand.getRealValue());
        }
    } else if (operand.isString()) {
        auto length = static_cast<long long>(operand.getStringValue().size());
        if (length > 32767) {
            scan_.facts.longStrings.add(here(), decimal(length));
        }
    } else if (operand.isName()) {
        auto length = static_cast<long long>(operand.getName().size()) - 1; // less the slash
        if (length > 127) {
            scan_.facts.longNames.add(here(), decimal(length));
        }
    } else if (depth < maximumDepth && operand.isArray()) {
        for (QPDFObjectHandle& item : operand.getArrayAsVector()) {
            noteLimits(item, depth + 1);
        }
    } else if (depth < maximumDepth && operand.isDictionary()) {
        for (auto& [key, value] : operand.getDictAsMap()) {
            noteLimits(QPDFObjectHandle::newName(key), depth + 1);
            noteLimits(value, depth + 1);
        }
    }
}

// The filters of an inline image, whose dictionary's keys and values are the operands of ID.
void StreamParser::noteInlineImageFilters() {
    static const std::set<std::string> admitted = {"ASCIIHexDecode",
                                                   "ASCII85Decode",
                                                   "FlateDecode",
                                                   "RunLengthDecode",
                                                   "CCITTFaxDecode",
                                                   "DCTDecode",
                                                   "AHx",
                                                   "A85",
                                                   "Fl",
                                                   "RL",
                                                   "CCF",
                                                   "DCT"};
    for (std::size_t index = 0; index + 1 < operands_.size(); index += 2) {
        QPDFObjectHandle key = operands_[index];
        if (!key.isName() || (key.getName() != "/F" && key.getName() != "/Filter")) {
            continue;
        }
        QPDFObjectHandle value = operands_[index + 1];
        std::vector<QPDFObjectHandle> filters =
            value.isArray() ? value.getArrayAsVector() : std::vector<QPDFObjectHandle>{value};
        for (QPDFObjectHandle filter : filters) {
            const std::string name = filter.isName() ? filter.getName().substr(1) : "";
            ++scan_.facts.inlineImageFilters;
            if (admitted.count(name) == 0) {
                scan_.facts.inlineImageFiltersNotAdmitted.add(here(), name);
            }
        }
    }
}

// A device colour space (DeviceRGB, DeviceCMYK, DeviceGray) counts as used unless the
// resources set its default colour space, which replaces it (ISO 32000-1, 8.6.5.6).
void StreamParser::noteDeviceSpace(const std::string& space) {
    if (PdfObjects::has(PdfObjects::get(effectiveResources(), "/ColorSpace"),
                        "/Default" + space.substr(6))) {
        return;
    }
    std::vector<DeviceColourUse>& uses = scan_.facts.deviceColours;
    const std::string& blending = state().blendingSpace;
    // Pages are read in order, so the uses of this page are the last ones.
    for (auto use = uses.rbegin(); use != uses.rend() && use->page == scan_.pageIndex; ++use) {
        if (use->space == space && use->blendingSpace == blending) {
            return;
        }
    }
    uses.push_back({space, scan_.pageIndex, blending, here()});
}

void StreamParser::noteIccCmyk(QPDFObjectHandle profile, bool overprint) {
    if (overprint && state().overprintMode == 1) {
        scan_.facts.overprintedIccCmyk.add(here(), "1");
    }
    std::vector<IccCmykUse>& uses = scan_.facts.iccCmykColours;
    QPDFObjectHandle blending = state().blendingProfile;
    auto sameStream = [](QPDFObjectHandle first, QPDFObjectHandle second) {
        return first.isIndirect() == second.isIndirect() &&
               (!first.isIndirect() || first.getObjGen() == second.getObjGen());
    };
    // Pages are read in order, so the uses of this page are the last ones.
    for (auto use = uses.rbegin(); use != uses.rend() && use->page == scan_.pageIndex; ++use) {
        if (sameStream(use->profile, profile) && sameStream(use->blendingProfile, blending)) {
            return;
        }
    }
    uses.push_back({profile, scan_.pageIndex, blending, here()});
}

// The colour space of a transparency group (/Group /CS of a page or form) is where its content
// is blended, and a device space there is a use of that space (ISO 32000-1, 11.4.7).
void StreamParser::noteBlendingSpace(QPDFObjectHandle holder) {
    const std::string family = ColourSpace::family(groupSpace(holder));
    if (family == "DeviceRGB" || family == "DeviceCMYK" || family == "DeviceGray") {
        noteDeviceSpace(family);
    }
}

bool isSignatureWidget(QPDFObjectHandle annotation) {
    return PdfObjects::nameAt(annotation, "/Subtype") == "Widget" &&
           (PdfObjects::nameAt(annotation, "/FT") == "Sig" ||
            PdfObjects::nameAt(PdfObjects::get(annotation, "/Parent"), "/FT") == "Sig");
}

// For a signature widget, whether the structure element holding it has an /Alt.
std::optional<bool> signatureAlt(QPDFObjectHandle annotation, const StructureLookup& structure) {
    if (!isSignatureWidget(annotation)) {
        return std::nullopt;
    }
    std::optional<int> owner =
        annotation.isIndirect() ? structure.ownerOfObject(annotation.getObjGen()) : std::nullopt;
    return owner && structure.hasOwnAlt(*owner);
}

// The colour space a 3D annotation's stream is rendered in (ISO 32000-2, 13.6.3) is used as
// a space painted on the page is; the stream may be given through a 3D reference dictionary.
void noteThreeDSpace(ContentFacts& facts, QPDFObjectHandle annotation, const PageEntry& entry,
                     int pageIndex, const std::string& context) {
    if (PdfObjects::nameAt(annotation, "/Subtype") != "3D") {
        return;
    }
    QPDFObjectHandle data = PdfObjects::get(annotation, "/3DD");
    if (!data.isStream()) {
        data = PdfObjects::get(data, "/3DD");
    }
    const std::string family = ColourSpace::family(PdfObjects::get(data, "/ColorSpace"));
    if (family == "DeviceRGB" || family == "DeviceCMYK" || family == "DeviceGray") {
        GraphicsState page;
        setBlendingSpace(page, entry.page);
        facts.deviceColours.push_back({family, pageIndex, page.blendingSpace, context});
    }
}

void scanAppearances(ContentFacts& facts, const StructureLookup& structure, const PageEntry& entry,
                     int pageIndex, std::size_t& nestedStreams,
                     std::vector<std::string>& renderingIntentOrder) {
    QPDFObjectHandle annotations = PdfObjects::get(entry.page, "/Annots");
    if (!annotations.isArray()) {
        return;
    }
    int count = annotations.getArrayNItems();
    for (int index = 0; index < count; ++index) {
        QPDFObjectHandle annotation = annotations.getArrayItem(index);
        QPDFObjectHandle normal = PdfObjects::get(PdfObjects::get(annotation, "/AP"), "/N");
        std::vector<QPDFObjectHandle> streams;
        if (normal.isStream()) {
            streams.push_back(normal);
        } else if (normal.isDictionary()) {
            for (auto& [state, stream] : normal.getDictAsMap()) {
                streams.push_back(stream);
            }
        }
        const std::string annotationContext = entry.context + "/annots[" + decimal(index) + "]" +
                                              PdfObjects::label(annotation, "PDAnnot");
        noteThreeDSpace(facts, annotation, entry, pageIndex, annotationContext);
        std::string context = annotationContext + "/appearance";
        for (QPDFObjectHandle& stream : streams) {
            if (!stream.isStream()) {
                continue;
            }
            noteXObject(facts, stream, context);
            PageScan scan{facts,
                          structure,
                          nestedStreams,
                          entry.page.getObjGen(),
                          Scope::appearance,
                          {},
                          {{}},
                          {},
                          signatureAlt(annotation, structure)};
            scan.pageIndex = pageIndex;
            scan.renderingIntentOrder = &renderingIntentOrder;
            setBlendingSpace(scan.states.back(), entry.page);
            StreamParser parser(scan, PdfObjects::get(stream, "/Resources"),
                                QPDFObjectHandle::newNull(), context, std::nullopt, 0);
            QPDFObjectHandle::parseContentStream(stream, &parser);
        }
    }
}

// Whether a content stream of the page names a filter that is not one of ISO 32000's.
bool usesUnknownFilter(QPDFObjectHandle page) {
    constexpr std::string_view standard = "|ASCIIHexDecode|ASCII85Decode|LZWDecode|FlateDecode|"
                                          "RunLengthDecode|CCITTFaxDecode|JBIG2Decode|DCTDecode|"
                                          "JPXDecode|Crypt|";
    QPDFObjectHandle contents = PdfObjects::get(page, "/Contents");
    std::vector<QPDFObjectHandle> streams =
        contents.isArray() ? contents.getArrayAsVector() : std::vector<QPDFObjectHandle>{contents};
    for (QPDFObjectHandle& stream : streams) {
        QPDFObjectHandle filter = PdfObjects::get(stream, "/Filter");
        std::vector<QPDFObjectHandle> filters =
            filter.isArray() ? filter.getArrayAsVector() : std::vector<QPDFObjectHandle>{filter};
        for (QPDFObjectHandle& name : filters) {
            std::optional<std::string> text = PdfObjects::name(name);
            if (text && standard.find("|" + *text + "|") == std::string_view::npos) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

ContentScanner::PageContent ContentScanner::scanPage(const PageEntry& entry, int index,
                                                     const StructureLookup& structure) {
    PageContent content;
    std::size_t nestedStreams = 0;
    try {
        PageScan scan{content.facts,      structure, nestedStreams, entry.page.getObjGen(),
                      Scope::pageContent, {},        {{}},          {},
                      std::nullopt};
        scan.pageIndex = index;
        scan.renderingIntentOrder = &content.renderingIntentOrder;
        setBlendingSpace(scan.states.back(), entry.page);
        QPDFPageObjectHelper helper(entry.page);
        // Resources a page takes from the page tree are not its own (ISO 19005-2, 6.2.2).
        StreamParser parser(scan, PdfObjects::get(entry.page, "/Resources"),
                            helper.getAttribute("/Resources", false),
                            entry.context + "/contentStream[0]", std::nullopt, 0);
        parser.noteBlendingSpace(entry.page);
        helper.parseContents(&parser);
        scanAppearances(content.facts, structure, entry, index, nestedStreams,
                        content.renderingIntentOrder);
    } catch (const ValidatorFailure&) {
        content.failure = std::current_exception();
    } catch (const std::exception&) {
        try {
            content.unreadable = usesUnknownFilter(entry.page);
            if (!content.unreadable) {
                throw ValidatorFailure("The content of page " +
                                       decimal(static_cast<long long>(index) + 1) +
                                       " could not be read.");
            }
        } catch (...) {
            content.failure = std::current_exception();
        }
    } catch (...) {
        content.failure = std::current_exception();
    }
    return content;
}

} // namespace pelorin::validator

#include "validator/ContentScanner.h"

#include "validator/Decimal.h"
#include "validator/PdfObjects.h"
#include "validator/ValidatorFailure.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <set>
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
    bool hasAlt = false; // its own /Alt or that of the enclosing sequence
    bool artifact = false;
};

struct GraphicsState {
    QPDFObjectHandle font;
    long long renderingMode = 0;
};

enum class Scope { pageContent, appearance };

// State shared by the page's content stream and the form XObjects it paints.
struct PageScan {
    ContentFacts& facts;
    const StructureTree& structure;
    QPDFObjGen page;
    Scope scope;
    std::vector<MarkedContent> markedContent;
    std::vector<GraphicsState> states{GraphicsState{}};
    std::set<QPDFObjGen> openForms;
    // For the appearance of a signature field: whether the structure element holding its widget
    // has an /Alt.
    std::optional<bool> signatureAlt;
    int saveDepth = 0; // q operators not yet closed by Q, form XObjects included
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

class StreamParser : public QPDFObjectHandle::ParserCallbacks {
public:
    StreamParser(PageScan& scan, QPDFObjectHandle resources, std::string context,
                 std::optional<QPDFObjGen> stream, int depth)
        : scan_(scan), resources_(resources), context_(std::move(context)), stream_(stream),
          depth_(depth) {}

    void handleObject(QPDFObjectHandle object) override {
        if (!object.isOperator()) {
            noteExtremeNumber(object);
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
    QPDFObjectHandle resource(std::string_view category, QPDFObjectHandle nameObject) const {
        if (!nameObject.isName()) {
            return QPDFObjectHandle::newNull();
        }
        return PdfObjects::get(PdfObjects::get(resources_, category), nameObject.getName());
    }
    GraphicsState& state() { return scan_.states.back(); }

    void operate(const std::string& op);
    void beginMarkedContent(const std::string& op);
    bool enclosingHasLanguage() const;
    void noteSpanTexts(QPDFObjectHandle properties, const MarkedContent& entry);
    void endMarkedContent();
    void showText(const std::string& op);
    void recordCodes(const FontUse& use, const std::string& bytes,
                     std::set<std::uint32_t>& codes) const;
    bool inRealContentWithoutAlternative() const;
    void mark(bool isText);
    void paintXObject();
    void paintForm(QPDFObjectHandle form);
    void noteColour(const std::string& op);
    void noteExtremeNumber(QPDFObjectHandle number);
    void noteInlineImageFilters();
    void noteDeviceSpace(const std::optional<std::string>& space);

    PageScan& scan_;
    QPDFObjectHandle resources_;
    std::string context_;
    std::optional<QPDFObjGen> stream_;
    int depth_;
    std::vector<QPDFObjectHandle> operands_;
    long long operatorIndex_ = 0;
};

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
    } else if (isPathPainting(op) || op == "sh" || op == "EI") {
        mark(false);
    } else if (op == "Do") {
        paintXObject();
    } else if (op == "ID") {
        noteInlineImageFilters();
    } else {
        noteColour(op);
    }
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
                        (entry.owner && scan_.structure.language(*entry.owner)) ||
                        enclosingHasLanguage();
    bool enclosingAlt = !scan_.markedContent.empty() && scan_.markedContent.back().hasAlt;
    entry.hasAlt = PdfObjects::has(properties, "/Alt") || enclosingAlt;
    entry.hasAlternative =
        PdfObjects::has(properties, "/ActualText") || PdfObjects::has(properties, "/Alt") ||
        (entry.owner && scan_.structure.hasAlternative(*entry.owner)) ||
        (!scan_.markedContent.empty() && scan_.markedContent.back().hasAlternative);
    if (entry.tag == "Span" && scan_.scope == Scope::pageContent) {
        noteSpanTexts(properties, entry);
    }
    if (scan_.scope == Scope::pageContent) {
        bool inArtifact = false;
        bool inTagged = false;
        for (const MarkedContent& outer : scan_.markedContent) {
            inArtifact = inArtifact || outer.artifact;
            inTagged = inTagged || outer.mcid.has_value();
        }
        if (entry.artifact) {
            ++scan_.facts.artifacts;
            if (inTagged) {
                scan_.facts.artifactInTagged.add(here());
            }
        }
        if (entry.mcid) {
            ++scan_.facts.taggedSequences;
            if (inArtifact) {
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
    std::string bytes;
    if (op == "TJ" && shown.isArray()) {
        for (QPDFObjectHandle& part : shown.getArrayAsVector()) {
            if (part.isString()) {
                bytes += part.getStringValue();
            }
        }
    } else if (shown.isString()) {
        bytes = shown.getStringValue();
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
        recordCodes(use, bytes, use.codes);
        if (inRealContentWithoutAlternative()) {
            recordCodes(use, bytes, use.codesWithoutAlternative);
        }
    }
    mark(true);
}

void StreamParser::recordCodes(const FontUse& use, const std::string& bytes,
                               std::set<std::uint32_t>& codes) const {
    bool twoByte = PdfObjects::nameAt(use.font, "/Subtype") == "Type0";
    std::size_t step = twoByte ? 2 : 1;
    for (std::size_t at = 0; at + step <= bytes.size(); at += step) {
        if (codes.size() >= FontUse::maximumCodes) {
            return;
        }
        std::uint32_t code = static_cast<unsigned char>(bytes[at]);
        if (twoByte) {
            code = (code << 8) | static_cast<unsigned char>(bytes[at + 1]);
        }
        codes.insert(code);
    }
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
    if (subtype == "Image") {
        noteDeviceSpace(PdfObjects::nameAt(xobject, "/ColorSpace"));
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
    QPDFObjectHandle resources = PdfObjects::get(form, "/Resources");
    StreamParser nested(scan_, resources.isDictionary() ? resources : resources_,
                        formContext + "/contentStream[0]", id, depth_ + 1);
    nested.noteBlendingSpace(form);
    scan_.openForms.insert(id);
    scan_.states.push_back(state());
    std::size_t markedDepth = scan_.markedContent.size();
    QPDFObjectHandle::parseContentStream(form, &nested);
    scan_.markedContent.resize(std::min(markedDepth, scan_.markedContent.size()));
    scan_.states.pop_back();
    scan_.openForms.erase(id);
}

void StreamParser::noteColour(const std::string& op) {
    if (op == "rg" || op == "RG") {
        noteDeviceSpace("DeviceRGB");
    } else if (op == "k" || op == "K") {
        noteDeviceSpace("DeviceCMYK");
    } else if (op == "g" || op == "G") {
        noteDeviceSpace("DeviceGray");
    } else if (op == "cs" || op == "CS") {
        noteDeviceSpace(PdfObjects::name(operand(0)));
    }
}

// Numbers beyond what every PDF/A part allows: integers outside 32 bits, reals beyond 32,767
// or closer to zero than 1.175e-38.
void StreamParser::noteExtremeNumber(QPDFObjectHandle number) {
    if (number.isInteger()) {
        long long value = number.getIntValue();
        if (value > 2147483647LL || value < -2147483648LL) {
            scan_.facts.extremeNumbers.add(here(), decimal(value));
        }
    } else if (number.isReal()) {
        double value = std::fabs(number.getNumericValue());
        if (value > 32767.0 || (value != 0.0 && value < 1.175e-38)) {
            scan_.facts.extremeNumbers.add(here(), number.getRealValue());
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

// A device colour space counts as used unless the resources set its default colour space
// (/DefaultRGB, /DefaultCMYK, /DefaultGray), which replaces it (ISO 32000-1, 8.6.5.6).
void StreamParser::noteDeviceSpace(const std::optional<std::string>& space) {
    if (!space || !space->starts_with("Device") ||
        PdfObjects::has(PdfObjects::get(resources_, "/ColorSpace"),
                        "/Default" + space->substr(6))) {
        return;
    }
    ContentFacts& facts = scan_.facts;
    facts.deviceRgb = facts.deviceRgb || space == "DeviceRGB";
    facts.deviceCmyk = facts.deviceCmyk || space == "DeviceCMYK";
    facts.deviceGray = facts.deviceGray || space == "DeviceGray";
}

// The colour space of a transparency group (/Group /CS of a page or form) is where its content
// is blended, and a device space there is a use of that space (ISO 32000-1, 11.4.7).
void StreamParser::noteBlendingSpace(QPDFObjectHandle holder) {
    QPDFObjectHandle group = PdfObjects::get(holder, "/Group");
    if (PdfObjects::nameAt(group, "/S") == "Transparency") {
        noteDeviceSpace(PdfObjects::nameAt(group, "/CS"));
    }
}

bool isSignatureWidget(QPDFObjectHandle annotation) {
    return PdfObjects::nameAt(annotation, "/Subtype") == "Widget" &&
           (PdfObjects::nameAt(annotation, "/FT") == "Sig" ||
            PdfObjects::nameAt(PdfObjects::get(annotation, "/Parent"), "/FT") == "Sig");
}

// For a signature widget, whether the structure element holding it has an /Alt.
std::optional<bool> signatureAlt(QPDFObjectHandle annotation, const StructureTree& structure) {
    if (!isSignatureWidget(annotation)) {
        return std::nullopt;
    }
    std::optional<int> owner =
        annotation.isIndirect() ? structure.ownerOfObject(annotation.getObjGen()) : std::nullopt;
    return owner &&
           PdfObjects::has(structure.nodes()[static_cast<std::size_t>(*owner)].element, "/Alt");
}

void scanAppearances(ContentFacts& facts, const StructureTree& structure, const PageEntry& entry) {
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
        std::string context = entry.context + "/annots[" + decimal(index) + "]" +
                              PdfObjects::label(annotation, "PDAnnot") + "/appearance";
        for (QPDFObjectHandle& stream : streams) {
            if (!stream.isStream()) {
                continue;
            }
            PageScan scan{facts,
                          structure,
                          entry.page.getObjGen(),
                          Scope::appearance,
                          {},
                          {{}},
                          {},
                          signatureAlt(annotation, structure)};
            StreamParser parser(scan, PdfObjects::get(stream, "/Resources"), context, std::nullopt,
                                0);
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

ContentFacts ContentScanner::scan(const PageList& pages, const StructureTree& structure) {
    ContentFacts facts;
    for (std::size_t index = 0; index < pages.pages().size(); ++index) {
        const PageEntry& entry = pages.pages()[index];
        try {
            PageScan scan{facts, structure,   entry.page.getObjGen(), Scope::pageContent, {}, {{}},
                          {},    std::nullopt};
            QPDFPageObjectHelper helper(entry.page);
            StreamParser parser(scan, helper.getAttribute("/Resources", false),
                                entry.context + "/contentStream[0]", std::nullopt, 0);
            parser.noteBlendingSpace(entry.page);
            helper.parseContents(&parser);
            scanAppearances(facts, structure, entry);
        } catch (const std::exception&) {
            if (usesUnknownFilter(entry.page)) {
                facts.unreadablePages.push_back(static_cast<int>(index));
                continue;
            }
            throw ValidatorFailure("The content of page " +
                                   decimal(static_cast<long long>(index) + 1) +
                                   " could not be read.");
        }
    }
    return facts;
}

} // namespace pelorin::validator

/*
 * Runs repairs on small PDFs built in memory and checks the result twice: through the inspection
 * the repair answers, and through the written objects read back with qpdf. Two tables drive much
 * of it. A row of edit cases builds a source, drafts edits from the source's inspection and states
 * what the candidate must show; a row of refusals states the sentence a rejected draft gives. Each
 * test works in its own temporary folder, where source.pdf is the input and candidate.pdf the
 * output. Single tests cover structure plans, namespaces, repeatable output, a missing source and
 * the separate engine program.
 */
#include "tests/engine/EngineProcess.h"
#include "tests/engine/RepairDrafts.h"

#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/bridge/EngineResponse.h"
#include "core/json/JsonText.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "engine/inspect/InspectOperation.h"
#include "engine/inspect/XmpPacket.h"
#include "engine/repair/RepairOperation.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNumberTreeObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace pelorin {
namespace {

using engine::InspectOperation;
using engine::RepairOperation;
using test::PdfFixture;

using test::readFile;

// Returns the match after `skip` earlier ones, in the order of the inspection's nodes. The
// reference points into `inspection`, which must outlive it. Too few matches throw, which fails
// the test with the role in the message.
const PDFNode& nodeWithRole(const PDFInspection& inspection, const std::string& role,
                            std::size_t skip = 0) {
    for (const auto& node : inspection.nodes) {
        // The role is compared first, so `skip` goes down on matching nodes alone. With skip 1 the
        // first TH sees 1 and is passed over, and the second sees 0 and is returned.
        if (node.role == role && skip-- == 0) {
            return node;
        }
    }
    throw std::runtime_error("no node with role " + role);
}

// Throws for an unknown name instead of returning a null, so that callers can read members of the
// result directly. The reference points into `inspection.forms`; with duplicate names the first
// one wins.
const PDFField& fieldNamed(const PDFInspection& inspection, const std::string& name) {
    const auto found = std::ranges::find(inspection.forms, name, &PDFField::name);
    if (found == inspection.forms.end()) {
        throw std::runtime_error("no field " + name);
    }
    return *found;
}

// The first colour instruction whose `field` is `value`.
const PDFColorInstruction&
colorNamed(const PDFInspection& inspection, const std::string& value,
           std::string PDFColorInstruction::*field = &PDFColorInstruction::color) {
    // The colour list is optional, and value() throws when the inspection carries none, so a
    // missing list is not mistaken for an empty one.
    const auto& colors = inspection.colors.value();
    // The member pointer serves as the projection, so one search works by colour, by space or by
    // usage. Tests also use the throw below as proof that a colour is gone.
    const auto found = std::ranges::find(colors, value, field);
    if (found == colors.end()) {
        throw std::runtime_error("no colour instruction with " + value);
    }
    return *found;
}

// The candidate's objects, for what the inspection does not report.
struct Written {
    // qpdf reads from the caller's buffer and keeps no copy of it, so `bytes` must outlive this
    // object. Pass a named variable, not a temporary.
    explicit Written(const Bytes& bytes) {
        pdf.processMemoryFile("candidate", reinterpret_cast<const char*>(bytes.data()),
                              bytes.size());
    }
    // Needs a /Metadata stream in the catalog. The stream is decoded through its filters first, so
    // the text can be searched and parsed whether or not it was written compressed.
    std::string metadata() {
        auto stream = pdf.getRoot().getKey("/Metadata");
        const auto data = stream.getStreamData(qpdf_dl_all);
        return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }
    // Open to the expectations, which walk the trailer, catalog and pages themselves. They receive
    // this struct by non-const reference because they call non-const qpdf methods on it.
    QPDF pdf;
};

// Google Test builds a new fixture for each test, and so a new folder. A candidate left by one
// test cannot satisfy the checks of another.
class RepairOperationTest : public ::testing::Test {
protected:
    // Repairs `source` with `edits` in this process; the inspection the operation answered.
    PDFInspection repaired(const Bytes& source, const PDFEdits& edits) {
        // Leaves source.pdf and candidate.pdf in the folder, which the tests read back after the
        // call.
        return test::repairIn(folder, source, edits);
    }

    // Reads the file anew on each call, so the results of two repairs in one test can be compared.
    Bytes candidate() const { return readFile(folder / "candidate.pdf"); }

    // Must stay declared above `folder`: members are initialised in order of declaration, and
    // `folder` takes its path from this one.
    const test::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.path();
};

// One edit kind per row: the draft made from the source's inspection, and what the inspection
// (and, where it reports nothing, the objects) of the candidate must show.
struct EditCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // A function rather than finished bytes, so a fixture is built when its test runs and not
    // while the table is initialised at program start.
    std::function<Bytes()> source;
    // Gets the inspection of the source because edits name tags, fields, links, fonts and colours
    // by the ids found there.
    std::function<PDFEdits(const PDFInspection&)> draft;
    // Gets the candidate both as inspected and as raw objects. Ids should be looked up afresh in
    // this inspection, since a repair may number things differently from the source.
    std::function<void(const PDFInspection&, Written&)> expect;
};

// `bytes` as `change` leaves them.
Bytes changed(const Bytes& bytes, const std::function<void(QPDF&)>& change) {
    // qpdf reads objects lazily from `bytes`, so the buffer has to stay valid until write() is
    // done. A temporary passed as the argument lasts long enough, because it lives until the full
    // call expression ends.
    QPDF pdf;
    pdf.processMemoryFile("fixture", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    change(pdf);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // Derives the file's /ID from its content instead of the time of writing, so the same fixture
    // gives the same bytes on each run. Like the choice of memory output, it has to be set before
    // write().
    writer.setDeterministicID(true);
    writer.write();
    // getBuffer() hands ownership to the caller and is valid only after write(). The unique_ptr
    // frees the buffer once its bytes are copied into the result.
    const std::unique_ptr<Buffer> buffer(writer.getBuffer());
    return Bytes(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
}

// `bytes` with an Info dictionary holding `title`, and no XMP.
Bytes withInfoTitle(const Bytes& bytes, const std::string& title) {
    return changed(bytes, [&title](QPDF& pdf) {
        // The trailer's /Info has to be a reference to an indirect object, hence
        // makeIndirectObject rather than a plain dictionary.
        auto info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title));
        pdf.getTrailer().replaceKey("/Info", info);
    });
}

// An edit that names its node and sets nothing else; callers fill in just the attributes they want
// to change. An id the PDF lacks is refused even when nothing else is set.
NodeEdit edited(const std::string& id) {
    NodeEdit edit;
    edit.id = id;
    return edit;
}

// The three arguments of make() are title, language and node edits. Empty ones leave that part out
// of the draft.
PDFEdits withTitle(std::string title) {
    return PDFEdits::make(std::move(title), {}, {});
}

// Holds characters that XML must escape, and two characters, U+65E5 and U+672C, that
// PDFDocEncoding lacks. The title therefore has to survive XML escaping in the XMP and a Unicode
// text string in Info.
const std::string markupTitle = "Rapport <annuel> & \"jardin\" \xE6\x97\xA5\xE6\x9C\xAC";

// The children of the tagged() fixture's Document tag in reverse order, and what that shows.
PDFEdits documentChildrenReversed(const PDFInspection& source) {
    // The new order has to be a permutation of the present children; a list that lacks one is
    // refused, as the OrderMissingAChild row shows. The reverse iterators copy the ids, so nothing
    // in the draft refers back to `source`.
    const auto& document = nodeWithRole(source, "Document");
    PDFEdits edits;
    edits.orders = {{document.id, {document.children.rbegin(), document.children.rend()}}};
    return edits;
}

// Compares ids within the candidate's own inspection rather than with the source's. The objects
// are not needed here, but the parameter stays so that the function fits EditCase::expect.
void listFirstAndHeadingLast(const PDFInspection& inspection, Written&) {
    const auto& children = nodeWithRole(inspection, "Document").children;
    // front() and back() are undefined on an empty list. A failed ASSERT leaves only this helper,
    // not the test that called it.
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children.front(), nodeWithRole(inspection, "L").id);
    EXPECT_EQ(children.back(), nodeWithRole(inspection, "H1").id);
}

// colourMix() with its page content replaced by `content`, whose /CS0 is an ICC-based RGB space
// and /CS1 an indexed one.
Bytes withColourSpaces(const std::string& content) {
    return changed(PdfFixture::colourMix(), [&content](QPDF& pdf) {
        auto page = pdf.getAllPages().front();
        // The stream's text cannot be read as a colour profile. What marks the space as RGB is /N,
        // with three components, and the /Alternate space.
        auto profile = QPDFObjectHandle::newStream(&pdf, "not a real profile");
        profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
        profile.getDict().replaceKey("/Alternate", QPDFObjectHandle::newName("/DeviceRGB"));
        auto spaces = QPDFObjectHandle::newDictionary();
        // The null holds the place of the profile stream, which is put in by the next statement.
        // getKey returns a handle to the same array, so setting its item changes the dictionary's
        // entry without storing it again.
        spaces.replaceKey("/CS0", QPDFObjectHandle::parse("[/ICCBased null]"));
        spaces.getKey("/CS0").setArrayItem(1, profile);
        // The highest index is 1, so the table holds two entries of three bytes, FF0000 and
        // 00FF00. The operand 0 thus selects red, and a colour operand in this space is an index,
        // not a component.
        spaces.replaceKey("/CS1",
                          QPDFObjectHandle::parse("[/Indexed /DeviceRGB 1 <FF000000FF00>]"));
        page.getKey("/Resources").replaceKey("/ColorSpace", spaces);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    });
}

// Red text set in an ICC-based space, blue text in the same space after it, and a magenta
// line stroked in DeviceCMYK selected with CS.
const std::string iccContent = "/CS0 cs 1 0 0 sc BT /F1 18 Tf 72 700 Td (Red) Tj ET\n"
                               "q 0 0 1 sc BT /F1 18 Tf 72 650 Td (Blue) Tj ET Q\n"
                               "/DeviceCMYK CS 0 1 0 0 SCN 2 w 72 600 m 300 600 l S\n"
                               "0 0 1 scn BT /F1 18 Tf 72 550 Td (Blue again) Tj ET\n";

// A new control of `kind` on page 1 at `bounds`, joining container `parent`.
NewFieldEdit newControl(const std::string& name, const std::string& kind,
                        std::vector<double> bounds, const std::string& parent) {
    // Bounds are left, bottom, right and top in page units. `parent` is the id of a tag, the id of
    // an item in the draft's own structure plan, or "none" where the document has no tags.
    auto control = NewFieldEdit::create(name, "Your " + name, kind, 1, std::move(bounds), parent,
                                        false, false);
    // Using the name as the id means that controls with distinct names also have distinct ids
    // within a draft.
    control.id = name;
    return control;
}

// One control of every kind, top down on an A4 page, in container `parent`.
std::vector<NewFieldEdit> everyKindOfControl(const std::string& parent) {
    // The order of the returned controls matters: the tests expect the text field's widget to be
    // first in the page's annotations. The kinds give 1 + 1 + 1 + 1 + 2 = 6 widgets, as a radio
    // group has one widget for each of its two options.
    auto text = newControl("street", "text", {72, 400, 300, 440}, parent);
    text.multiline = true;
    text.required = true;
    // Has a line break for the multiline field, an accented letter, and U+2603, which
    // WinAnsiEncoding cannot express. The field's stored value must keep all three.
    text.value = "Rue de la Paix 1\nZo\xC3\xAB \xE2\x98\x83";
    text.formatHint = "Street and number";
    auto check = newControl("newsletter", "checkbox", {72, 360, 90, 378}, parent);
    check.value = "Yes";
    auto dropdown = newControl("country", "dropdown", {72, 320, 300, 340}, parent);
    dropdown.options = {"France", "Norway"};
    dropdown.value = "Norway";
    auto list = newControl("fruit", "list", {72, 240, 300, 310}, parent);
    list.options = {"Apples", "Pears", "Plums"};
    // A list that allows several choices takes its selection from `values`, where the
    // single-choice kinds use `value`.
    list.multiSelect = true;
    list.values = {"Apples", "Plums"};
    auto radio = newControl("size", "radio", {72, 150, 300, 230}, parent);
    // A hex escape in a C++ literal swallows each hex digit that follows it. Here the letter after
    // the escape is a t, which is none; a letter from a to f would need the literal to be split.
    radio.options = {"Small", "Large \xC3\xA9t\xC3\xA9"};
    radio.value = "Large \xC3\xA9t\xC3\xA9";
    return {text, check, dropdown, list, radio};
}

// Every widget on page 1 has a Form tag that holds it through an OBJR, found through the
// parent tree from its /StructParent; `tagged` tells whether the page has any.
void expectWidgetsTagged(Written& written, std::size_t widgets) {
    // The caller gives the expected number of widgets, and the check covers page 1 only.
    auto page = written.pdf.getAllPages().front();
    EXPECT_EQ(page.getKey("/Tabs").getName(), "/S");
    // The parent tree maps the integer in an annotation's /StructParent back to its structure
    // element. Going through it proves the backward link, while the /K check below proves the
    // forward one.
    auto tree = QPDFNumberTreeObjectHelper(
        written.pdf.getRoot().getKey("/StructTreeRoot").getKey("/ParentTree"), written.pdf);
    std::size_t tagged = 0;
    auto annotations = page.getKey("/Annots");
    for (int index = 0; index < annotations.getArrayNItems(); ++index) {
        auto widget = annotations.getArrayItem(index);
        // Annotations of another subtype, such as links, are passed over and not counted.
        if (!widget.getKey("/AP").getKey("/N").isInitialized() ||
            widget.getKey("/Subtype").getName() != "/Widget") {
            continue;
        }
        QPDFObjectHandle element;
        // Stops here when the key is missing, because `element` would then hold no object for the
        // lines below to read.
        ASSERT_TRUE(tree.findObject(widget.getKey("/StructParent").getIntValue(), element));
        EXPECT_EQ(element.getKey("/S").getName(), "/Form");
        // Compares object and generation numbers, so the tag must refer to this very widget and
        // not to an equal copy of it.
        EXPECT_EQ(element.getKey("/K").getArrayItem(0).getKey("/Obj").getObjGen(),
                  widget.getObjGen());
        ++tagged;
    }
    // Without the count, a page with no widgets would pass, since the loop would have checked
    // nothing.
    EXPECT_EQ(tagged, widgets);
}

// Shared by the two cases that add these controls, one to a document that has tags and one through
// a new structure plan. It expects the values set in everyKindOfControl, so the two must be
// changed together.
void expectEveryKindOfControl(const PDFInspection& inspection) {
    const auto& street = fieldNamed(inspection, "street");
    EXPECT_EQ(street.kind, "Tx");
    // The label is built from three parts of the draft: the label "Your street", the required
    // flag, and the format hint "Street and number".
    EXPECT_EQ(street.label, "Your street. Required. Format: Street and number.");
    EXPECT_EQ(fieldNamed(inspection, "newsletter").selectedState, "Yes");
    // A dropdown and a list are both choice fields, so they share the type Ch.
    EXPECT_EQ(fieldNamed(inspection, "country").kind, "Ch");
    EXPECT_EQ(fieldNamed(inspection, "fruit").kind, "Ch");
    const auto& size = fieldNamed(inspection, "size");
    // The options come in draft order, followed by the Off state that the draft does not list.
    EXPECT_EQ(size.buttonStates,
              (std::vector<std::string>{"Small", "Large \xC3\xA9t\xC3\xA9", "Off"}));
    EXPECT_EQ(size.selectedState, "Large \xC3\xA9t\xC3\xA9");
    EXPECT_FALSE(size.stateIssue);
}

// untaggedText() with its font /F1 as `change` leaves it.
Bytes withFont(const std::function<void(QPDFObjectHandle)>& change) {
    // The callback gets a handle to the font inside the document, so what it replaces there takes
    // effect without storing the font back.
    return changed(PdfFixture::untaggedText(), [&change](QPDF& pdf) {
        auto page = pdf.getAllPages().front();
        change(page.getKey("/Resources").getKey("/Font").getKey("/F1"));
    });
}

// Follows the same resource path as withFont, so a test sees the candidate's form of the font it
// altered in the source.
QPDFObjectHandle writtenFont(Written& written) {
    auto page = written.pdf.getAllPages().front();
    return page.getKey("/Resources").getKey("/Font").getKey("/F1");
}

// The width the font's /Widths give `code`.
double widthOf(QPDFObjectHandle font, int code) {
    // /Widths starts at /FirstChar, so the code is shifted by it. With a first code of 32, 'A'
    // (65) is item 65 - 32 = 33. The code must lie between /FirstChar and /LastChar.
    return font.getKey("/Widths")
        .getArrayItem(code - static_cast<int>(font.getKey("/FirstChar").getIntValue()))
        .getNumericValue();
}

// Needs an inspection with at least one font; at(0) throws otherwise. It serves both the embedding
// cases and the refusal for a font that has no substitute.
PDFEdits embeddingFirstFont(const PDFInspection& source) {
    PDFEdits edits;
    edits.embedFonts = std::vector<std::string>{source.fonts.value().at(0).id};
    return edits;
}

// The first font's first code mapped to text beyond the Basic Multilingual Plane, and what
// that shows.
PDFEdits firstCodeMapped(const PDFInspection& source) {
    // One code is mapped to two characters, U+0416 and U+1D400. In the UTF-16 of a ToUnicode map
    // the second takes a surrogate pair, giving 0416 D835 DC00, so a writer that allows one 16-bit
    // unit per code fails here.
    const auto& font = source.fonts.value().at(0);
    PDFEdits edits;
    edits.unicodeMaps = std::vector<UnicodeMapEdit>{
        {font.id, {{font.codes.at(0).code, "\xD0\x96\xF0\x9D\x90\x80"}}}};
    return edits;
}

void expectFirstCodeMapped(const PDFInspection& inspection, Written&) {
    const auto& font = inspection.fonts.value().at(0);
    EXPECT_EQ(font.hasUnicodeMap, true);
    EXPECT_EQ(font.codes.at(0).text, "\xD0\x96\xF0\x9D\x90\x80");
    // The draft says nothing about the second code. That its text is still there shows the new map
    // was merged with what the font already gave.
    EXPECT_FALSE(font.codes.at(1).text.empty());
}

// Finds a font by name because a page with several fonts does not promise a position in the list.
const PDFFont& fontNamed(const PDFInspection& inspection, const std::string& name) {
    const auto& fonts = inspection.fonts.value();
    const auto found = std::ranges::find(fonts, name, &PDFFont::name);
    if (found == fonts.end()) {
        throw std::runtime_error("no font " + name);
    }
    return *found;
}

// untaggedText() with a second font /F2, "Mixed": a Type 0 font whose embedded CMap reads
// codes 00 to 7F as one byte and 8000 to FFFF as two, showing <41> and <8001>.
Bytes withMixedLengthFont() {
    return changed(PdfFixture::untaggedText(), [](QPDF& pdf) {
        // The second range starts at CID 128, so code 41 gives CID 65 and code 8001 gives CID 128
        // + 1 = 129. The two code lengths do not overlap: a first byte up to 7F stands alone, and
        // one from 80 up takes a second byte with it.
        const std::string cmap =
            "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def\n"
            "/CMapName /Mixed def /CMapType 1 def\n"
            "2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n"
            "2 begincidrange <00> <7F> 0 <8000> <FFFF> 128 endcidrange\n"
            "endcmap CMapName currentdict /CMap defineresource pop end end\n";
        auto encoding = QPDFObjectHandle::newStream(&pdf, cmap);
        encoding.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/CMap"));
        encoding.getDict().replaceKey("/CMapName", QPDFObjectHandle::newName("/Mixed"));
        encoding.getDict().replaceKey(
            "/CIDSystemInfo",
            QPDFObjectHandle::parse("<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"));
        // Made indirect, so the font has an object number of its own.
        auto font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type0 /BaseFont /Mixed /DescendantFonts [<< /Type /Font "
            "/Subtype /CIDFontType0 /BaseFont /Mixed /CIDSystemInfo << /Registry (Adobe) "
            "/Ordering (Identity) /Supplement 0 >> /DW 1000 >>] >>"));
        font.replaceKey("/Encoding", encoding);
        auto page = pdf.getAllPages().front();
        page.getKey("/Resources").getKey("/Font").replaceKey("/F2", font);
        // The page's own content stays first in the array, and the new stream adds a text that
        // uses /F2. Its string <418001> splits into 41, a single byte, and 8001, a pair.
        auto contents = QPDFObjectHandle::newArray(
            {page.getKey("/Contents"),
             QPDFObjectHandle::newStream(&pdf, "BT /F2 12 Tf 72 600 Td <418001> Tj ET\n")});
        page.replaceKey("/Contents", contents);
    });
}

// Each row gives name, source, draft and expectation in that order and becomes one test of
// EachEdit. The lambdas capture nothing, so they can be copied freely and run long after the table
// is set up.
const EditCase editCases[] = {
    {"TitleGoesToInfoAndEscapedXmp", [] { return PdfFixture::tagged(); },
     [](const PDFInspection&) { return withTitle(markupTitle); },
     [](const PDFInspection& inspection, Written& written) {
         // The title has to agree in three places: the inspection, the XMP packet after
         // unescaping, and the Info dictionary. The viewer preference then makes viewers show it
         // instead of the file name.
         EXPECT_EQ(inspection.title, markupTitle);
         EXPECT_EQ(engine::XmpPacket::parse(written.metadata()).title, markupTitle);
         auto info = written.pdf.getTrailer().getKey("/Info");
         EXPECT_EQ(info.getKey("/Title").getUTF8Value(), markupTitle);
         EXPECT_TRUE(written.pdf.getRoot()
                         .getKey("/ViewerPreferences")
                         .getKey("/DisplayDocTitle")
                         .getBoolValue());
     }},
    {"TitleOfAnUntaggedDocumentWithoutMetadata", [] { return PdfFixture::untaggedText(); },
     [](const PDFInspection&) { return withTitle("Garden notes"); },
     [](const PDFInspection& inspection, Written& written) {
         EXPECT_EQ(inspection.title, "Garden notes");
         EXPECT_EQ(engine::XmpPacket::parse(written.metadata()).title, "Garden notes");
         // Giving a document a title must not also mark it as tagged.
         EXPECT_FALSE(written.pdf.getRoot().hasKey("/MarkInfo"));
     }},
    // Entities could expand without bound or read files: such a packet is replaced, not read.
    {"TitleReplacesMetadataThatDeclaresEntities",
     [] {
         return changed(PdfFixture::untaggedText(), [](QPDF& pdf) {
             // Entity b expands to ten times the ten letters of a, 100 characters in all, and c
             // names a local file. Both are used inside dc:creator, so a parser that resolves
             // entities would carry them into the new packet.
             const std::string bomb =
                 R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "aaaaaaaaaa">)"
                 R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c SYSTEM "file:///etc/hostname">]>)"
                 R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/)"
                 R"(02/22-rdf-syntax-ns#"><rdf:Description xmlns:dc="http://purl.org/dc/elements/1.1/">)"
                 R"(<dc:creator>&b;&c;</dc:creator></rdf:Description></rdf:RDF></x:xmpmeta>)";
             pdf.getRoot().replaceKey(
                 "/Metadata", pdf.makeIndirectObject(QPDFObjectHandle::newStream(&pdf, bomb)));
         });
     },
     [](const PDFInspection&) { return withTitle("Garden notes"); },
     [](const PDFInspection& inspection, Written& written) {
         EXPECT_EQ(inspection.title, "Garden notes");
         const auto metadata = written.metadata();
         EXPECT_EQ(engine::XmpPacket::parse(metadata).title, "Garden notes");
         // Looks for the declarations as well as the repeated letters, so neither the old packet
         // nor its expanded text may be left in the new one.
         EXPECT_EQ(metadata.find("ENTITY"), std::string::npos);
         EXPECT_EQ(metadata.find("aaaaaaaaaa"), std::string::npos);
     }},
    {"Language", [] { return PdfFixture::untaggedText(); },
     [](const PDFInspection&) { return PDFEdits::make({}, "fr-CA", {}); },
     [](const PDFInspection& inspection, Written&) { EXPECT_EQ(inspection.language, "fr-CA"); }},
    {"PdfuaPartTwoReplacesPartOneAndKeepsTheTitle",
     [] {
         return changed(PdfFixture::tagged(), [](QPDF& pdf) {
             // Part 2 of PDF/UA builds on PDF 2.0. A /Version in the catalog raises the version
             // above that in the file header, so the fixture can be turned into a 2.0 document by
             // this one key.
             pdf.getRoot().replaceKey("/Version", QPDFObjectHandle::newName("/2.0"));
         });
     },
     [](const PDFInspection&) {
         PDFEdits edits;
         edits.pdfuaPart = 2;
         return edits;
     },
     [](const PDFInspection& inspection, Written& written) {
         const auto metadata = written.metadata();
         EXPECT_NE(metadata.find("<pdfuaid:part>2</pdfuaid:part>"), std::string::npos);
         EXPECT_NE(metadata.find("<pdfuaid:rev>2024</pdfuaid:rev>"), std::string::npos);
         // The search begins at the closing bracket of the start tag, so it finds a remaining part
         // 1 whatever attributes that tag carries.
         EXPECT_EQ(metadata.find(">1</pdfuaid:part>"), std::string::npos);
         EXPECT_EQ(inspection.title, PdfFixture::taggedTitle);
     }},
    {"PdfuaPartOneTakesTheInfoTitleIntoNewMetadata",
     [] { return withInfoTitle(PdfFixture::untaggedText(), "Garden club sign-up"); },
     [](const PDFInspection&) {
         // The draft sets a language but no title, so the title checked below can only come from
         // the Info dictionary.
         auto edits = PDFEdits::make({}, "en", {});
         edits.pdfuaPart = 1;
         return edits;
     },
     [](const PDFInspection&, Written& written) {
         const auto metadata = written.metadata();
         EXPECT_NE(metadata.find("<pdfuaid:part>1</pdfuaid:part>"), std::string::npos);
         EXPECT_EQ(engine::XmpPacket::parse(metadata).title, "Garden club sign-up");
         EXPECT_TRUE(written.pdf.getRoot()
                         .getKey("/ViewerPreferences")
                         .getKey("/DisplayDocTitle")
                         .getBoolValue());
     }},
    {"StructureTabOrderOnEveryPage", [] { return PdfFixture::links(); },
     [](const PDFInspection&) {
         PDFEdits edits;
         edits.structureTabOrder = true;
         return edits;
     },
     [](const PDFInspection&, Written& written) {
         for (auto page : written.pdf.getAllPages()) {
             EXPECT_EQ(page.getKey("/Tabs").getName(), "/S");
         }
     }},
    {"NodeRoleAltLanguageAndActualText", [] { return PdfFixture::tagged(); },
     [](const PDFInspection& source) {
         // Two nodes are edited in one draft, with different attributes set on each, so the case
         // also shows that edits do not spill from one to the other.
         auto figure = edited(nodeWithRole(source, "Figure").id);
         figure.alt = "Ein rotes Quadrat";
         figure.language = "de";
         auto heading = edited(nodeWithRole(source, "P").id);
         heading.role = "H3";
         heading.actualText = "The garden grew";
         return PDFEdits::make({}, {}, {figure, heading});
     },
     [](const PDFInspection& inspection, Written&) {
         EXPECT_EQ(nodeWithRole(inspection, "Figure").alt, "Ein rotes Quadrat");
         EXPECT_EQ(nodeWithRole(inspection, "Figure").language, "de");
         // The former P is looked up by its new role, since that is how it now appears in the
         // inspection.
         EXPECT_EQ(nodeWithRole(inspection, "H3").actualText, "The garden grew");
     }},
    {"TableScopeSpansAndHeaders", [] { return PdfFixture::tagged(); },
     [](const PDFInspection& source) {
         auto header = edited(nodeWithRole(source, "TH").id);
         header.scope = "Row";
         auto cell = edited(nodeWithRole(source, "TD").id);
         cell.colSpan = 2;
         // Skip 1 picks the second TH. The cell thus refers to a header other than the one whose
         // scope changes in the same draft.
         cell.headers = std::vector<std::string>{nodeWithRole(source, "TH", 1).id};
         return PDFEdits::make({}, {}, {header, cell});
     },
     [](const PDFInspection& inspection, Written&) {
         EXPECT_EQ(nodeWithRole(inspection, "TH").scope, "Row");
         // The second TH was not edited as a node, only named as a header, so its scope must still
         // be Column.
         EXPECT_EQ(nodeWithRole(inspection, "TH", 1).scope, "Column");
         EXPECT_EQ(nodeWithRole(inspection, "TD").colSpan, 2);
         EXPECT_EQ(nodeWithRole(inspection, "TD").headers,
                   std::vector<std::string>{nodeWithRole(inspection, "TH", 1).id});
     }},
    {"MathmlBecomesTheAlternativeBeforePdf2", [] { return PdfFixture::tagged(); },
     [](const PDFInspection& source) {
         auto formula = edited(nodeWithRole(source, "P").id);
         formula.role = "Formula";
         // The expected text is "x = 2": the three tokens are joined by single spaces, and the
         // line break and space between the elements add none of their own.
         formula.mathml = "<math><mi>x</mi><mo>=</mo>\n <mn>2</mn></math>";
         return PDFEdits::make({}, {}, {formula});
     },
     [](const PDFInspection& inspection, Written&) {
         EXPECT_EQ(nodeWithRole(inspection, "Formula").alt, "x = 2");
     }},
    {"ChildOrderReversed", [] { return PdfFixture::tagged(); }, documentChildrenReversed,
     listFirstAndHeadingLast},
    // Kids written directly in /K are found by their position.
    {"DirectChildOrderReversed",
     [] {
         return changed(PdfFixture::tagged(), [](QPDF& pdf) {
             auto document = pdf.getRoot().getKey("/StructTreeRoot").getKey("/K");
             // /K of the tree root may hold one element directly or an array of them, so both
             // shapes are accepted.
             document = document.isArray() ? document.getArrayItem(0) : document;
             auto kids = document.getKey("/K");
             for (int index = 0; index < kids.getArrayNItems(); ++index) {
                 // shallowCopy gives a direct dictionary, which takes the place of the reference
                 // in the array. The child then has no object number by which an edit could name
                 // it.
                 kids.setArrayItem(index, kids.getArrayItem(index).shallowCopy());
             }
         });
     },
     [](const PDFInspection& source) {
         const auto& document = nodeWithRole(source, "Document");
         // Checks the premise of the case: the first child's id is its parent's id followed by its
         // index. If the fixture kept indirect children, the case would merely repeat the one
         // above.
         EXPECT_EQ(document.children.front(), document.id + "/0");
         return documentChildrenReversed(source);
     },
     listFirstAndHeadingLast},
    {"RoleMapReplaced", [] { return PdfFixture::tagged(); },
     [](const PDFInspection&) {
         PDFEdits edits;
         // A size of 1 in the result shows that the draft's list replaces the whole map instead of
         // being added to it.
         edits.roleMap = std::vector<RoleMappingEdit>{{"Callout", "Note"}};
         return edits;
     },
     [](const PDFInspection& inspection, Written&) {
         ASSERT_TRUE(inspection.roleMap);
         ASSERT_EQ(inspection.roleMap->size(), 1U);
         EXPECT_EQ(inspection.roleMap->front().standard, "Note");
         EXPECT_EQ(nodeWithRole(inspection, "Callout").effectiveRole, "Note");
     }},
    {"EscapedNameTextRoundTripsAsItsBytes", [] { return PdfFixture::tagged(); },
     [](const PDFInspection& source) {
         auto figure = edited(nodeWithRole(source, "Figure").id);
         // In PDF syntax #C2 stands for the single byte C2, which is not valid UTF-8 by itself.
         // The inspection and the draft therefore spell such a name with its escape.
         figure.role = "Rectangle#C2";
         auto edits = PDFEdits::make({}, {}, {figure});
         edits.roleMap = std::vector<RoleMappingEdit>{{"Rectangle#C2", "Figure"}};
         // The map keeps every custom role the document uses.
         for (const auto& mapping : source.roleMap.value_or(std::vector<PDFRoleMapping>{})) {
             // Adds the used mappings to the draft by hand, because the draft's list becomes the
             // complete new map.
             if (mapping.uses > 0) {
                 edits.roleMap->push_back({mapping.custom, mapping.standard});
             }
         }
         return edits;
     },
     [](const PDFInspection& inspection, Written& written) {
         EXPECT_EQ(nodeWithRole(inspection, "Rectangle#C2").effectiveRole, "Figure");
         ASSERT_TRUE(inspection.roleMap);
         const auto mapped = std::ranges::find(*inspection.roleMap, std::string("Rectangle#C2"),
                                               &PDFRoleMapping::custom);
         ASSERT_NE(mapped, inspection.roleMap->end());
         EXPECT_EQ(mapped->standard, "Figure");
         auto map = written.pdf.getRoot().getKey("/StructTreeRoot").getKey("/RoleMap");
         // qpdf holds names with their escapes resolved, so the key must contain the raw byte. A
         // key with the literal text #C2 would mean that the hash sign itself had been written as
         // part of the name.
         EXPECT_TRUE(map.hasKey("/Rectangle\xC2"));
         EXPECT_FALSE(map.hasKey("/Rectangle#C2"));
     }},
    {"FieldLabel", [] { return PdfFixture::forms(); },
     [](const PDFInspection& source) {
         PDFEdits edits;
         edits.forms = {{fieldNamed(source, "name").id, "Nom complet"}};
         return edits;
     },
     [](const PDFInspection& inspection, Written&) {
         EXPECT_EQ(fieldNamed(inspection, "name").label, "Nom complet");
     }},
    {"ButtonStates", [] { return PdfFixture::forms(); },
     [](const PDFInspection& source) {
         PDFEdits edits;
         // Sets one button to Off and another to a named state, so both kinds of target are
         // covered in one draft.
         edits.buttonStates =
             std::vector<ButtonStateEdit>{{fieldNamed(source, "newsletter").id, "Off"},
                                          {fieldNamed(source, "colour").id, "Blue"}};
         return edits;
     },
     [](const PDFInspection& inspection, Written&) {
         EXPECT_EQ(fieldNamed(inspection, "newsletter").selectedState, "Off");
         EXPECT_EQ(fieldNamed(inspection, "colour").selectedState, "Blue");
         EXPECT_FALSE(fieldNamed(inspection, "colour").stateIssue);
     }},
    {"LinkDescription", [] { return PdfFixture::links(); },
     [](const PDFInspection& source) {
         PDFEdits edits;
         edits.links = {{source.links.at(0).id, "Garden club website"}};
         return edits;
     },
     [](const PDFInspection& inspection, Written&) {
         EXPECT_EQ(inspection.links.at(0).label, "Garden club website");
     }},
    {"WholeNewOutline", [] { return PdfFixture::outlineAndLabels(); },
     [](const PDFInspection& source) {
         const auto& chapter = source.outline->at(1);
         PDFEdits edits;
         // The first entry keeps an existing bookmark by its id and gives no page, so its target
         // stays page 3. The second is new, nests under the first through its parent id and names
         // page 4. Source bookmarks that are not listed disappear, which is why two entries
         // remain.
         edits.outline = std::vector<OutlineEntry>{
             {chapter.id, std::nullopt, "Chapitre 1", std::nullopt},
             {"new", chapter.id, "Section 1.2", 4},
         };
         return edits;
     },
     [](const PDFInspection& inspection, Written&) {
         ASSERT_TRUE(inspection.outline);
         ASSERT_EQ(inspection.outline->size(), 2U);
         EXPECT_EQ(inspection.outline->at(0).title, "Chapitre 1");
         EXPECT_EQ(inspection.outline->at(0).page, 3);
         // The new entry's parent is compared with the id its sibling row has now, as the ids used
         // in the draft need not live on.
         EXPECT_EQ(inspection.outline->at(1).parent, inspection.outline->at(0).id);
         EXPECT_EQ(inspection.outline->at(1).page, 4);
     }},
    {"FlatBookmarks", [] { return PdfFixture::untaggedText(3); },
     [](const PDFInspection&) {
         PDFEdits edits;
         edits.bookmarks = {{"Start", 1}, {"End", 3}};
         return edits;
     },
     [](const PDFInspection& inspection, Written&) {
         ASSERT_TRUE(inspection.outline);
         ASSERT_EQ(inspection.outline->size(), 2U);
         EXPECT_EQ(inspection.outline->at(1).title, "End");
         EXPECT_EQ(inspection.outline->at(1).page, 3);
         EXPECT_TRUE(inspection.hasBookmarks);
     }},
    {"PageLabels", [] { return PdfFixture::untaggedText(3); },
     [](const PDFInspection&) {
         PDFEdits edits;
         // A range runs until the next one starts. Page 1 is numbered in lower-case roman style,
         // and pages 2 and 3 in decimal.
         edits.pageLabels = std::vector<PageLabelRange>{{1, "r", "", 1}, {2, "D", "", 1}};
         return edits;
     },
     [](const PDFInspection& inspection, Written&) {
         ASSERT_TRUE(inspection.pageLabels);
         ASSERT_EQ(inspection.pageLabels->size(), 2U);
         EXPECT_EQ(inspection.pageLabels->at(0).style, "r");
         EXPECT_EQ(inspection.pageLabels->at(1).page, 2);
         EXPECT_EQ(inspection.pageLabels->at(1).style, "D");
     }},
    {"ColourOfRedAndCyanText", [] { return PdfFixture::colourMix(); },
     [](const PDFInspection& source) {
         PDFEdits edits;
         edits.colors = std::vector<ColorEdit>{
             {colorNamed(source, "#FF0000").id, "#18202B"},
             {colorNamed(source, "DeviceCMYK", &PDFColorInstruction::space).id, "#004000"}};
         return edits;
     },
     [](const PDFInspection& inspection, Written&) {
         EXPECT_EQ(colorNamed(inspection, "#18202B").usage, "Fill");
         // The new colour is given as RGB, so an instruction that was set in DeviceCMYK ends up in
         // DeviceRGB.
         EXPECT_EQ(colorNamed(inspection, "#004000").space, "DeviceRGB");
         // colorNamed throws when nothing matches, so these lines assert that neither old colour
         // is left anywhere in the document.
         EXPECT_THROW(colorNamed(inspection, "DeviceCMYK", &PDFColorInstruction::space),
                      std::runtime_error);
         EXPECT_THROW(colorNamed(inspection, "#FF0000"), std::runtime_error);
     }},
    {"ColourSetInIccAndCmykSpacesKeepsTheFollowingColours",
     [] { return withColourSpaces(iccContent); },
     [](const PDFInspection& source) {
         PDFEdits edits;
         // The red sits in the space chosen by cs, and the later "0 0 1" operands rely on that
         // space still being selected. Replacing the red with an operator that switches to
         // DeviceRGB would change how those later operands are read.
         edits.colors = std::vector<ColorEdit>{
             {colorNamed(source, "#FF0000").id, "#18202B"},
             {colorNamed(source, "Stroke", &PDFColorInstruction::usage).id, "#004000"}};
         return edits;
     },
     [](const PDFInspection& inspection, Written&) {
         EXPECT_EQ(colorNamed(inspection, "#18202B").space, "DeviceRGB");
         EXPECT_EQ(colorNamed(inspection, "#004000").usage, "Stroke");
         EXPECT_THROW(colorNamed(inspection, "#FF0000"), std::runtime_error);
         EXPECT_THROW(colorNamed(inspection, "DeviceCMYK", &PDFColorInstruction::space),
                      std::runtime_error);
         // Both blue texts still set their colour in the ICC-based space.
         const auto& colors = inspection.colors.value();
         // One blue is set inside q and Q, the other after Q has restored the earlier state.
         // Finding both still ICC-based shows that the space was kept for nested and for following
         // content.
         EXPECT_EQ(std::ranges::count_if(colors,
                                         [](const PDFColorInstruction& color) {
                                             return color.color == "#0000FF" &&
                                                    color.space == "ICCBased";
                                         }),
                   2);
     }},
    {"NewControlsOfEveryKindJoinTheDocumentTag", [] { return PdfFixture::tagged(); },
     [](const PDFInspection& source) {
         PDFEdits edits;
         edits.newFields = everyKindOfControl(nodeWithRole(source, "Document").id);
         return edits;
     },
     [](const PDFInspection& inspection, Written& written) {
         expectEveryKindOfControl(inspection);
         const auto& document = nodeWithRole(inspection, "Document");
         // Six widgets: the radio group has one per option.
         const auto& forms = nodeWithRole(inspection, "Form", 5);
         EXPECT_EQ(forms.parent, document.id);
         // The new tags are added after the children that were already there, so the last Form is
         // also the Document's last child.
         EXPECT_EQ(document.children.back(), forms.id);
         expectWidgetsTagged(written, 6);
         auto page = written.pdf.getAllPages().front();
         auto text = page.getKey("/Annots").getArrayItem(0);
         EXPECT_EQ(text.getKey("/V").getUTF8Value(), "Rue de la Paix 1\nZo\xC3\xAB \xE2\x98\x83");
         // The flags are 4096 for multiline and 2 for required, and no other bit may be set.
         EXPECT_EQ(text.getKey("/Ff").getIntValue(), 4096 + 2);
     }},
    {"NewChoicesTakeTheirValueAsTheOptionSpellsIt", [] { return PdfFixture::untaggedText(); },
     [](const PDFInspection&) {
         // Each value names its option with a combining accent where the option is precomposed.
         auto dropdown = newControl("drink", "dropdown", {72, 320, 300, 340}, "none");
         dropdown.options = {"Tea", "Caf\xC3\xA9"};
         // An e followed by U+0301 looks like the option's single U+00E9 but differs in bytes.
         // Matching has to treat them as equal, and what is written must be the option's spelling,
         // or viewers would not find the value among the options.
         dropdown.value = "Cafe\xCC\x81";
         auto list = newControl("dishes", "list", {72, 240, 300, 310}, "none");
         list.options = {"Soup", "Cr\xC3\xAApe"};
         list.multiSelect = true;
         list.values = {"Cre\xCC\x82pe"};
         auto radio = newControl("size", "radio", {72, 150, 300, 230}, "none");
         radio.options = {"Small", "Large \xC3\xA9t\xC3\xA9"};
         radio.value = "Large e\xCC\x81te\xCC\x81";
         PDFEdits edits;
         edits.newFields = {dropdown, list, radio};
         return edits;
     },
     [](const PDFInspection& inspection, Written& written) {
         EXPECT_EQ(fieldNamed(inspection, "size").selectedState, "Large \xC3\xA9t\xC3\xA9");
         auto page = written.pdf.getAllPages().front();
         auto annotations = page.getKey("/Annots");
         EXPECT_EQ(annotations.getArrayItem(0).getKey("/V").getUTF8Value(), "Caf\xC3\xA9");
         auto dishes = annotations.getArrayItem(1);
         EXPECT_EQ(dishes.getKey("/V").getUTF8Value(), "Cr\xC3\xAApe");
         // /I holds positions counted from 0, so the second of the two options gives 1.
         EXPECT_EQ(dishes.getKey("/I").unparse(), "[ 1 ]");
     }},
    {"NewControlsInAWholeNewStructurePlan", [] { return PdfFixture::untaggedText(); },
     [](const PDFInspection& source) {
         PDFEdits edits;
         edits.structure = test::planFor(source);
         // "root" is the id of the plan's top item and not a tag of the source, which has none.
         // The controls can therefore join a tree that the same draft creates.
         edits.newFields = everyKindOfControl("root");
         return edits;
     },
     [](const PDFInspection& inspection, Written& written) {
         expectEveryKindOfControl(inspection);
         EXPECT_EQ(nodeWithRole(inspection, "Form", 5).parent,
                   nodeWithRole(inspection, "Document").id);
         expectWidgetsTagged(written, 6);
     }},
    {"NewControlOfAnUntaggedDocumentHasNoTag", [] { return PdfFixture::untaggedText(); },
     [](const PDFInspection&) {
         PDFEdits edits;
         // An untagged document has no tag to join, so the parent is "none".
         edits.newFields = {newControl("email", "text", {72, 400, 300, 420}, "none")};
         return edits;
     },
     [](const PDFInspection& inspection, Written& written) {
         EXPECT_EQ(fieldNamed(inspection, "email").label, "Your email");
         // Adding a control must not start a structure tree, although the page's tab order is
         // still set below.
         EXPECT_FALSE(written.pdf.getRoot().hasKey("/StructTreeRoot"));
         auto page = written.pdf.getAllPages().front();
         EXPECT_EQ(page.getKey("/Tabs").getName(), "/S");
         auto widget = page.getKey("/Annots").getArrayItem(0);
         EXPECT_TRUE(widget.getKey("/AP").getKey("/N").isStream());
         auto form = written.pdf.getRoot().getKey("/AcroForm");
         // The form's default resources need the font, so that a viewer can draw the field again
         // when its value changes.
         EXPECT_TRUE(form.getKey("/DR").getKey("/Font").getKey("/Helv").isDictionary());
     }},
    {"EmbeddedStandardType1FontGetsItsProgramAndWidths", [] { return PdfFixture::untaggedText(); },
     embeddingFirstFont,
     [](const PDFInspection& inspection, Written& written) {
         EXPECT_TRUE(inspection.fonts.value().at(0).embedded);
         auto font = writtenFont(written);
         EXPECT_EQ(font.getKey("/Subtype").getName(), "/Type1");
         // Widths are in thousandths of the font size. The three codes cover a plain letter, a
         // second letter of a different width, and a code above 7F that depends on the encoding.
         EXPECT_EQ(widthOf(font, 'A'), 667);
         EXPECT_EQ(widthOf(font, 'N'), 722);  // the glyph named N
         EXPECT_EQ(widthOf(font, 0xE9), 556); // eacute in WinAnsiEncoding
         auto program = font.getKey("/FontDescriptor").getKey("/FontFile");
         ASSERT_TRUE(program.isStream());
         auto dictionary = program.getDict();
         // /Length2 is the length of the encrypted part of a Type 1 program, which holds the
         // glyphs. A large value shows that a real program was embedded and not only its
         // clear-text header.
         EXPECT_GT(dictionary.getKey("/Length2").getIntValue(), 1000);
         // 32 is the nonsymbolic flag, which fits a font that uses a standard Latin encoding.
         EXPECT_EQ(font.getKey("/FontDescriptor").getKey("/Flags").getIntValue(), 32);
     }},
    {"EmbeddedTrueTypeFontKeepsItsWidths",
     [] {
         return withFont([](QPDFObjectHandle font) {
             font.replaceKey("/Subtype", QPDFObjectHandle::newName("/TrueType"));
             font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/Arial,Bold"));
             font.replaceKey("/FirstChar", QPDFObjectHandle::newInteger(32));
             font.replaceKey("/LastChar", QPDFObjectHandle::newInteger(126));
             auto widths = QPDFObjectHandle::newArray();
             // Fills the 126 - 32 + 1 = 95 entries that the first and last code call for. One
             // width for all of them is unlike the real font's, so a 611 in the candidate proves
             // that the source's widths were kept and not recomputed.
             for (int code = 32; code <= 126; ++code) {
                 widths.appendItem(QPDFObjectHandle::newInteger(611));
             }
             font.replaceKey("/Widths", widths);
         });
     },
     embeddingFirstFont,
     [](const PDFInspection& inspection, Written& written) {
         EXPECT_TRUE(inspection.fonts.value().at(0).embedded);
         auto font = writtenFont(written);
         EXPECT_EQ(widthOf(font, 'A'), 611);
         auto program = font.getKey("/FontDescriptor").getKey("/FontFile2");
         ASSERT_TRUE(program.isStream());
         auto dictionary = program.getDict();
         // Expects the installed font file to be embedded whole. The case needs that file at this
         // exact path; file_size throws when it is absent.
         EXPECT_EQ(dictionary.getKey("/Length1").getIntValue(),
                   static_cast<long long>(std::filesystem::file_size(
                       "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf")));
     }},
    {"UnicodeMapMergedWithThePresentText", [] { return PdfFixture::untaggedText(); },
     firstCodeMapped, expectFirstCodeMapped},
    {"UnicodeMapOfADirectFontDictionary",
     [] {
         return changed(PdfFixture::untaggedText(), [](QPDF& pdf) {
             auto page = pdf.getAllPages().front();
             auto fonts = page.getKey("/Resources").getKey("/Font");
             // The copy has no object number, so the font can only be reached through the
             // resources that hold it.
             fonts.replaceKey("/F1", fonts.getKey("/F1").shallowCopy());
         });
     },
     firstCodeMapped, expectFirstCodeMapped},
    {"UnicodeMapOfOneAndTwoByteCodes", [] { return withMixedLengthFont(); },
     [](const PDFInspection& source) {
         const auto& font = fontNamed(source, "Mixed");
         PDFEdits edits;
         // Codes are written in hex with as many digits as they have bytes, which is how 41 and
         // 8001 stay distinct as a one-byte and a two-byte code.
         edits.unicodeMaps =
             std::vector<UnicodeMapEdit>{{font.id, {{"41", "A"}, {"8001", "\xD0\x96"}}}};
         return edits;
     },
     [](const PDFInspection& inspection, Written&) {
         const auto& font = fontNamed(inspection, "Mixed");
         // Only the codes shown on the page are listed, not the whole ranges that the CMap allows.
         ASSERT_EQ(font.codes.size(), 2U);
         EXPECT_EQ(font.codes.at(0).code, "41");
         EXPECT_EQ(font.codes.at(0).text, "A");
         EXPECT_EQ(font.codes.at(1).code, "8001");
         EXPECT_EQ(font.codes.at(1).text, "\xD0\x96");
     }},
};

// Joins the folder fixture with the table: the base class gives the repair helpers, and
// WithParamInterface gives the current row.
class EachEdit : public RepairOperationTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EachEdit, AppearsInTheCandidatesInspection) {
    // Each row runs through the same steps: build the source, inspect it for ids, repair it with
    // the draft, then check the answer and the file.
    const auto& edit = GetParam();
    const auto source = edit.source();
    const auto inspection =
        repaired(source, edit.draft(InspectOperation::inspect(SharedBytes(source))));
    const auto written = candidate();
    // Ties the answer to the file: the inspection has to be of the exact bytes written to
    // candidate.pdf, not of some state before writing.
    EXPECT_EQ(inspection.sha256, sha256(written));
    EXPECT_EQ(readFile(folder / "source.pdf"), source);
    // `written` is declared first and so destroyed last, which keeps the buffer valid for as long
    // as qpdf reads from it.
    Written objects(written);
    edit.expect(inspection, objects);
}

// Names each test after its row, so a failure shows the case by name instead of by its index.
INSTANTIATE_TEST_SUITE_P(RepairOperation, EachEdit, ::testing::ValuesIn(editCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RepairOperationTest, AStructurePlanMarksEveryContentItemOnceInPlanOrder) {
    // Covers a plain text document of two pages and one with link annotations, whose content has
    // to be assigned as well.
    for (const auto& source : {PdfFixture::untaggedText(2), PdfFixture::links()}) {
        const auto inspection = InspectOperation::inspect(SharedBytes(source));
        PDFEdits edits;
        edits.structure = test::planFor(inspection);
        const auto repairedInspection = repaired(source, edits);

        // Compares the sequence of roles and not just their number, so a tree in the wrong order
        // fails.
        EXPECT_EQ(test::rolesOf(repairedInspection), test::rolesOf(*edits.structure));
        ASSERT_TRUE(repairedInspection.unmarked);
        EXPECT_TRUE(repairedInspection.unmarked->empty());
        for (const auto& node : repairedInspection.nodes) {
            // The Document item only groups the others, so it is left out; each other node must
            // own exactly one mark.
            if (node.role != "Document") {
                EXPECT_EQ(repairedInspection.nodeMarks->at(node.id).size(), 1U) << node.role;
            }
        }
        const auto finding =
            std::ranges::find(repairedInspection.checks, std::string("tagged"), &Finding::id);
        // The check may be absent from the list, and its status matters only when it is there.
        if (finding != repairedInspection.checks.end()) {
            EXPECT_EQ(finding->status, "pass");
        }
    }
}

// A new tag tree of a PDF 2.0 document is in the PDF 2.0 namespace, apart from the types PDF 2.0
// dropped; that of an older document names no namespace.
TEST_F(RepairOperationTest, ANewTagTreeOfAPdf20DocumentIsInThePdf20Namespace) {
    for (const bool pdf2 : {true, false}) {
        SCOPED_TRACE(pdf2 ? "PDF 2.0" : "PDF 1.7");
        const auto source = changed(PdfFixture::untaggedText(2), [&](QPDF& pdf) {
            if (pdf2) {
                pdf.getRoot().replaceKey("/Version", QPDFObjectHandle::newName("/2.0"));
            }
        });
        PDFEdits edits;
        edits.structure = test::planFor(InspectOperation::inspect(SharedBytes(source)));
        // Note is one of the types that PDF 2.0 left out of its namespace, so the last item must
        // stay outside it in both runs.
        edits.structure->back().role = "Note";
        repaired(source, edits);

        const auto bytes = candidate();
        Written written(bytes);
        auto root = written.pdf.getRoot().getKey("/StructTreeRoot");
        auto spaces = root.getKey("/Namespaces");
        std::map<std::string, bool> inNamespace; // by role
        // The walk keeps its own stack and starts from the top element. The visiting order does
        // not matter, since results are gathered by role.
        std::vector<QPDFObjectHandle> pending = {root.getKey("/K").getArrayItem(0)};
        while (!pending.empty()) {
            auto element = pending.back();
            pending.pop_back();
            auto space = element.getKey("/NS");
            // The space must be the same object as the first entry of /Namespaces, not just an
            // equal dictionary. For the older document isDictionary() is false and ends the test
            // before the absent array is read.
            inNamespace[element.getKey("/S").getName()] =
                space.isDictionary() && space.getObjGen() == spaces.getArrayItem(0).getObjGen();
            for (auto kid : element.getKey("/K").aitems()) {
                // /K can also hold content numbers and reference dictionaries. Only structure
                // elements have an /S, so the others are not followed.
                if (kid.isDictionary() && kid.hasKey("/S")) {
                    pending.push_back(kid);
                }
            }
        }
        const std::map<std::string, bool> expected = {
            {"/Document", pdf2}, {"/H1", pdf2}, {"/P", pdf2}, {"/Note", false}};
        // Comparing whole maps also fails on a role that is missing or unexpected.
        EXPECT_EQ(inNamespace, expected);
        if (pdf2) {
            ASSERT_EQ(spaces.getArrayNItems(), 1);
            EXPECT_EQ(spaces.getArrayItem(0).getKey("/NS").getUTF8Value(),
                      "http://iso.org/pdf2/ssn");
        } else {
            EXPECT_FALSE(root.hasKey("/Namespaces"));
        }
    }
}

// links() with its link annotations written directly in the page's /Annots and its content
// first setting a red fill colour.
Bytes withDirectLinksAndRed(const Bytes& bytes) {
    return changed(bytes, [](QPDF& pdf) {
        auto page = pdf.getAllPages().at(0);
        auto annotations = page.getKey("/Annots");
        for (int index = 0; index < annotations.getArrayNItems(); ++index) {
            // Replaces each reference by a copy inside the array, so the annotations have no
            // object numbers of their own.
            annotations.setArrayItem(index, annotations.getArrayItem(index).shallowCopy());
        }
        // The last argument puts the new stream before the existing content, so the red is in
        // force when the page's text begins.
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "1 0 0 rg\n"), true);
    });
}

// Colour and link edits name operators and annotations of the source, which a structure plan
// in the same draft moves (marked content) and changes (direct annotations become objects).
TEST_F(RepairOperationTest, AStructurePlanKeepsTheColourAndLinkEditsOfItsDraft) {
    const auto source = withDirectLinksAndRed(PdfFixture::links());
    const auto inspection = InspectOperation::inspect(SharedBytes(source));
    // Checks the premise: a direct annotation gets an id with an @ in it. Otherwise the test would
    // not cover links that turn into objects during the repair.
    ASSERT_NE(inspection.links.at(0).id.find('@'), std::string::npos);
    PDFEdits edits;
    edits.structure = test::planFor(inspection);
    // The ids come from the inspection of the untouched source. The repair must still find this
    // operator and annotation although the plan in the same draft alters what surrounds them.
    edits.colors = std::vector<ColorEdit>{{colorNamed(inspection, "#FF0000").id, "#18202B"}};
    edits.links = {{inspection.links.at(0).id, "Garden club website"}};
    const auto repairedInspection = repaired(source, edits);
    EXPECT_EQ(colorNamed(repairedInspection, "#18202B").usage, "Fill");
    EXPECT_THROW(colorNamed(repairedInspection, "#FF0000"), std::runtime_error);
    EXPECT_EQ(repairedInspection.links.at(0).label, "Garden club website");
    ASSERT_TRUE(repairedInspection.unmarked);
    EXPECT_TRUE(repairedInspection.unmarked->empty());
}

// A role holding delimiters and spaces stays one name in the marked content it opens.
// A role is one of the standard structure types: one holding content-stream delimiters never
// reaches the content.
TEST_F(RepairOperationTest, APlannedRoleWithDelimitersIsRefused) {
    const auto source = PdfFixture::untaggedText(2);
    // These tests call RepairOperation::run directly, which reads the source from the folder, so
    // the file has to be put there first.
    PdfFixture::write(source, folder / "source.pdf");
    PDFEdits edits;
    edits.structure = test::planFor(InspectOperation::inspect(SharedBytes(source)));
    for (auto& item : *edits.structure) {
        if (item.role == "P") {
            // The text holds a space, parentheses, a slash and a complete BDC operator. Written
            // unescaped, it would open marked content of its own.
            item.role = "Note (draft) /P <</MCID 7>> BDC";
        }
    }
    try {
        RepairOperation::run(test::repairRequest(source, edits), folder);
        // Reached only when run() returns without throwing. An exception of another type is not
        // caught below and fails the test too.
        ADD_FAILURE() << "the repair was not refused";
    } catch (const LocalError& error) {
        EXPECT_EQ(error.sentence(),
                  "This structure contains an unsupported role. Your document is intact.");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "candidate.pdf"));
}

// Repeats a draft that touches several parts of the file, where a timestamp or a random identifier
// would show up as a difference.
TEST_F(RepairOperationTest, TheSameDraftGivesIdenticalBytes) {
    const auto source = PdfFixture::forms();
    auto edits = withTitle("Sign-up");
    edits.structureTabOrder = true;
    edits.pdfuaPart = 1;
    repaired(source, edits);
    const auto first = candidate();
    // Removes the first result, so the second comparison cannot succeed by reading the old file
    // again.
    std::filesystem::remove(folder / "candidate.pdf");
    repaired(source, edits);
    EXPECT_EQ(candidate(), first);
}

// A refused draft names the problem in one sentence, says the document is intact and leaves no
// candidate behind.
struct Refusal {
    const char* name;
    std::function<Bytes()> source;
    // Receives the source's bytes because a request is bound to the document it was made for. A
    // row may ignore them to build a request for another one.
    std::function<json::Value(const Bytes&)> request;
    std::string sentence;
};

// Starts from an empty draft and lets the row change only what it needs, so the refusal has a
// single cause.
json::Value requestWith(const Bytes& source, std::function<void(PDFEdits&)> change) {
    PDFEdits edits;
    change(edits);
    return test::repairRequest(source, edits);
}

// Each row gives name, source, request and the exact sentence. The wording is compared in full, so
// a change to a message has to be made here as well.
const Refusal refusals[] = {
    {"OtherSource", [] { return PdfFixture::tagged(); },
     [](const Bytes&) { return test::repairRequest(PdfFixture::untaggedText(), withTitle("x")); },
     "The PDF to repair is not the document this draft was made for. Your document is intact."},
    {"UnknownNode", [] { return PdfFixture::tagged(); },
     [](const Bytes& source) {
         // The id has the form of an object number and generation, but the number is far above
         // those in a small fixture.
         return requestWith(source, [](PDFEdits& edits) { edits.nodes = {edited("9999 0")}; });
     },
     "The draft changes a tag that this PDF does not have. Your document is intact."},
    {"UnknownHeaderCell", [] { return PdfFixture::tagged(); },
     [](const Bytes& source) {
         const auto inspection = InspectOperation::inspect(SharedBytes(source));
         return requestWith(source, [&](PDFEdits& edits) {
             auto cell = edited(nodeWithRole(inspection, "TD").id);
             // The cell itself exists; only the header it names does not. Ids inside an edit are
             // therefore checked as strictly as the id of the edited node.
             cell.headers = std::vector<std::string>{"9999 0"};
             edits.nodes = {cell};
         });
     },
     "The draft changes a tag that this PDF does not have. Your document is intact."},
    {"OrderMissingAChild", [] { return PdfFixture::tagged(); },
     [](const Bytes& source) {
         const auto inspection = InspectOperation::inspect(SharedBytes(source));
         const auto& document = nodeWithRole(inspection, "Document");
         return requestWith(source, [&](PDFEdits& edits) {
             edits.orders = {
                 {document.id, {document.children.begin() + 1, document.children.end()}}};
         });
     },
     "The draft's new order of a tag's children does not list exactly its present children. "
     "Your document is intact."},
    {"UnknownField", [] { return PdfFixture::forms(); },
     [](const Bytes& source) {
         return requestWith(source, [](PDFEdits& edits) { edits.forms = {{"9999 0", "x"}}; });
     },
     "The draft changes a form field that this PDF does not have or that cannot be changed. "
     "Your document is intact."},
    {"UnknownButtonState", [] { return PdfFixture::forms(); },
     [](const Bytes& source) {
         const auto inspection = InspectOperation::inspect(SharedBytes(source));
         return requestWith(source, [&](PDFEdits& edits) {
             edits.buttonStates =
                 std::vector<ButtonStateEdit>{{fieldNamed(inspection, "colour").id, "Green"}};
         });
     },
     "The draft sets a button to a state it does not have. Your document is intact."},
    {"UnknownLink", [] { return PdfFixture::links(); },
     [](const Bytes& source) {
         return requestWith(source, [](PDFEdits& edits) { edits.links = {{"9999 0", "x"}}; });
     },
     "The draft describes a link that this PDF does not have. Your document is intact."},
    {"BookmarkPastTheLastPage", [] { return PdfFixture::untaggedText(); },
     [](const Bytes& source) {
         // The fixture has a single page, so page 2 is the first one out of range.
         return requestWith(source, [](PDFEdits& edits) { edits.bookmarks = {{"Later", 2}}; });
     },
     "The draft's bookmarks or page labels name a page this PDF does not have. Your document is "
     "intact."},
    {"UnknownColour", [] { return PdfFixture::colourMix(); },
     [](const Bytes& source) {
         return requestWith(source, [](PDFEdits& edits) {
             edits.colors = std::vector<ColorEdit>{{"color 9999.0:1", "#000000"}};
         });
     },
     "The draft changes a colour instruction that this PDF does not have. Your document is "
     "intact."},
    {"ColourInAnIndexedSpace",
     [] { return withColourSpaces("/CS1 cs 0 sc BT /F1 18 Tf 72 700 Td (Red) Tj ET\n"); },
     [](const Bytes& source) {
         const auto inspection = InspectOperation::inspect(SharedBytes(source));
         return requestWith(source, [&](PDFEdits& edits) {
             // The inspection reports the red that index 0 stands for, so the draft can name it.
             // The refusal comes because the operand is an index and not a set of colour
             // components.
             edits.colors =
                 std::vector<ColorEdit>{{colorNamed(inspection, "#FF0000").id, "#000000"}};
         });
     },
     "The draft changes a colour that is not set in a grey, RGB, CMYK or ICC-based colour space "
     "and cannot be rewritten safely. Your document is intact."},
    {"NewControlOffThePage", [] { return PdfFixture::tagged(); },
     [](const Bytes& source) {
         const auto inspection = InspectOperation::inspect(SharedBytes(source));
         return requestWith(source, [&](PDFEdits& edits) {
             // An A4 page is about 595 by 842 units. The box fits in height, ending at 830, but
             // its right edge at 700 lies past the page.
             edits.newFields = {newControl("email", "text", {500, 800, 700, 830},
                                           nodeWithRole(inspection, "Document").id)};
         });
     },
     "The draft places a form control outside its page or with bounds that are not numbers. Your "
     "document is intact."},
    {"NewControlInAnUnknownContainer", [] { return PdfFixture::tagged(); },
     [](const Bytes& source) {
         return requestWith(source, [](PDFEdits& edits) {
             edits.newFields = {newControl("email", "text", {72, 400, 300, 420}, "9999 0")};
         });
     },
     "The draft adds a form control to a container that is not among the tags. Your document is "
     "intact."},
    {"NewControlWithATakenName", [] { return PdfFixture::forms(false); },
     [](const Bytes& source) {
         return requestWith(source, [](PDFEdits& edits) {
             // The fixture already has a field called "name". The bounds are on the page, so the
             // name is the only reason to refuse.
             edits.newFields = {newControl("name", "text", {72, 100, 300, 120}, "none")};
         });
     },
     "The draft adds a form control whose name is not a valid field name or is already used by "
     "this PDF or the draft. Your document is intact."},
    {"EmbeddingAFontWithoutASubstitute",
     [] {
         return withFont([](QPDFObjectHandle font) {
             font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/Verdana"));
         });
     },
     [](const Bytes& source) {
         const auto inspection = InspectOperation::inspect(SharedBytes(source));
         // Replaces the empty draft with the one that the successful embedding cases use, so only
         // the font's name makes the difference.
         return requestWith(source,
                            [&](PDFEdits& edits) { edits = embeddingFirstFont(inspection); });
     },
     "The font \"Verdana\" cannot be embedded: no installed font has the same metrics. Your "
     "document is intact."},
    {"UnknownFont", [] { return PdfFixture::untaggedText(); },
     [](const Bytes& source) {
         return requestWith(source, [](PDFEdits& edits) {
             edits.unicodeMaps = std::vector<UnicodeMapEdit>{{"9999 0", {{"41", "A"}}}};
         });
     },
     "The draft maps characters of a font that this PDF does not have or whose map cannot be "
     "rewritten. Your document is intact."},
    {"StructurePlanOnATaggedDocument", [] { return PdfFixture::tagged(); },
     [](const Bytes& source) {
         return requestWith(source, [](PDFEdits& edits) {
             // A plan creates a new tree, which a document that already has tags must not receive,
             // even when the plan consists of a lone Document item.
             edits.structure = std::vector<StructureItem>{
                 StructureItem::make("root", "Document", std::nullopt, {})};
         });
     },
     "Keep existing elements so their content associations remain intact. Your document is "
     "intact."},
    {"StructurePlanWithUnknownContent", [] { return PdfFixture::untaggedText(); },
     [](const Bytes& source) {
         return requestWith(source, [](PDFEdits& edits) {
             edits.structure = std::vector<StructureItem>{
                 StructureItem::make("root", "P", std::nullopt, {"text 9999.0:1"})};
         });
     },
     "Assign every page-content item exactly once. Your document is intact."},
    {"EncryptedSource", [] { return PdfFixture::encryptedOwnerOnly(); },
     [](const Bytes& source) { return test::repairRequest(source, withTitle("x")); },
     "This PDF is encrypted. Save an unencrypted copy from the application that made it, then "
     "open that copy. Your document is intact."},
    {"DamagedSource", [] { return PdfFixture::wrongXrefOffset(); },
     [](const Bytes& source) { return test::repairRequest(source, withTitle("x")); },
     "This PDF is damaged, and a repair could lose content. Save a new copy from the application "
     "that made it, then open that copy. Your document is intact."},
};

class EachRefusal : public RepairOperationTest, public ::testing::WithParamInterface<Refusal> {};

// Mirrors the edit cases for drafts that must fail: it checks the sentence, that no candidate
// exists, and that the source's bytes are unchanged.
TEST_P(EachRefusal, SaysWhatStaysIntactAndWritesNothing) {
    const auto& refusal = GetParam();
    const auto source = refusal.source();
    PdfFixture::write(source, folder / "source.pdf");
    try {
        RepairOperation::run(refusal.request(source), folder);
        // Records a failure without leaving the test, so the checks of the folder below still run.
        ADD_FAILURE() << "the repair was not refused";
    } catch (const LocalError& error) {
        EXPECT_EQ(error.sentence(), refusal.sentence);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "candidate.pdf"));
    EXPECT_EQ(readFile(folder / "source.pdf"), source);
}

INSTANTIATE_TEST_SUITE_P(RepairOperation, EachRefusal, ::testing::ValuesIn(refusals),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RepairOperationTest, AMissingSourceIsNamedAsMissing) {
    try {
        // The folder is new and no source is written to it. The request itself is sound, so only
        // the missing file can be the cause.
        RepairOperation::run(test::repairRequest(PdfFixture::tagged(), withTitle("x")), folder);
        ADD_FAILURE() << "the repair was not refused";
    } catch (const LocalError& error) {
        EXPECT_EQ(error.sentence(), "The PDF to repair is missing. Your document is intact.");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "candidate.pdf"));
}

TEST_F(RepairOperationTest, TheEngineProgramAnswersTheInspectionOfTheFileItWrote) {
    const auto source = PdfFixture::tagged();
    PdfFixture::write(source, folder / "source.pdf");
    auto edits = PDFEdits::make("Jardin", "fr", {});
    // Sends the request as text to a separate process and reads its answer back, which also covers
    // the JSON and the envelope that in-process calls skip.
    const auto result = test::runEngine(test::repairRequest(source, edits).dump(), folder);
    ASSERT_EQ(result.exitStatus, 0);
    auto envelope = EngineResponse<PDFInspection>::decode(byteView(result.output));
    // take() below needs a successful envelope, so the test stops here and prints the engine's
    // error when there is one.
    ASSERT_TRUE(envelope.ok) << envelope.error.value_or("");
    const auto inspection = std::move(envelope).take();
    // The hash is taken from the file on disk, so the answer that came through the process must
    // describe what the program really wrote.
    EXPECT_EQ(inspection.sha256, sha256(candidate()));
    EXPECT_EQ(inspection.language, "fr");
    EXPECT_EQ(inspection.title, "Jardin");
}

} // namespace
} // namespace pelorin

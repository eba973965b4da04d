#include "validator/ValidatorFailure.h"

#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"
#include "tests/validator/ValidatorTesting.h"

#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <functional>
#include <map>
#include <set>

namespace pelorin::validator {
namespace {

using test::PdfFixture;

struct FixtureCase {
    const char* name;
    Bytes (*bytes)();
    const char* flavour;
    std::set<std::string> failed; // exactly these rules fail
};

Bytes untagged() {
    return PdfFixture::untaggedText();
}

Bytes formsTagged() {
    return PdfFixture::forms(true);
}

Bytes threePages() {
    return PdfFixture::manyPages(3);
}

TEST(Validator, JudgesTheFixturesByTheirObjectsAndContent) {
    const FixtureCase cases[] = {
        {"tagged", &PdfFixture::tagged, "ua1", {"7.21.4.1-1"}},
        {"many pages", &threePages, "ua1", {"7.21.4.1-1"}},
        {"untagged",
         &untagged,
         "ua1",
         {"5-1", "6.2-1", "7.1-3", "7.1-8", "7.1-9", "7.1-10", "7.1-11", "7.2-34", "7.21.4.1-1"}},
        {"forms", &formsTagged, "ua1", {"7.21.4.1-1"}},
        {"links",
         &PdfFixture::links,
         "ua1",
         {"5-1", "6.2-1", "7.1-3", "7.1-8", "7.1-9", "7.1-10", "7.1-11", "7.2-24", "7.2-34",
          "7.18.3-1", "7.18.5-1", "7.21.4.1-1"}},
        {"PDF 2.0 header",
         &PdfFixture::pdf20,
         "ua1",
         {"5-1", "6.1-1", "6.2-1", "7.1-3", "7.1-8", "7.1-9", "7.1-10", "7.1-11", "7.2-34",
          "7.21.4.1-1"}},
        // Its text is painted in the initial DeviceGray without an output intent.
        {"false PDF/A-2B claim", &PdfFixture::pdfaClaim, "2b", {"6.2.11.4.1-1", "6.2.4.3-4"}},
        {"encrypted for PDF/A",
         &PdfFixture::encryptedOwnerOnly,
         "2b",
         {"6.1.3-2", "6.6.2.1-1", "6.2.11.4.1-1", "6.2.4.3-4"}},
        {"PDF/UA-2", &PdfFixture::tagged, "ua2", {"5-2", "5-5", "8.2.5.2-2", "8.4.5.5.1-1"}},
    };
    for (const FixtureCase& c : cases) {
        EXPECT_EQ(failedRules(validated(c.bytes(), c.flavour)), c.failed) << c.name;
    }
}

TEST(Validator, ContentContextsNameThePageAndTheObjects) {
    ValidationReport report = validated(PdfFixture::untaggedText(2), "ua1");
    const RuleResult& untaggedContent = resultOf(report, "7.1", 3);
    ASSERT_GT(untaggedContent.outcome.failed(), 0u);
    std::set<std::string> pages;
    for (const Finding& failure : untaggedContent.outcome.failures()) {
        EXPECT_NE(failure.context.find(" 0 obj PDPage)"), std::string::npos) << failure.context;
        std::size_t at = failure.context.find("/pages[");
        ASSERT_NE(at, std::string::npos) << failure.context;
        pages.insert(failure.context.substr(at, failure.context.find(']', at) - at + 1));
    }
    EXPECT_EQ(pages, (std::set<std::string>{"/pages[0]", "/pages[1]"}));
}

// The tagged fixture without a catalog /Lang, its first heading's marked content made a Span
// with an /ActualText, and its structure element given a /Lang when `elementLanguage`.
Bytes spanWithActualText(bool elementLanguage) {
    return PdfFixture::edited(PdfFixture::tagged(), [&](QPDF& pdf) {
        QPDFObjectHandle catalog = pdf.getRoot();
        catalog.removeKey("/Lang");
        QPDFObjectHandle document = catalog.getKey("/StructTreeRoot").getKey("/K");
        QPDFObjectHandle heading =
            (document.isArray() ? document.getArrayItem(0) : document).getKey("/K").getArrayItem(0);
        if (elementLanguage) {
            heading.replaceKey("/Lang", QPDFObjectHandle::newUnicodeString("en-GB"));
        }
        QPDFPageObjectHelper page(pdf.getAllPages()[0]);
        QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
        std::shared_ptr<Buffer> data = contents.getStreamData();
        std::string stream(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        const std::string heading0 = "/H1 <</MCID 0>> BDC";
        std::size_t at = stream.find(heading0);
        if (at == std::string::npos) {
            throw std::logic_error("the fixture's first heading has changed");
        }
        stream.replace(at, heading0.size(), "/Span <</MCID 0 /ActualText (Report)>> BDC");
        contents.replaceStreamData(stream, QPDFObjectHandle::newNull(),
                                   QPDFObjectHandle::newNull());
    });
}

// A Span's text takes the language of the structure element that owns its marked content.
TEST(Validator, ASpanTakesTheLanguageOfItsStructureElement) {
    const ValidationReport without = validated(spanWithActualText(false), "ua1");
    EXPECT_EQ(resultOf(without, "7.2", 30).outcome.failed(), 1u);
    const ValidationReport with = validated(spanWithActualText(true), "ua1");
    EXPECT_EQ(resultOf(with, "7.2", 30).outcome.failed(), 0u);
    EXPECT_EQ(resultOf(with, "7.2", 30).outcome.passed(), 1u);
}

// `base` (the tagged fixture or a variant) with `change` made to the table cell on page 2 that
// holds MCID `mcid`.
Bytes withTableCell(const Bytes& base, int mcid,
                    const std::function<void(QPDFObjectHandle cell)>& change) {
    return PdfFixture::edited(base, [&](QPDF& pdf) {
        for (QPDFObjectHandle object : pdf.getAllObjects()) {
            QPDFObjectHandle kids = object.isDictionary() ? object.getKey("/K") : object;
            const bool holds = kids.isInteger() ? kids.getIntValue() == mcid
                                                : kids.isArray() && kids.getArrayNItems() == 1 &&
                                                      kids.getArrayItem(0).isInteger() &&
                                                      kids.getArrayItem(0).getIntValue() == mcid;
            const std::string type = object.isDictionary() && object.getKey("/S").isName()
                                         ? object.getKey("/S").getName()
                                         : "";
            if (holds && (type == "/TD" || type == "/TH") &&
                object.getKey("/Pg").getObjGen() == pdf.getAllPages()[1].getObjGen()) {
                change(object);
            }
        }
    });
}

// The tagged fixture (or `base`) whose table cell holding MCID `mcid` has the table attribute
// `key` (RowSpan or ColSpan) `count`.
Bytes withSpan(int mcid, const std::string& key, int count,
               const Bytes& base = PdfFixture::tagged()) {
    return withTableCell(base, mcid, [&](QPDFObjectHandle cell) {
        cell.replaceKey("/A", QPDFObjectHandle::parse("<< /O /Table /" + key + " " +
                                                      std::to_string(count) + " >>"));
    });
}

Bytes withRowSpan(int mcid, int rows) {
    return withSpan(mcid, "RowSpan", rows);
}

// The tagged fixture whose table lacks the cell holding MCID `mcid`.
Bytes withoutCell(int mcid) {
    return withTableCell(PdfFixture::tagged(), mcid, [](QPDFObjectHandle cell) {
        QPDFObjectHandle row = cell.getKey("/P");
        QPDFObjectHandle kids = row.getKey("/K");
        for (int index = kids.getArrayNItems() - 1; index >= 0; --index) {
            if (kids.getArrayItem(index).getObjGen() == cell.getObjGen()) {
                kids.eraseItem(index);
            }
        }
    });
}

// Table columns span the same number of rows: a cell spanning past the last row makes its
// column longer than the first, and a row span that pushes a row's cells to the right leaves
// the new column shorter.
TEST(Validator, TableColumnsSpanTheSameNumberOfRows) {
    const struct {
        const char* change;
        Bytes bytes;
        bool fails;
    } cases[] = {
        {"no spans", PdfFixture::tagged(), false},
        {"last cell spanning past the last row", withRowSpan(3, 3), true},
        {"first header spanning both rows", withRowSpan(0, 2), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resultOf(validated(c.bytes, "ua1"), "7.2", 41).outcome.failed() > 0, c.fails)
            << c.change;
    }
}

// Table rows span the same number of columns, spans counted: in the 2 by 2 table (headers
// holding MCIDs 0 and 1, data cells 2 and 3) a row that needs more columns than the first row
// gives fails rule 42, one that fills fewer fails rule 43, whose message gives both widths.
TEST(Validator, TableRowsSpanTheSameNumberOfColumns) {
    const struct {
        const char* change;
        Bytes bytes;
        bool fails42;
        std::string message43; // empty when rule 43 passes
    } cases[] = {
        {"no spans", PdfFixture::tagged(), false, ""},
        {"one header spanning both columns", withSpan(0, "ColSpan", 2, withoutCell(1)), false, ""},
        {"first header spanning both rows", withRowSpan(0, 2), true, ""},
        {"data cell spanning two columns", withSpan(2, "ColSpan", 2), true, ""},
        {"header spanning two columns over two data cells", withSpan(0, "ColSpan", 2), false,
         "Table rows 1 and 2 span different number of columns (3 and 2 respectively)"},
        {"second row one cell short", withoutCell(3), false,
         "Table rows 1 and 2 span different number of columns (2 and 1 respectively)"},
    };
    for (const auto& c : cases) {
        const ValidationReport report = validated(c.bytes, "ua1");
        EXPECT_EQ(resultOf(report, "7.2", 42).outcome.failed() > 0, c.fails42) << c.change;
        const RuleOutcome& rows = resultOf(report, "7.2", 43).outcome;
        EXPECT_EQ(rows.failed(), c.message43.empty() ? 0u : 1u) << c.change;
        if (!rows.failures().empty()) {
            EXPECT_EQ(rows.failures()[0].detail, c.message43) << c.change;
        }
    }
}

// The tagged forms fixture without a catalog /Lang, with `change` made to it. Its page's
// widgets, in /Annots order: name, newsletter, red radio, blue radio, clear.
Bytes formsWithoutLanguage(const std::function<void(QPDF&)>& change) {
    return PdfFixture::edited(PdfFixture::forms(true), [&](QPDF& pdf) {
        pdf.getRoot().removeKey("/Lang");
        change(pdf);
    });
}

// The Form element whose OBJR holds the page's widget at `index` of /Annots.
QPDFObjectHandle formElementOf(QPDF& pdf, int index) {
    QPDFObjectHandle page = pdf.getAllPages()[0];
    QPDFObjGen widget = page.getKey("/Annots").getArrayItem(index).getObjGen();
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (object.isDictionary() && object.getKey("/S").isNameAndEquals("/Form") &&
            object.getKey("/K").getKey("/Obj").getObjGen() == widget) {
            return object;
        }
    }
    throw std::logic_error("the forms fixture's Form elements have changed");
}

void giveLanguage(QPDFObjectHandle element) {
    element.replaceKey("/Lang", QPDFObjectHandle::newUnicodeString("en-GB"));
}

// The language of a field's TU text: the catalog's, or that declared by the structure elements
// holding every widget of the field; a language their ancestors declare does not count. Every
// field with a TU counts, an empty one too, and so does a field of the form whose widget no page
// shows.
TEST(Validator, AFieldsAlternateNameHasALanguage) {
    auto document = [](QPDF& pdf) {
        QPDFObjectHandle root = pdf.getRoot().getKey("/StructTreeRoot").getKey("/K");
        return root.isArray() ? root.getArrayItem(0) : root;
    };
    const struct {
        const char* change;
        Bytes bytes;
        std::size_t failed; // of the four fields, each with a TU
    } cases[] = {
        {"catalog language", PdfFixture::forms(true), 0},
        {"no language", formsWithoutLanguage([](QPDF&) {}), 4},
        {"Document element's language",
         formsWithoutLanguage([&](QPDF& pdf) { giveLanguage(document(pdf)); }), 4},
        {"text field's Form element inside a P with a language",
         formsWithoutLanguage([&](QPDF& pdf) {
             QPDFObjectHandle form = formElementOf(pdf, 0);
             QPDFObjectHandle paragraph = pdf.makeIndirectObject(
                 QPDFObjectHandle::parse(&pdf, "<< /Type /StructElem /S /P /Lang (en-US) /P " +
                                                   test::ref(document(pdf)) + " >>"));
             paragraph.replaceKey("/K", QPDFObjectHandle::newArray({form}));
             form.replaceKey("/P", paragraph);
             QPDFObjectHandle kids = document(pdf).getKey("/K");
             for (int index = 0; index < kids.getArrayNItems(); ++index) {
                 if (kids.getArrayItem(index).getObjGen() == form.getObjGen()) {
                     kids.setArrayItem(index, paragraph);
                 }
             }
         }),
         4},
        {"language on the red radio's Form element only", formsWithoutLanguage([](QPDF& pdf) {
             for (int widget : {0, 1, 2, 4}) {
                 giveLanguage(formElementOf(pdf, widget));
             }
         }),
         1},
        {"empty TU", formsWithoutLanguage([](QPDF& pdf) {
             QPDFObjectHandle page = pdf.getAllPages()[0];
             page.getKey("/Annots").getArrayItem(1).replaceKey(
                 "/TU", QPDFObjectHandle::newUnicodeString(""));
         }),
         4},
        {"text field's widget on no page", formsWithoutLanguage([](QPDF& pdf) {
             QPDFObjectHandle page = pdf.getAllPages()[0];
             page.getKey("/Annots").eraseItem(0);
         }),
         4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resultOf(validated(c.bytes, "ua1"), "7.2", 25).outcome.failed(), c.failed)
            << c.change;
    }
}

// The tagged fixture with its fonts mapping every code to a private use character, and its
// Document element given an /ActualText for all its content when `documentActualText`.
Bytes privateUseText(bool documentActualText) {
    return PdfFixture::edited(PdfFixture::tagged(), [&](QPDF& pdf) {
        QPDFObjectHandle map =
            pdf.newStream("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                          "1 begincodespacerange <00> <FF> endcodespacerange\n"
                          "1 beginbfrange <00> <FF> <E000> endbfrange\n"
                          "endcmap CMapName currentdict /CMap defineresource pop end end\n");
        QPDFObjectHandle page = pdf.getAllPages()[0];
        QPDFObjectHandle fonts = page.getKey("/Resources").getKey("/Font");
        for (auto& [name, font] : fonts.getDictAsMap()) {
            font.replaceKey("/ToUnicode", map);
        }
        if (documentActualText) {
            QPDFObjectHandle document = pdf.getRoot().getKey("/StructTreeRoot").getKey("/K");
            (document.isArray() ? document.getArrayItem(0) : document)
                .replaceKey("/ActualText", QPDFObjectHandle::newUnicodeString("Report"));
        }
    });
}

// Text that maps to private use characters needs an ActualText or Alt around it, here from an
// ancestor structure element.
TEST(Validator, PrivateUseTextNeedsAnAlternative) {
    EXPECT_GT(resultOf(validated(privateUseText(false), "ua2"), "8.4.3", 1).outcome.failed(), 0u);
    EXPECT_EQ(resultOf(validated(privateUseText(true), "ua2"), "8.4.3", 1).outcome.failed(), 0u);
}

// Where a signature's appearance draws a graphic, the text of its Alt.
enum class SignatureAlt { none, onFormElement, onMarkedContent };

// The tagged forms fixture with its text field made a signature field whose appearance
// fills a square, with an Alt as `alt` says.
Bytes signatureWithGraphic(SignatureAlt alt) {
    return PdfFixture::edited(PdfFixture::forms(true), [&](QPDF& pdf) {
        QPDFObjectHandle page = pdf.getAllPages()[0];
        QPDFObjectHandle widget = page.getKey("/Annots").getArrayItem(0);
        widget.replaceKey("/FT", QPDFObjectHandle::newName("/Sig"));
        std::string drawing = "0 0 1 rg 0 0 10 10 re f";
        if (alt == SignatureAlt::onMarkedContent) {
            drawing = "/Figure <</Alt (Signed by Ada Lovelace)>> BDC " + drawing + " EMC";
        }
        widget.getKey("/AP").replaceKey("/N", pdf.newStream(drawing));
        QPDFObjectHandle document = pdf.getRoot().getKey("/StructTreeRoot").getKey("/K");
        document = document.isArray() ? document.getArrayItem(0) : document;
        for (QPDFObjectHandle element : document.getKey("/K").getArrayAsVector()) {
            QPDFObjectHandle kid = element.getKey("/K");
            kid = kid.isArray() ? kid.getArrayItem(0) : kid;
            if (alt == SignatureAlt::onFormElement && kid.isDictionary() &&
                kid.getKey("/Obj").isSameObjectAs(widget)) {
                element.replaceKey("/Alt", QPDFObjectHandle::newUnicodeString("Signature"));
            }
        }
    });
}

TEST(Validator, GraphicsOfASignatureAppearanceNeedAlternativeText) {
    const std::pair<SignatureAlt, std::size_t> cases[] = {{SignatureAlt::none, 1},
                                                          {SignatureAlt::onFormElement, 0},
                                                          {SignatureAlt::onMarkedContent, 0}};
    for (const auto& [alt, failed] : cases) {
        const ValidationReport report = validated(signatureWithGraphic(alt), "ua2");
        const RuleOutcome& outcome = resultOf(report, "8.10.3.5", 1).outcome;
        EXPECT_EQ(outcome.failed(), failed) << static_cast<int>(alt);
        EXPECT_EQ(outcome.passed() + outcome.failed(), 1u) << static_cast<int>(alt);
    }
}

// The links fixture with every page's tab order set to `tabs`.
Bytes linksWithTabOrder(const std::string& tabs) {
    return PdfFixture::edited(PdfFixture::links(), [&](QPDF& pdf) {
        for (QPDFObjectHandle page : pdf.getAllPages()) {
            page.replaceKey("/Tabs", QPDFObjectHandle::newName(tabs));
        }
    });
}

// PDF/UA-1 allows the structure order only; PDF/UA-2 also the annotation and widget orders.
TEST(Validator, EachPdfUAPartAllowsItsOwnTabOrders) {
    struct Case {
        const char* tabs;
        bool ua1Fails;
        bool ua2Fails;
    };
    const Case cases[] = {
        {"/S", false, false}, {"/A", true, false}, {"/W", true, false}, {"/R", true, true}};
    for (const Case& c : cases) {
        const Bytes bytes = linksWithTabOrder(c.tabs);
        EXPECT_EQ(resultOf(validated(bytes, "ua1"), "7.18.3", 1).outcome.failed() > 0, c.ua1Fails)
            << c.tabs;
        const ValidationReport report = validated(bytes, "ua2");
        const RuleResult& ua2 = resultOf(report, "8.9.3.3", 1);
        EXPECT_EQ(ua2.outcome.failed() > 0, c.ua2Fails) << c.tabs;
        if (c.ua2Fails) {
            EXPECT_NE(ua2.outcome.failures()[0].detail.find("value R instead"), std::string::npos)
                << ua2.outcome.failures()[0].detail;
        }
    }
}

// The tagged fixture with an EmbeddedFiles name tree whose root has two leaf kids: one file
// specification with a Desc entry, one without, and a kid that leads back to the root.
Bytes embeddedFilesInKids() {
    return PdfFixture::edited(PdfFixture::tagged(), [](QPDF& pdf) {
        auto leaf = [&](const std::string& name, bool described) {
            QPDFObjectHandle file =
                QPDFObjectHandle::parse("<< /Type /Filespec /F (" + name + ") >>");
            if (described) {
                file.replaceKey("/Desc", QPDFObjectHandle::newUnicodeString("Data"));
            }
            QPDFObjectHandle node =
                QPDFObjectHandle::parse("<< /Limits [(" + name + ") (" + name + ")] >>");
            QPDFObjectHandle entries = QPDFObjectHandle::newArray();
            entries.appendItem(QPDFObjectHandle::newString(name));
            entries.appendItem(pdf.makeIndirectObject(file));
            node.replaceKey("/Names", entries);
            return pdf.makeIndirectObject(node);
        };
        QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        kids.appendItem(leaf("a.csv", true));
        kids.appendItem(leaf("b.csv", false));
        kids.appendItem(root);
        root.replaceKey("/Kids", kids);
        QPDFObjectHandle names = QPDFObjectHandle::newDictionary();
        names.replaceKey("/EmbeddedFiles", root);
        pdf.getRoot().replaceKey("/Names", names);
    });
}

// Every file specification in the tree's kids is checked once, and a loop in the kids ends.
TEST(Validator, EmbeddedFileDescriptionsAreFoundInTheKidsOfTheNameTree) {
    const ValidationReport report = validated(embeddedFilesInKids(), "ua2");
    const RuleOutcome& outcome = resultOf(report, "8.14.1", 1).outcome;
    EXPECT_EQ(outcome.passed(), 1u);
    EXPECT_EQ(outcome.failed(), 1u);
}

// The tagged fixture with two footnotes under its first element: one whose Ref names exactly
// the paragraph citing it (NoteType Footnote), one that names a paragraph not citing it and
// misses one that does (NoteType Sidenote).
Bytes footnoteCitations() {
    return PdfFixture::edited(PdfFixture::tagged(), [](QPDF& pdf) {
        QPDFObjectHandle parent = pdf.getRoot().getKey("/StructTreeRoot").getKey("/K");
        parent = parent.isArray() ? parent.getArrayItem(0) : parent;
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        auto element = [&](const std::string& type) {
            QPDFObjectHandle made = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /StructElem /S /" + type + " >>"));
            made.replaceKey("/P", parent);
            kids.appendItem(made);
            return made;
        };
        auto refs = [](QPDFObjectHandle from, std::vector<QPDFObjectHandle> to) {
            from.replaceKey("/Ref", QPDFObjectHandle::newArray(to));
        };
        QPDFObjectHandle kept = element("FENote");
        QPDFObjectHandle cites = element("P");
        refs(kept, {cites});
        refs(cites, {kept});
        kept.replaceKey("/A", QPDFObjectHandle::parse("<< /O /Layout /NoteType /Footnote >>"));
        QPDFObjectHandle broken = element("FENote");
        QPDFObjectHandle orphan = element("P");
        QPDFObjectHandle ghost = element("P");
        refs(broken, {ghost});
        refs(orphan, {broken});
        broken.replaceKey("/A", QPDFObjectHandle::parse("<< /O /Layout /NoteType /Sidenote >>"));
        QPDFObjectHandle old = parent.getKey("/K");
        if (old.isArray()) {
            for (QPDFObjectHandle& kid : old.getArrayAsVector()) {
                kids.appendItem(kid);
            }
        } else if (!old.isNull()) {
            kids.appendItem(old);
        }
        parent.replaceKey("/K", kids);
    });
}

// Each footnote is judged on its own citations and its own note type.
TEST(Validator, FootnotesAndTheirCitationsNameEachOther) {
    const ValidationReport report = validated(footnoteCitations(), "ua2");
    for (int test : {2, 3, 4}) {
        const RuleOutcome& outcome = resultOf(report, "8.2.5.14", test).outcome;
        EXPECT_EQ(outcome.passed(), 1u) << test;
        ASSERT_EQ(outcome.failed(), 1u) << test;
        EXPECT_EQ(outcome.failures()[0].detail.find('%'), std::string::npos)
            << outcome.failures()[0].detail;
    }
    EXPECT_NE(resultOf(report, "8.2.5.14", 4).outcome.failures()[0].detail.find("Sidenote"),
              std::string::npos);
}

// The tagged fixture with text annotations on its first page, each with rich text and Contents.
Bytes notesWithRichText(const std::vector<std::pair<std::string, std::string>>& notes) {
    return PdfFixture::edited(PdfFixture::tagged(), [&](QPDF& pdf) {
        QPDFObjectHandle annotations = QPDFObjectHandle::newArray();
        for (const auto& [rich, contents] : notes) {
            QPDFObjectHandle note = QPDFObjectHandle::parse(
                "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /F 4 >>");
            note.replaceKey("/RC", QPDFObjectHandle::newUnicodeString(rich));
            note.replaceKey("/Contents", QPDFObjectHandle::newUnicodeString(contents));
            annotations.appendItem(pdf.makeIndirectObject(note));
        }
        QPDFPageObjectHelper(pdf.getAllPages().front())
            .getObjectHandle()
            .replaceKey("/Annots", annotations);
    });
}

// The tagged fixture with one Link element on page 1 holding two link annotations, each a go-to
// action written as `actions` gives (PDF syntax; {page} stands for page 1, {H1} and {H2} for
// the elements of those types).
Bytes linksInOneElement(const std::string (&actions)[2]) {
    return PdfFixture::edited(PdfFixture::tagged(), [&](QPDF& pdf) {
        std::map<std::string, std::string> names;
        for (QPDFObjectHandle object : pdf.getAllObjects()) {
            if (object.isDictionary() && object.getKey("/S").isName()) {
                names.try_emplace("{" + object.getKey("/S").getName().substr(1) + "}",
                                  test::ref(object));
            }
        }
        QPDFObjectHandle page = pdf.getAllPages()[0];
        names["{page}"] = test::ref(page);
        QPDFObjectHandle document = pdf.getRoot().getKey("/StructTreeRoot").getKey("/K");
        document = document.isArray() ? document.getArrayItem(0) : document;
        QPDFObjectHandle link = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            &pdf, "<< /Type /StructElem /S /Link /P " + test::ref(document) + " /K [] >>"));
        document.getKey("/K").appendItem(link);
        QPDFObjectHandle annotations = QPDFObjectHandle::newArray();
        for (std::string action : actions) {
            for (const auto& [placeholder, value] : names) {
                for (auto at = action.find(placeholder); at != std::string::npos;
                     at = action.find(placeholder)) {
                    action.replace(at, placeholder.size(), value);
                }
            }
            QPDFObjectHandle annotation = pdf.makeIndirectObject(QPDFObjectHandle::parse(
                &pdf, "<< /Type /Annot /Subtype /Link /Rect [72 700 300 720] /Border [0 0 0] /A " +
                          action + " >>"));
            annotations.appendItem(annotation);
            link.getKey("/K").appendItem(QPDFObjectHandle::parse(
                &pdf, "<< /Type /OBJR /Obj " + test::ref(annotation) + " >>"));
        }
        page.replaceKey("/Annots", annotations);
    });
}

// Links of one Link element go to one place: a go-to action goes to its /SD where it has one
// (PDF 2.0), so the same page in /D with different elements in /SD are different places, and
// different pages in /D with the same /SD are one.
TEST(Validator, LinksOfOneElementShareTheirTarget) {
    const struct {
        const char* name;
        std::string actions[2];
        bool fails;
    } cases[] = {
        {"same /D, different /SD",
         {"<< /S /GoTo /D [{page} /Fit] /SD [{H1} /Fit] >>",
          "<< /S /GoTo /D [{page} /Fit] /SD [{H2} /Fit] >>"},
         true},
        {"same /D, same /SD",
         {"<< /S /GoTo /D [{page} /Fit] /SD [{H1} /Fit] >>",
          "<< /S /GoTo /D [{page} /Fit] /SD [{H1} /Fit] >>"},
         false},
        {"different /D, same /SD",
         {"<< /S /GoTo /D [{page} /Fit] /SD [{H1} /Fit] >>",
          "<< /S /GoTo /D [{page} /XYZ 0 800 0] /SD [{H1} /Fit] >>"},
         false},
        {"different /D, no /SD",
         {"<< /S /GoTo /D [{page} /Fit] >>", "<< /S /GoTo /D [{page} /XYZ 0 800 0] >>"},
         true},
    };
    for (const auto& c : cases) {
        const RuleOutcome& outcome =
            resultOf(validated(linksInOneElement(c.actions), "ua2"), "8.2.5.20", 2).outcome;
        EXPECT_EQ(outcome.failed(), c.fails ? 1u : 0u) << c.name;
        EXPECT_EQ(outcome.passed(), c.fails ? 1u : 2u) << c.name;
    }
}

// Rich text says the same as Contents when its text, white space runs made one space, is the
// same; rich text that is not XML counts as written.
TEST(Validator, MarkupRichTextIsComparedByItsText) {
    const ValidationReport report = validated(
        notesWithRichText({
            {"<body xmlns=\"http://www.w3.org/1999/xhtml\"><p>Prune the <b>apple</b>\n  trees</p>"
             "</body>",
             "Prune the apple trees"},
            {"<body><p>Prune the pear trees</p></body>", "Prune the apple trees"},
            {"Water < daily", "Water < daily"},
        }),
        "ua2");
    const RuleOutcome& outcome = resultOf(report, "8.9.2.3", 2).outcome;
    EXPECT_EQ(outcome.passed(), 2u);
    ASSERT_EQ(outcome.failed(), 1u);
    EXPECT_NE(outcome.failures()[0].detail.find("Contents = Prune the apple trees"),
              std::string::npos)
        << outcome.failures()[0].detail;
}

TEST(Validator, OpensAFileWithOnlyAnOwnerPasswordAndAllowsAccessibility) {
    ValidationReport report = validated(PdfFixture::encryptedOwnerOnly(), "ua1");
    EXPECT_EQ(resultOf(report, "7.16", 1).outcome.failed(), 0u);
    EXPECT_EQ(resultOf(report, "7.16", 1).outcome.passed(), 1u);
}

TEST(Validator, RefusesFilesItCannotCheck) {
    for (Bytes (*bytes)() :
         {&PdfFixture::notPdf, &PdfFixture::empty, &PdfFixture::encryptedWithUserPassword}) {
        EXPECT_THROW(validated(bytes(), "ua1"), ValidatorFailure);
    }
    EXPECT_THROW(Validator::validateFile("/nonexistent/file.pdf", *Flavour::parse("ua1")),
                 ValidatorFailure);
}

TEST(Validator, JudgesDamagedButRecoverableFilesWithoutCrashing) {
    for (Bytes (*bytes)() : {&PdfFixture::truncated, &PdfFixture::garbageXref}) {
        try {
            ValidationReport report = validated(bytes(), "ua1");
            EXPECT_FALSE(report.compliant());
        } catch (const ValidatorFailure&) {
        }
    }
}

// Forms that each draw the next one four times, twelve deep: a file of a few kilobytes whose
// page would take millions of form readings. The page cannot be checked, and says so.
TEST(Validator, RefusesAPageThatDrawsFormsWithoutEnd) {
    const Bytes nested = PdfFixture::edited(PdfFixture::untaggedText(), [](QPDF& pdf) {
        const std::string form = "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] >>";
        QPDFObjectHandle drawn = newStream(pdf, form, "0 0 m 1 1 l S");
        for (int level = 0; level < 12; ++level) {
            QPDFObjectHandle drawing = newStream(pdf, form, "/F Do /F Do /F Do /F Do");
            drawing.getDict().replaceKey("/Resources",
                                         QPDFObjectHandle::parse("<< /XObject << >> >>"));
            drawing.getDict().getKey("/Resources").getKey("/XObject").replaceKey("/F", drawn);
            drawn = drawing;
        }
        QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages().front();
        QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
        if (!resources.getKey("/XObject").isDictionary()) {
            resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
        }
        resources.getKey("/XObject").replaceKey("/F", drawn);
        page.addPageContents(newStream(pdf, "<< >>", "/F Do"), false);
    });
    try {
        validated(nested, "ua1");
        ADD_FAILURE() << "the page was checked";
    } catch (const ValidatorFailure& failure) {
        EXPECT_STREQ(failure.what(),
                     "Page 1 draws more forms, patterns and glyphs than can be checked.");
    }
}

} // namespace
} // namespace pelorin::validator

// The tagged fixtures: a structured report, a form and a long document for benchmarks.
#include "tests/support/PdfFixture.h"

#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PageWriter.h"
#include "tests/support/StructureTree.h"
#include "tests/support/XmpMetadata.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace pelorin::test {
namespace {

// The document-level parts an accessible PDF needs (language, title shown in the window title,
// metadata with a PDF/UA-1 claim) and the Document element that holds everything else.
QPDFObjectHandle startTaggedDocument(FixtureDocument& document, StructureTree& tree,
                                     std::string_view title) {
    XmpMetadata metadata;
    metadata.title = title;
    metadata.pdfuaPart = "1";
    document.setMetadata(metadata);
    document.catalog().replaceKey("/Lang", QPDFObjectHandle::newString("en-GB"));
    document.catalog().replaceKey("/ViewerPreferences",
                                  document.parse("<< /DisplayDocTitle true >>"));
    // The returned element is the parent under which the page writers hang their headings,
    // paragraphs, tables and lists.
    return tree.add(tree.root(), "Document");
}

// Two rows of two RGB pixels at 8 bits a channel need 2 * 2 * 3 = 12 bytes, which is the
// three-byte pixel written four times.
QPDFObjectHandle redSquareImage(FixtureDocument& document) {
    // The character list keeps the zero bytes; a string built from a plain literal would stop at
    // the first one and hold a single byte.
    const std::string red = {'\xFF', '\x00', '\x00'};
    return document.addStream(red + red + red + red,
                              "<< /Type /XObject /Subtype /Image /Width 2 /Height 2"
                              " /ColorSpace /DeviceRGB /BitsPerComponent 8 >>");
}

// Elements become children of root in the order they are written, so the order of the calls is
// also the reading order of the structure tree.
void writeReportPage(FixtureDocument& document, StructureTree& tree, QPDFObjectHandle root) {
    PageWriter page(document, &tree);
    page.line(root, "H1", 72, 780, 24, PdfFixture::taggedTitle);
    page.line(root, "P", 72, 750, 12, "The garden grew well this quarter.");
    page.line(root, "H2", 72, 715, 18, "Harvest");
    page.line(root, "P", 72, 690, 12, "Apples and pears were picked in September.");

    // mark() opens marked content that endMarked() closes, so the image must be drawn between the
    // two to belong to the Figure. The returned element is kept to take its /Alt afterwards.
    QPDFObjectHandle figure = tree.mark(root, "Figure", page.page(), page.content());
    page.content().image("Im1", 72, 570, 100, 100).endMarked();
    figure.replaceKey("/Alt",
                      QPDFObjectHandle::newUnicodeString(std::string(PdfFixture::figureAlt)));
    // The /Im1 key must match the name passed to image() above.
    page.page()
        .getKey("/Resources")
        .replaceKey("/XObject",
                    QPDFObjectHandle::newDictionary({{"/Im1", redSquareImage(document)}}));

    // Callout is not a standard structure type; tagged() maps it to P in the role map.
    page.line(root, "Callout", 72, 540, 12, "Remember to water the seedlings.");
    page.pageNumber(1);
    page.finish();
}

// Builds the nesting by hand: rows under the table and items under the list are added as bare
// elements, while page.line() creates the leaf elements that own text.
void writeTableAndListPage(FixtureDocument& document, StructureTree& tree, QPDFObjectHandle root) {
    PageWriter page(document, &tree);
    QPDFObjectHandle table = tree.add(root, "Table");
    QPDFObjectHandle header = tree.add(table, "TR");
    // The header cells use the same x positions, 72 and 200, as the data cells below. The column
    // scope states that each header applies to the cells under it.
    for (const auto& [x, text] : {std::pair{72, "Fruit"}, std::pair{200, "Crates"}}) {
        page.line(header, "TH", x, 780, 12, text)
            .replaceKey("/A", document.parse("<< /O /Table /Scope /Column >>"));
    }
    QPDFObjectHandle row = tree.add(table, "TR");
    page.line(row, "TD", 72, 760, 12, "Apples");
    page.line(row, "TD", 200, 760, 12, "12");

    QPDFObjectHandle list = tree.add(root, "L");
    // Decimal numbering agrees with the labels "1." and "2." written below; change both together.
    list.replaceKey("/A", document.parse("<< /O /List /ListNumbering /Decimal >>"));
    // Label and body share a baseline but are separate elements, with the body starting 18 units
    // to the right of the label.
    for (const auto& [y, label, body] :
         {std::tuple{720, "1.", "Prune the trees."}, std::tuple{700, "2.", "Order new seeds."}}) {
        QPDFObjectHandle item = tree.add(list, "LI");
        page.line(item, "Lbl", 72, y, 12, label);
        page.line(item, "LBody", 90, y, 12, body);
    }
    page.pageNumber(2);
    page.finish();
}

// An appearance stream (form XObject) of the given size that can use /Helv.
QPDFObjectHandle appearance(FixtureDocument& document, double width, double height,
                            const ContentStream& content) {
    // The box starts at 0 0, so content is drawn relative to the widget's lower left corner.
    // Viewers fit this box to the widget's /Rect, so a size that differs from the /Rect would
    // stretch the drawing.
    return document.addStream(content.str(), "<< /Type /XObject /Subtype /Form /BBox [0 0 " +
                                                 pdfNumber(width) + ' ' + pdfNumber(height) +
                                                 "] /Resources << /Font << /Helv " +
                                                 ref(document.helvetica()) + " >> >> >>");
}

// A button widget's /AP: /N with the `on` state drawn as a black dot and Off as a grey box.
QPDFObjectHandle onOffAppearances(FixtureDocument& document, const std::string& on) {
    const ContentStream off = ContentStream().fillGray(0.9).fillRectangle(0, 0, 14, 14);
    // The copy keeps the grey box beneath the dot. The 8 by 8 dot at 3, 3 leaves a margin of 3 on
    // each side of the 14 by 14 box.
    ContentStream checked = off;
    checked.fillGray(0).fillRectangle(3, 3, 8, 8);
    QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
    // The key made from `on` is what a widget's /AS must name for the dot to show.
    states.replaceKey("/" + on, appearance(document, 14, 14, checked));
    states.replaceKey("/Off", appearance(document, 14, 14, off));
    return QPDFObjectHandle::newDictionary({{"/N", states}});
}

// `keys` is pasted in as raw PDF syntax, so callers must pass well-formed key and value pairs.
QPDFObjectHandle widget(FixtureDocument& document, const std::string& keys) {
    return document.add("<< /Type /Annot /Subtype /Widget /F 4 " + keys + " >>");
}

// The value is stored in /V and drawn again in the appearance, so both texts must change together.
// The appearance size follows from the /Rect: 400 - 200 = 200 wide and 794 - 774 = 20 high.
QPDFObjectHandle textField(FixtureDocument& document) {
    QPDFObjectHandle field = widget(document, "/FT /Tx /T (name) /TU (Your full name)"
                                              " /V (Ada Lovelace) /DA (/Helv 12 Tf 0 g)"
                                              " /Rect [200 774 400 794]");
    const ContentStream value = ContentStream().text(2, 6, 12, "Ada Lovelace", "Helv");
    field.replaceKey(
        "/AP", QPDFObjectHandle::newDictionary({{"/N", appearance(document, 200, 20, value)}}));
    return field;
}

// /V, /AS and the appearance state all use the name Yes, so the box starts ticked and its value
// agrees with what is drawn.
QPDFObjectHandle checkBox(FixtureDocument& document) {
    QPDFObjectHandle field =
        widget(document, "/FT /Btn /T (newsletter) /TU (Send me the newsletter) /V /Yes"
                         " /AS /Yes /Rect [200 738 214 752]");
    field.replaceKey("/AP", onOffAppearances(document, "Yes"));
    return field;
}

// The radio group field; its two widgets are its /Kids.
QPDFObjectHandle radioGroup(FixtureDocument& document) {
    // The group is added before its widgets because each of them needs a reference to it for
    // /Parent. /Kids starts empty and is filled in the loop.
    QPDFObjectHandle group = document.add("<< /FT /Btn /Ff 49152 /T (colour)"
                                          " /TU (Favourite colour) /V /Red /Kids [] >>");
    // `state` names the button's on appearance, `left` and `right` are the x edges of its /Rect,
    // and `shown` is its starting /AS. Red shows its own state, matching the group's /V, while
    // Blue shows Off.
    struct Choice {
        std::string state;
        std::string left;
        std::string right;
        std::string shown;
    };
    for (const Choice& choice :
         {Choice{"Red", "200", "214", "Red"}, Choice{"Blue", "230", "244", "Off"}}) {
        QPDFObjectHandle radio =
            widget(document, "/Parent " + ref(group) + " /AS /" + choice.shown + " /Rect [" +
                                 choice.left + " 698 " + choice.right + " 712]");
        radio.replaceKey("/AP", onOffAppearances(document, choice.state));
        // The handle from getKey() refers to the group's own array, so appending here changes the
        // group without setting /Kids again.
        group.getKey("/Kids").appendItem(radio);
    }
    return group;
}

// A push button keeps no value, so /N is a single stream instead of a dictionary of states. Its 80
// by 24 size matches the /Rect, 280 - 200 by 674 - 650.
QPDFObjectHandle pushButton(FixtureDocument& document) {
    QPDFObjectHandle field =
        widget(document, "/FT /Btn /Ff 65536 /T (clear) /TU (Clear the form)"
                         " /MK << /CA (Clear) >> /A << /S /ResetForm >> /Rect [200 650 280 674]");
    // The second fillGray() turns the colour back to black; without it the caption would be drawn
    // in the grey of its background.
    const ContentStream face = ContentStream()
                                   .fillGray(0.85)
                                   .fillRectangle(0, 0, 80, 24)
                                   .fillGray(0)
                                   .text(24, 8, 12, "Clear", "Helv");
    field.replaceKey("/AP",
                     QPDFObjectHandle::newDictionary({{"/N", appearance(document, 80, 24, face)}}));
    return field;
}

// `fields` takes top-level fields only; the radio widgets are reached through their group's /Kids.
// /DR supplies the /Helv font that the /DA strings name.
QPDFObjectHandle acroForm(FixtureDocument& document, const std::vector<QPDFObjectHandle>& fields) {
    QPDFObjectHandle form = document.parse("<< /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv " +
                                           ref(document.helvetica()) + " >> >> >>");
    form.replaceKey("/Fields", QPDFObjectHandle::newArray(fields));
    return form;
}

// One page of densePages().
void writeDensePage(FixtureDocument& document, StructureTree& tree, QPDFObjectHandle root) {
    constexpr int paragraphs = 15;
    constexpr int lines = 3;
    constexpr int portionsPerLine = 17;
    // Each portion sets one RGB colour, so the difference between the two constants is how many
    // portions must set a grey as well to reach the colour count.
    constexpr int greyFirst = PdfFixture::denseColoursPerPage - PdfFixture::denseMarksPerPage;
    constexpr double margin = 56.693;
    constexpr double top = 785.197;
    constexpr double leading = 14.173;
    constexpr double size = 10.5;
    constexpr std::string_view words[] = {
        "Select ",  "the ", "paragraph ", "style, ", "then ",     "choose ", "Format ", "and ",
        "Columns ", "to ",  "change ",    "its ",    "spacing. ", "Writer ", "keeps ",  "every "};
    QPDFObjectHandle page = document.addPage();
    ContentStream content;
    int portion = 0;
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
        // A fresh handle for each paragraph is uninitialised, so the first portion creates the P
        // and the other 50 of its 3 * 17 portions are added to that same element.
        QPDFObjectHandle element;
        for (int line = 0; line < lines; ++line) {
            const double y = top - leading * (paragraph * (lines + 0.5) + line);
            double x = margin;
            for (int i = 0; i < portionsPerLine; ++i, ++portion) {
                const std::string_view word = words[(portion * 7 + line) % std::size(words)];
                // Spreads the extra greys evenly instead of bunching them at the start. With 3
                // greys over 10 marks, for example, the test would hold for portions 0, 4 and 7.
                if (portion * greyFirst % PdfFixture::denseMarksPerPage < greyFirst) {
                    content.fillGray(0);
                }
                // Both operators set black and this one comes last, so the extra grey adds to the
                // content without changing how the page looks.
                content.fillRgb(0, 0, 0);
                if (element.isInitialized()) {
                    tree.markAgain(element, page, content);
                } else {
                    element = tree.mark(root, "P", page, content);
                }
                content.text(x, y, size, word).endMarked();
                // Advances by an estimated 0.42 of the font size per character, trailing space
                // included, not by measured widths: "the " moves x by 4 * 0.42 * 10.5 = 17.64.
                x += 0.42 * size * static_cast<double>(word.size());
            }
        }
    }
    document.setContents(page, content);
}

} // namespace

// The Document element must exist before the pages are written, because both attach their content
// to it. The page functions write fixed page numbers, so their order matters too.
Bytes PdfFixture::tagged() {
    FixtureDocument document;
    StructureTree tree(document);
    tree.mapRole("Callout", "P");
    const QPDFObjectHandle root = startTaggedDocument(document, tree, taggedTitle);
    writeReportPage(document, tree, root);
    writeTableAndListPage(document, tree, root);
    return document.bytes();
}

Bytes PdfFixture::languages(std::optional<std::string_view> catalog,
                            std::optional<std::string_view> paragraph) {
    // An absent code removes /Lang instead of leaving it alone, so nullopt yields a holder with no
    // language entry. The handle is passed by value but still refers to the caller's object.
    const auto setLanguage = [](QPDFObjectHandle holder, std::optional<std::string_view> code) {
        if (code) {
            holder.replaceKey("/Lang", QPDFObjectHandle::newString(std::string(*code)));
        } else {
            holder.removeKey("/Lang");
        }
    };
    FixtureDocument document;
    StructureTree tree(document);
    const QPDFObjectHandle root = startTaggedDocument(document, tree, languagesTitle);
    // This must follow startTaggedDocument(), which sets en-GB and would otherwise overwrite the
    // language under test.
    setLanguage(document.catalog(), catalog);
    PageWriter page(document, &tree);
    page.line(root, "P", 72, 780, 12, "The garden grew well this quarter.");
    setLanguage(page.line(root, "P", 72, 760, 12, "Bonjour tout le monde."), paragraph);
    page.pageNumber(1);
    page.finish();
    return document.bytes();
}

// One sequence of calls serves both variants. Untagged, `root` stays an uninitialised handle and
// the page writer receives a null tree; tagged, the optional holds the tree for the rest of the
// function.
Bytes PdfFixture::forms(bool tagged) {
    FixtureDocument document;
    std::optional<StructureTree> tree;
    QPDFObjectHandle root;
    if (tagged) {
        tree.emplace(document);
        root = startTaggedDocument(document, *tree, formsTitle);
    }
    PageWriter page(document, tree ? &*tree : nullptr);
    page.line(root, "P", 72, 780, 12, "Name");
    QPDFObjectHandle name = textField(document);
    page.annotate(root, "Form", name);
    page.line(root, "P", 72, 740, 12, "Send me the newsletter");
    QPDFObjectHandle newsletter = checkBox(document);
    page.annotate(root, "Form", newsletter);
    page.line(root, "P", 72, 700, 12, "Favourite colour");
    QPDFObjectHandle colour = radioGroup(document);
    // The widgets are placed on the page one by one, since the group itself has no /Rect or
    // appearance.
    for (const QPDFObjectHandle& radio : colour.getKey("/Kids").getArrayAsVector()) {
        page.annotate(root, "Form", radio);
    }
    QPDFObjectHandle clear = pushButton(document);
    page.annotate(root, "Form", clear);
    page.finish();
    // The same field handles that were put on the page are listed here, with the radio group
    // standing for its two widgets.
    document.catalog().replaceKey("/AcroForm",
                                  acroForm(document, {name, newsletter, colour, clear}));
    return document.bytes();
}

// With `pages` at zero or below the loop does not run, and the document holds its Document element
// but no pages.
Bytes PdfFixture::densePages(int pages) {
    FixtureDocument document;
    StructureTree tree(document);
    const QPDFObjectHandle root = startTaggedDocument(document, tree, manyPagesTitle);
    for (int i = 0; i < pages; ++i) {
        writeDensePage(document, tree, root);
    }
    return document.bytes();
}

// Each chapter is one page with a heading and four paragraphs, all directly under the Document
// element, so the structure tree grows by five elements a page.
Bytes PdfFixture::manyPages(int pages) {
    FixtureDocument document;
    StructureTree tree(document);
    const QPDFObjectHandle root = startTaggedDocument(document, tree, manyPagesTitle);
    for (int chapter = 1; chapter <= pages; ++chapter) {
        const std::string number = pdfNumber(chapter);
        PageWriter page(document, &tree);
        page.line(root, "H1", 72, 780, 24, "Chapter " + number);
        for (int paragraph = 1; paragraph <= 4; ++paragraph) {
            // Paragraphs step down 30 units from the heading's baseline at 780, landing at 750,
            // 720, 690 and 660.
            page.line(root, "P", 72, 780 - 30.0 * paragraph, 12,
                      "Paragraph " + pdfNumber(paragraph) + " of chapter " + number + ".");
        }
        page.finish();
    }
    return document.bytes();
}

} // namespace pelorin::test

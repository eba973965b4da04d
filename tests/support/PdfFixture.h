#pragma once

#include "core/base/Bytes.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

class QPDF;

namespace pelorin::test {

// Small, valid PDFs for tests, built with qpdf. Every function returns the same bytes on every
// call. Unless a fixture says otherwise: pages are A4 (MediaBox [0 0 595 842]), text is
// Helvetica (/F1, WinAnsi) in black, the header is %PDF-1.7, and there is no Info dictionary,
// no XMP, no /MarkInfo and no /StructTreeRoot. "MCID n" below is a marked-content id on the page
// named; the structure elements holding MCIDs carry /Pg, and the /ParentTree maps each page's
// /StructParents (and each annotation's /StructParent) back to them.
// To build a variant, start from FixtureDocument, PageWriter, ContentStream and StructureTree.
struct PdfFixture {
    // Untagged text. Page n (1-based) shows three lines: "Page n" (18 pt), then "The quick
    // brown fox jumps over the lazy dog." and "Pack my box with five dozen liquor jugs." (12 pt).
    static Bytes untaggedText(int pages = 1);

    // A well-tagged document, 2 pages.
    // Catalog: /MarkInfo <</Marked true>>, /Lang (en-GB), /ViewerPreferences
    // <</DisplayDocTitle true>>, /Metadata (XMP: dc:title = taggedTitle, pdfuaid:part 1);
    // Info /Title = taggedTitle. Pages: /StructParents 0 and 1, /Tabs /S.
    // /StructTreeRoot /RoleMap <</Callout /P>>; /K [Document], whose children are, in order:
    //   page 1: H1 "Quarterly garden report" (MCID 0), P "The garden grew well this quarter."
    //           (MCID 1), H2 "Harvest" (MCID 2), P "Apples and pears were picked in September."
    //           (MCID 3), Figure with /Alt figureAlt around the image XObject /Im1 (2 x 2 px
    //           DeviceRGB, red; MCID 4), Callout "Remember to water the seedlings." (MCID 5);
    //   page 2: Table > TR > [TH "Fruit" (MCID 0), TH "Crates" (MCID 1)], TR > [TD "Apples"
    //           (MCID 2), TD "12" (MCID 3)], each TH with /A <</O /Table /Scope /Column>>;
    //           L with /A <</O /List /ListNumbering /Decimal>> > LI > [Lbl "1." (MCID 4), LBody
    //           "Prune the trees." (MCID 5)], LI > [Lbl "2." (MCID 6), LBody "Order new seeds."
    //           (MCID 7)].
    // Each page's number ("1", "2") is a /Pagination artifact at the foot of the page.
    static Bytes tagged();
    static constexpr std::string_view taggedTitle = "Quarterly garden report";
    static constexpr std::string_view figureAlt = "A red square standing for the apple harvest";

    // Languages of a tagged page: the catalog as in tagged() with title languagesTitle, except
    // that its /Lang is `catalog`; Document holds P "The garden grew well this quarter." (MCID 0)
    // and P "Bonjour tout le monde." (MCID 1) whose /Lang is `paragraph`. Each language is
    // written as the text string given, an empty one too, and left out when absent.
    static Bytes languages(std::optional<std::string_view> catalog,
                           std::optional<std::string_view> paragraph);
    static constexpr std::string_view languagesTitle = "Garden greetings";

    // An interactive form on 1 page. /AcroForm: /DA (/Helv 0 Tf 0 g), /DR /Font /Helv
    // (Helvetica) and /Fields, in order:
    //   "name"       text field, /TU (Your full name), /V (Ada Lovelace);
    //   "newsletter" check box, /TU (Send me the newsletter), /V /Yes, /AP /N <</Yes /Off>>;
    //   "colour"     radio group (/Ff 49152), /TU (Favourite colour), /V /Red, two kid widgets
    //                with /AP /N <</Red /Off>> (on) and <</Blue /Off>> (off);
    //   "clear"      push button (/Ff 65536), /TU (Clear the form), /A ResetForm.
    // All five widgets (text, check box, two radios, button) are in the page's /Annots in that
    // order, with /AP, /F 4 (print) and /P. With `tagged`, the catalog is as in tagged() (title
    // formsTitle, no RoleMap entries) and Document holds: P "Name" (MCID 0), Form > OBJR name
    // widget, P "Send me the newsletter" (MCID 1), Form > OBJR check box, P "Favourite colour"
    // (MCID 2), Form > OBJR red radio, Form > OBJR blue radio, Form > OBJR push button; the page
    // has /StructParents 0 and the widgets /StructParent 1 to 5 in /Annots order.
    // Untagged, the page shows the same labels without marked content.
    static Bytes forms(bool tagged = true);
    static constexpr std::string_view formsTitle = "Garden club sign-up";

    // Links, 2 pages, untagged. Page 1 shows "Visit the garden club online" and "Go to the
    // second page"; its /Annots hold a Link with /A <</S /URI /URI linkUri>> and /Contents
    // (Visit the garden club online), then a Link with /Dest [page 2 /Fit] and /Contents (Go to
    // the second page), both /Border [0 0 0]. Page 2 shows "Second page".
    static Bytes links();
    static constexpr std::string_view linkUri = "https://example.org/garden-club";

    // Bookmarks and page labels, 4 pages showing "Title page", "Contents", "Chapter 1",
    // "Chapter 1, section 2". /PageLabels: /Nums [0 <</S /r>> 2 <</S /D /P (A-)>>], so the
    // labels are i, ii, A-1, A-2. /PageMode /UseOutlines; /Outlines (/Count 4) holds:
    //   "Contents"        /Dest [page 2 /Fit]
    //   "Chapter 1"       /Dest [page 3 /Fit], open (/Count 2), with children
    //     "Section 1.1"   /Dest [page 3 /XYZ 72 800 0]
    //     "Section 1.2"   /Dest [page 4 /XYZ 72 800 0]
    static Bytes outlineAndLabels();

    // Page geometry, 2 pages. Page 1: A4 with /Rotate 90, showing "Rotated page". Page 2:
    // /MediaBox [100 100 695 942] and /CropBox [120 120 675 922], showing "Offset page" at
    // (150, 880) in default user space.
    static Bytes pageGeometry();

    // untaggedText(1) encrypted with qpdf's R6 AES-256 security handler (header %PDF-1.7 with
    // extension level 8); permissions allow printing and accessibility extraction and refuse
    // copying, assembling, annotating, form filling and other changes. encryptedOwnerOnly() has
    // an empty user password (it opens without one); encryptedWithUserPassword() needs
    // userPassword. Both have ownerPassword.
    static Bytes encryptedOwnerOnly();
    static Bytes encryptedWithUserPassword();
    static constexpr std::string_view userPassword = "open-sesame";
    static constexpr std::string_view ownerPassword = "owner-secret";

    // untaggedText(1) claiming PDF/A-2B: XMP with dc:title pdfaTitle, pdfaid:part 2 and
    // pdfaid:conformance B; Info /Title pdfaTitle. The claim is false on purpose: Helvetica
    // is not embedded and there is no /OutputIntents.
    static Bytes pdfaClaim();
    static constexpr std::string_view pdfaTitle = "Archived garden report";

    // pdfaClaim() with its XMP packet written in UTF-32 (little-endian, with a byte order mark),
    // an encoding that XML parsers need not read.
    static Bytes utf32Metadata();

    // pdfaClaim() whose XMP packet, written in ASCII, declares the encoding UTF-32: the XML
    // parser fails on converting it, and libxml2 reports that failure on standard error with
    // bytes of the packet unless the program routes its messages.
    static Bytes misdeclaredMetadata();

    // untaggedText(1) with the header %PDF-2.0.
    static Bytes pdf20();

    // Colours on 1 page, untagged, top down (fill colours on white unless said):
    //   "Black text"         0 g          at y 780
    //   "Pale grey text"     0.8 g        at y 750 (contrast 1.6:1 on white)
    //   "Red text"           1 0 0 rg     at y 720
    //   "Cyan text"          1 0 0 0 k    at y 690
    //   a filled rectangle   0 0 0.5 rg   [72 600 228 40] (x y w h), with on it
    //   "White on navy"      1 g          at (80, 615)
    // All text is 18 pt at x 72 unless said.
    static Bytes colourMix();

    // Embedded TrueType font, 1 page, untagged: embeddedFontFile (whole) as /FontFile2 of a
    // simple /TrueType font /DejaVuSans (WinAnsi, /Widths for codes 32 to 126 from the font),
    // the page's only font, named /F2, showing "Embedded DejaVu Sans" at 18 pt. Empty when the
    // font file is not installed (Debian package fonts-dejavu-core).
    static std::optional<Bytes> embeddedFont();
    static constexpr std::string_view embeddedFontFile =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Many tagged pages, for benchmarks: catalog as in tagged() (title manyPagesTitle, no
    // RoleMap entries); page n (1-based, /StructParents n-1) shows H1 "Chapter n" (MCID 0) and
    // P "Paragraph k of chapter n." for k = 1 to 4 (MCID k); all are children of one Document.
    static Bytes manyPages(int pages);
    static constexpr std::string_view manyPagesTitle = "Garden almanac";

    // Pages tagged as densely as an office suite's export of a manual, for benchmarks of large
    // inspections: catalog as in manyPages(); every page holds 15 P elements of 3 lines, each
    // line 17 text portions (one word each, Helvetica 10.5 pt) and each portion its own
    // marked-content sequence of its P, so 765 MCIDs a page. Each portion sets its fill colour
    // (0 0 0 rg) before it is shown, 235 of them after a 0 g as well: 1,000 colour settings a
    // page. Positions are those of a layout in millimetres (56.693 pt margin, 14.173 pt
    // leading), not whole points.
    static Bytes densePages(int pages);
    static constexpr int denseMarksPerPage = 765;
    static constexpr int denseColoursPerPage = 1000;

    // Damaged files: untaggedText(2) cut off halfway, and untaggedText(1) with its
    // cross-reference table overwritten by garbage (startxref still points at it).
    static Bytes truncated();
    static Bytes garbageXref();
    // A file readers open only by rebuilding its cross-reference table from the objects:
    // untaggedText(1) with its startxref pointing past the table.
    static Bytes wrongXrefOffset();
    // Not a PDF at all: a line of plain text, and no bytes.
    static Bytes notPdf();
    static Bytes empty();
    // Content qpdf cannot decode among good content, on three pages: the first shows "First
    // page", the second's own content is no Flate data, and the third shows "Third page" and then
    // draws with its operator 5, "/B Do", a form XObject that is no Flate data either.
    static Bytes undecodableContent();

    // `bytes` read with qpdf, changed by `change`, and written again: a fixture's variant.
    static Bytes edited(const Bytes& bytes, const std::function<void(QPDF&)>& change);

    // Writes the bytes to `path` (replacing it); throws std::runtime_error when that fails.
    static void write(const Bytes& bytes, const std::filesystem::path& path);
};

} // namespace pelorin::test

/*
 * Holds the fixed table of checks that a person works through on an exported PDF, and looks up one
 * of them by its id. The table runs in three blocks: the WCAG criteria, the checks specific to
 * tagged PDF, and the tests with readers and assistive technology. Each entry joins an id, one of
 * the group names below, a title, the instructions for the reviewer and a flag. The table is
 * constant data, so `find` needs no setup or lock and can hand out pointers into it.
 */
#include "core/evidence/ReviewCatalog.h"

#include <algorithm>

namespace pelorin::ReviewCatalog {
namespace {

// Used by twenty entries, 1.1.1 to 1.4.13, which are all those whose number starts with 1. Several
// apply only to PDFs with media, and most of these ask the reviewer to record that the document
// has none, so a check without matching content still ends in a written result instead of being
// left open.
constexpr std::string_view perception = "Perception";
// Used by six entries, 2.1.1 to 2.3.1. The numbers that start with 2 are spread over this group
// and the next two, so selecting by this name gives 6 of those 20 entries. Code that needs a whole
// WCAG principle has to go by the number in the id, not by the group.
constexpr std::string_view operation = "Operation";
// Used by eight entries, 2.4.1 to 2.4.11. Two entries that sound as if they belong here do not:
// PDF-NAVIGATION, on page labels and bookmarks, is in the PDF integrity group, and 3.2.3, on
// consistent navigation, is in the understanding group.
constexpr std::string_view navigation = "Navigation";
constexpr std::string_view interaction = "Interaction";
// Used by seven entries, 3.1.1 to 3.2.6. Two of them, 3.2.1 and 3.2.2, are about how form fields
// behave on focus and on change. The forms group is therefore not the full set of checks that
// matter for a PDF with fields.
constexpr std::string_view understanding = "Understanding";
// Used by six entries, 3.3.1 to 3.3.8, which with the seven of the understanding group make up the
// thirteen numbers that start with 3. The step from 3.3.4 to 3.3.7 is again due to level AAA,
// which holds 3.3.5 and 3.3.6.
constexpr std::string_view forms = "Forms";
// Used by two entries, 4.1.2 and 4.1.3, which close the WCAG block. The seven groups up to here
// add up to 20 + 6 + 8 + 6 + 7 + 6 + 2 = 55 entries, and each of their ids is "WCAG-" followed by
// the criterion number.
constexpr std::string_view compatibility = "Compatibility";
// Used by the seven entries whose id starts with "PDF-". These ids carry no criterion number, so
// code that cuts a number out of an id must tell them apart by the prefix first. Their flag
// varies: it is false for PDF-TABLES and PDF-NAVIGATION and true for the other five, whereas it is
// false throughout the WCAG block.
constexpr std::string_view pdfIntegrity = "PDF integrity";
// Used by the two "AT-" entries, both with the flag set to true. They ask for different setups:
// the first for the intended reader and screen reader, the second for another combination plus
// keyboard, zoom and reflow. One test session with one setup therefore does not answer both.
constexpr std::string_view readerTesting = "Reader testing";

} // namespace

// `constinit` makes the build fail unless the table can be initialized at compile time, so code
// that runs during static initialization can already read it. Values are positional, and swapped
// strings would still compile. The 64 entries written here must match `count`: a smaller value
// does not compile, while a larger one silently adds default-initialized entries at the end.
// Adjacent literals join without a separator, so a piece that ends between words needs its own
// trailing space. Ids must stay unique, because `find` stops at the first match.
constinit const std::array<ReviewCriterion, count> criteria = {{
    // WCAG 2.2, levels A and AA, in the standard's numbering order (4.1.1 is obsolete there).
    {"WCAG-1.1.1", perception, "1.1.1 · Meaningful alternatives",
     "Review every image, chart, symbol, control and decorative artifact. Descriptions must convey "
     "their purpose without duplicating surrounding text.",
     false},
    {"WCAG-1.2.1", perception, "1.2.1 · Audio or video alone",
     "For each prerecorded audio-only or video-only item embedded in or linked from the PDF, "
     "verify "
     "a transcript or equivalent alternative is available. Record each item and where its "
     "alternative is, or that the document has none.",
     false},
    {"WCAG-1.2.2", perception, "1.2.2 · Recorded captions",
     "For prerecorded video with sound embedded in or linked from the PDF, verify synchronized "
     "captions are available. Record each media item and its captions, or that the document has "
     "none.",
     false},
    {"WCAG-1.2.3", perception, "1.2.3 · Recorded visual information",
     "For prerecorded video in the PDF, verify an audio description or a full text alternative "
     "conveys the visual information. Record each media item and the alternative checked.",
     false},
    {"WCAG-1.2.4", perception, "1.2.4 · Live media captions",
     "If the PDF presents live audio as synchronized media, verify captions are provided. Most PDF "
     "files have no live media; record that when it applies.",
     false},
    {"WCAG-1.2.5", perception, "1.2.5 · Recorded audio description",
     "For prerecorded video in the PDF, verify audio description of important visual information. "
     "Record each media item and its description, or that the document has none.",
     false},
    {"WCAG-1.3.1", perception, "1.3.1 · Programmatic relationships",
     "Verify headings, lists, tables, figures, notes and form labels are tagged with the roles and "
     "relationships they show visually. Record the tags inspected and any structure conveyed only "
     "by appearance.",
     false},
    {"WCAG-1.3.2", perception, "1.3.2 · Logical content sequence",
     "Read all tags in order across columns and page boundaries. Verify captions, sidebars, "
     "footnotes, table cells and form controls occur in a meaningful sequence.",
     false},
    {"WCAG-1.3.3", perception, "1.3.3 · Instructions without visual dependence",
     "Check that instructions do not rely only on shape, size, visual location, orientation or "
     "sound, such as “the box on the right”. Record each instruction that needs rewording.",
     false},
    {"WCAG-1.3.4", perception, "1.3.4 · Orientation flexibility",
     "Verify pages can be read in portrait and landscape in supported readers unless one "
     "orientation is essential. Record rotated or locked pages and the reason.",
     false},
    {"WCAG-1.3.5", perception, "1.3.5 · Personal-data field purpose",
     "For applicable fields about a person, assess whether input purposes can be programmatically "
     "identified. Record PDF reader limitations explicitly.",
     false},
    {"WCAG-1.4.1", perception, "1.4.1 · Meaning beyond color",
     "Check that color is never the only way to convey information, such as required fields, chart "
     "series, links or status. Record each place color carries meaning and the other cue beside "
     "it.",
     false},
    {"WCAG-1.4.2", perception, "1.4.2 · Automatic audio control",
     "If audio starts automatically for more than three seconds, verify a pause/stop or "
     "independent volume control.",
     false},
    {"WCAG-1.4.3", perception, "1.4.3 · Readable text contrast",
     "Measure text/background pairs: at least 4.5:1, or 3:1 for qualifying large text. Record "
     "colors, size and exceptions.",
     false},
    {"WCAG-1.4.4", perception, "1.4.4 · Readable at increased size",
     "Test 200% text enlargement in supported readers without losing content or functionality.",
     false},
    {"WCAG-1.4.5", perception, "1.4.5 · Real text where possible",
     "Replace images of text in the source when possible. Record essential or customizable "
     "exceptions; OCR alone does not prove visual accessibility.",
     false},
    {"WCAG-1.4.10", perception, "1.4.10 · Reflow at narrow width",
     "Test reflow at an equivalent 320 CSS pixels wide / 400% zoom. Record essential "
     "two-dimensional content and reader behavior.",
     false},
    {"WCAG-1.4.11", perception, "1.4.11 · Control and graphic contrast",
     "Measure meaningful component boundaries, states and graphics against adjacent colors; "
     "normally at least 3:1.",
     false},
    {"WCAG-1.4.12", perception, "1.4.12 · Adjustable text spacing",
     "Assess supported spacing changes without clipping or overlap and record applicability and "
     "limitations for the non-web document.",
     false},
    {"WCAG-1.4.13", perception, "1.4.13 · Hover and focus content",
     "If links or form fields show tooltips or pop-up content on hover or focus, verify it can be "
     "dismissed, hovered and stays visible. Record reader behavior, or that the PDF has none.",
     false},
    {"WCAG-2.1.1", operation, "2.1.1 · Keyboard access",
     "Operate every link, form field, button and media control in the exported PDF with the "
     "keyboard alone. Record the reader used and anything that needs a pointer.",
     false},
    {"WCAG-2.1.2", operation, "2.1.2 · No keyboard traps",
     "Tab into and out of every form field, embedded object and media player. Record any place "
     "keyboard focus cannot leave.",
     false},
    {"WCAG-2.1.4", operation, "2.1.4 · Single-key shortcut control",
     "If document scripts define single-character key shortcuts, verify they can be turned off, "
     "remapped or act only on focus. Record that none exist when it applies.",
     false},
    {"WCAG-2.2.1", operation, "2.2.1 · Adjustable time limits",
     "Check for scripts, forms or submissions with time limits. Verify each limit can be turned "
     "off, adjusted or extended, or record that the document has none.",
     false},
    {"WCAG-2.2.2", operation, "2.2.2 · Control moving content",
     "Check for moving, blinking, scrolling or automatically updating content such as animations "
     "or media. Verify it can be paused, stopped or hidden, or record that there is none.",
     false},
    {"WCAG-2.3.1", operation, "2.3.1 · Safe flashing",
     "Check embedded media and animations for content that flashes more than three times in any "
     "one second. Record the media checked, or that the document has none.",
     false},
    {"WCAG-2.4.1", navigation, "2.4.1 · Skip repeated material",
     "Verify headings, bookmarks or a linked table of contents let readers bypass repeated "
     "blocks, especially in long documents. Record the mechanism tested in the reader.",
     false},
    {"WCAG-2.4.2", navigation, "2.4.2 · Descriptive document title",
     "Confirm the title describes purpose and the reader displays it instead of only the "
     "filename.",
     false},
    {"WCAG-2.4.3", navigation, "2.4.3 · Logical keyboard sequence",
     "Tab through links and forms in the exported PDF. The order must preserve meaning and "
     "operation.",
     false},
    {"WCAG-2.4.4", navigation, "2.4.4 · Understandable link purpose",
     "Read each link with its tagged context: its purpose must be clear from the link text or its "
     "sentence, list item or table cell. Record vague links such as “click here”.",
     false},
    {"WCAG-2.4.5", navigation, "2.4.5 · Ways to locate content",
     "Verify more than one way to find content, such as bookmarks, a linked table of contents, an "
     "index or search over selectable text. Record the ways available.",
     false},
    {"WCAG-2.4.6", navigation, "2.4.6 · Descriptive headings and names",
     "Check headings and form labels describe the topic or purpose of their content. Record "
     "headings or labels that are vague, duplicated or missing.",
     false},
    {"WCAG-2.4.7", navigation, "2.4.7 · Visible keyboard focus",
     "Tab through links and form fields in the intended reader and verify the focused item is "
     "visibly indicated. Record the reader and any item without visible focus.",
     false},
    {"WCAG-2.4.11", navigation, "2.4.11 · Focus remains visible",
     "Verify the focused link or field is not entirely hidden by other content such as notes, "
     "pop-ups or overlapping annotations. Record reader behavior.",
     false},
    {"WCAG-2.5.1", interaction, "2.5.1 · Simple pointer alternatives",
     "If any function needs a path-based or multipoint gesture, verify a single-pointer "
     "alternative. Record such functions, or that the PDF has none.",
     false},
    {"WCAG-2.5.2", interaction, "2.5.2 · Pointer cancellation",
     "For buttons and scripted actions, verify activation happens on release and can be aborted "
     "or undone. Record reader behavior for each scripted action.",
     false},
    {"WCAG-2.5.3", interaction, "2.5.3 · Visible and accessible names agree",
     "For every link, button and form field with a visible label, check that its accessible name "
     "contains the visible text. Record mismatches between tooltip, alternative text and label.",
     false},
    {"WCAG-2.5.4", interaction, "2.5.4 · Alternatives to motion input",
     "If the document responds to device motion, verify a conventional control exists and motion "
     "can be turned off. Most PDF files have none; record that when it applies.",
     false},
    {"WCAG-2.5.7", interaction, "2.5.7 · Alternatives to dragging",
     "If any function needs dragging, verify a single-pointer alternative without dragging. "
     "Record such functions, or that the PDF has none.",
     false},
    {"WCAG-2.5.8", interaction, "2.5.8 · Usable target dimensions",
     "Assess interactive targets against the 24 by 24 CSS pixel size/spacing criterion and its "
     "exceptions in the intended presentation.",
     false},
    {"WCAG-3.1.1", understanding, "3.1.1 · Main language",
     "Verify the declared document language matches its main content and screen-reader "
     "pronunciation.",
     false},
    {"WCAG-3.1.2", understanding, "3.1.2 · Language changes",
     "Verify passages in another language are tagged with their language so screen readers switch "
     "pronunciation. Record the passages checked and exceptions such as proper names.",
     false},
    {"WCAG-3.2.1", understanding, "3.2.1 · Predictable focus",
     "Verify that moving focus onto a form field or link does not submit a form, open a window or "
     "move focus unexpectedly. Record the fields and scripts tested.",
     false},
    {"WCAG-3.2.2", understanding, "3.2.2 · Predictable field changes",
     "Verify that changing a form field's value causes no unexpected submission or navigation "
     "without prior warning. Record the fields tested.",
     false},
    {"WCAG-3.2.3", understanding, "3.2.3 · Consistent navigation",
     "Verify repeated navigation such as headers, footers and tables of contents keeps the same "
     "relative order across pages. Record any inconsistency.",
     false},
    {"WCAG-3.2.4", understanding, "3.2.4 · Consistent component names",
     "Verify components with the same function, such as repeated links or buttons, are named "
     "consistently throughout the document. Record any inconsistency.",
     false},
    {"WCAG-3.2.6", understanding, "3.2.6 · Consistent help placement",
     "If help or contact details repeat across pages, verify they keep the same relative order. "
     "Record where help appears, or that the document offers none.",
     false},
    {"WCAG-3.3.1", forms, "3.3.1 · Identifiable input errors",
     "For form fields with validation, verify each error is identified and described in text, "
     "not only by color or sound. Record the fields and reader messages tested.",
     false},
    {"WCAG-3.3.2", forms, "3.3.2 · Visible instructions and labels",
     "Verify every form field has a visible label or instructions, including required fields and "
     "expected formats. Record fields labelled only by a tooltip.",
     false},
    {"WCAG-3.3.3", forms, "3.3.3 · Useful correction guidance",
     "When a form detects an input error, verify it suggests a correction where possible without "
     "compromising security. Record the messages tested.",
     false},
    {"WCAG-3.3.4", forms, "3.3.4 · Prevent consequential mistakes",
     "If the form submits legal, financial or data-changing information, verify submissions can "
     "be reversed, checked or confirmed. Record the submission behavior.",
     false},
    {"WCAG-3.3.7", forms, "3.3.7 · Avoid repeated entry",
     "In multi-step forms, verify information already entered is filled in or selectable rather "
     "than asked for again. Record repeated fields and their exceptions.",
     false},
    {"WCAG-3.3.8", forms, "3.3.8 · Accessible authentication",
     "If the document asks for a password or other sign-in, verify no cognitive function test is "
     "required without an alternative. Record the method, or that the PDF has none.",
     false},
    {"WCAG-4.1.2", compatibility, "4.1.2 · Exposed control semantics",
     "Inspect accessible names, roles, states and values for every control with assistive "
     "technology, including radio groups and checkboxes.",
     false},
    {"WCAG-4.1.3", compatibility, "4.1.3 · Announced status updates",
     "If scripts show status messages such as calculated totals or validation results, verify "
     "assistive technology announces them without moving focus. Record reader behavior.",
     false},

    // Checks specific to tagged PDF.
    {"PDF-CONTENT", pdfIntegrity, "Full content coverage",
     "Compare every original page to this exact output. Check all text, images, annotations, "
     "numbers and symbols. Record page ranges and any omissions; visible content must not "
     "disappear or become an artifact to silence a validator.",
     true},
    {"PDF-ARTIFACTS", pdfIntegrity, "Content and decoration classification",
     "Verify all meaningful content belongs to the structure and only decorative or repetitive "
     "content is marked as artifact. Inspect header/footer treatment on every page.",
     true},
    {"PDF-TABLES", pdfIntegrity, "Complete table associations",
     "Check each data cell against every applicable header, including spanning/multiple headers "
     "and tables across pages. Simple Scope attributes cannot express every table.",
     false},
    {"PDF-TEXT", pdfIntegrity, "Accurate text and Unicode",
     "Compare copy/paste and spoken text with visible glyphs, OCR, formulas and scripts. Verify "
     "ligatures, symbols and numbers; check replacement text does not hide meaningful child "
     "content.",
     true},
    {"PDF-STRUCTURE", pdfIntegrity, "Complete semantic structure",
     "Inspect role mappings, lists, notes/references, formulas, annotations and nested structure. "
     "Verify tag/content associations, hierarchy and reading order throughout the document.",
     true},
    {"PDF-NAVIGATION", pdfIntegrity, "Page labels and bookmarks",
     "Check page labels match printed labels and navigational bookmarks identify useful "
     "destinations and hierarchy, especially in long documents.",
     false},
    {"PDF-SECURITY", pdfIntegrity, "Access permissions and media",
     "Confirm permissions allow assistive access, embedded files have appropriate alternatives, "
     "and actions/media do not obstruct reading or keyboard use. Check distribution requirements "
     "separately.",
     true},

    // Reader tests.
    {"AT-PRIMARY", readerTesting, "Primary reader and screen reader",
     "Test the exported PDF in the intended PDF reader and screen reader. Record OS, "
     "reader/version, assistive technology/version, pages and tasks tested, and results. Machine "
     "validation is insufficient.",
     true},
    {"AT-SECONDARY", readerTesting, "Independent reader and low-vision checks",
     "Test a second supported reader/assistive-technology combination plus keyboard, zoom and "
     "reflow. Record versions, settings, page coverage and defects. Explain audience and platform "
     "scope.",
     true},
}};

// Compares the whole id exactly, including prefix and case: "WCAG-1.4.3" finds its entry, while
// "1.4.3" and "wcag-1.4.3" give null. A bare criterion number, as a `VPATRow` holds it, needs the
// prefix put in front before it can be looked up here. The result points into the table, so it
// stays valid for the life of the program and must not be deleted. Callers have to test for null
// before using it.
const ReviewCriterion* find(std::string_view id) {
    // Scans from the start because the table is not in text order: "WCAG-1.4.10" stands after
    // "WCAG-1.4.5" but sorts before it, so a binary search could miss entries. With 64 entries the
    // scan is short. Comparing whole strings also keeps "WCAG-1.4.1" from matching "WCAG-1.4.10".
    const auto found = std::find_if(criteria.begin(), criteria.end(),
                                    [id](const ReviewCriterion& c) { return c.id == id; });
    // The end iterator refers to no entry and must not be dereferenced, so it is turned into null
    // first. Otherwise `&*` makes a plain pointer of the iterator, whose type depends on the
    // standard library.
    return found == criteria.end() ? nullptr : &*found;
}

} // namespace pelorin::ReviewCatalog

// The advisory sheet's model over a document model with doubles: the section chosen, the status
// line, the set-aside summary and "Show them again", the hand-offs, and each section's items.

#include "Pelorin/model/advisories/AdvisorySheetModel.h"
#include "core/checks/Advisories.h"
#include "core/checks/HiddenText.h"
#include "core/checks/PlainLanguage.h"
#include "core/guidance/FixTool.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// Every text of the blocks, rows and controls, in order.
std::vector<std::string> textsOf(const std::vector<AdvisoryBlock>& blocks) {
    // Texts are found at three depths: as a block, as a part of a row, and among a row's controls.
    // Buttons, fields and toggles add nothing, so a whole-list comparison in a test covers wording
    // and order but not the controls that can be pressed.
    std::vector<std::string> texts;
    const auto control = [&](const AdvisoryControl& each) {
        if (const auto* text = std::get_if<AdvisoryText>(&each))
            texts.push_back(text->text);
    };
    for (const AdvisoryBlock& block : blocks) {
        if (const auto* text = std::get_if<AdvisoryText>(&block))
            texts.push_back(text->text);
        if (const auto* row = std::get_if<AdvisoryRow>(&block)) {
            for (const auto& part : row->parts) {
                // A part that is not text is taken to be a group of controls. std::get throws for
                // anything else, so a new kind of part needs its own branch here.
                if (const auto* text = std::get_if<AdvisoryText>(&part))
                    texts.push_back(text->text);
                else
                    for (const AdvisoryControl& each : std::get<AdvisoryControls>(part))
                        control(each);
            }
        }
    }
    return texts;
}

// Every button with `label`, in order.
std::vector<AdvisoryButton> buttonsOf(const std::vector<AdvisoryBlock>& blocks,
                                      const std::string& label) {
    std::vector<AdvisoryButton> found;
    // Buttons are copied with their callbacks, so a test can press one after the blocks it came
    // from, often a temporary, are gone.
    const auto take = [&](const AdvisoryButton& button) {
        if (button.label == label)
            found.push_back(button);
    };
    for (const AdvisoryBlock& block : blocks) {
        if (const auto* button = std::get_if<AdvisoryButton>(&block))
            take(*button);
        if (const auto* row = std::get_if<AdvisoryRow>(&block))
            for (const auto& part : row->parts)
                if (const auto* controls = std::get_if<AdvisoryControls>(&part))
                    for (const AdvisoryControl& each : *controls)
                        if (const auto* button = std::get_if<AdvisoryButton>(&each))
                            take(*button);
    }
    return found;
}

// Only row blocks are returned. An empty result says that no item is listed, though the section
// may still show notes, a toggle or buttons of its own.
std::vector<AdvisoryRow> rowsOf(const std::vector<AdvisoryBlock>& blocks) {
    std::vector<AdvisoryRow> rows;
    for (const AdvisoryBlock& block : blocks)
        if (const auto* row = std::get_if<AdvisoryRow>(&block))
            rows.push_back(*row);
    return rows;
}

// Compares whole texts, so a sentence that is only part of a longer text is not found.
bool contains(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

// Runs the sheet's model over the fixture's document model. Tests publish a report by hand instead
// of running a scan, read a section as blocks, press the buttons found there and then check the
// document model, which is where the effects land.
class AdvisorySheet : public ModelFixture {
protected:
    // Counts the closing calls of every sheet made by sheet(), so it adds up over a test and is
    // not reset between presses.
    int dismissed = 0;

    void SetUp() override {
        // A small tagged document: paragraph "2" on page 1 and heading "3" on page 2 under one
        // root. Tests rely on these ids, on the paragraph being the second node, and on there
        // being exactly one heading.
        PDFNode root = node("1", "Document");
        root.children = {"2", "3"};
        PDFNode paragraph = node("2", "P", "1");
        paragraph.page = 1;
        PDFNode heading = node("3", "H1", "1");
        heading.page = 2;
        // With both a text and a page, this heading counts as one that can be proposed as a
        // bookmark.
        heading.actualText = "Results";
        openStored(currentProject({root, paragraph, heading}));
    }
    // An untagged document whose one text content item reads "Secret note": only there can a
    // hidden line be marked as an artifact.
    void openUntagged() {
        // No nodes are passed, which is what leaves the document untagged. Opening it replaces the
        // project from SetUp, so a test that needs a report publishes it afterwards.
        LocalProject project = currentProject();
        PDFInspection inspection = *project.inspection;
        PDFContentItem item;
        item.id = "c1";
        item.kind = "text";
        item.text = "Secret note";
        item.page = 1;
        inspection.content = std::vector<PDFContentItem>{item};
        project.inspection = inspection;
        openStored(project);
    }

    std::unique_ptr<AdvisorySheetModel> sheet() {
        // Each call makes a separate sheet over the same document model, so two sheets share the
        // project and the report but not the chosen check.
        return std::make_unique<AdvisorySheetModel>(model, [this] { ++dismissed; });
    }
    // Publishes a report of the open inspection, as a finished run does.
    void publish(const std::function<void(AdvisoryReport&)>& fill) {
        // Needs an open project. The report carries that project's hash, because a report of
        // another inspection is not used, and it starts with empty facts so that fill can write
        // through report.facts without creating them.
        AdvisoryReport report(model.project()->inspection->sha256, AdvisoryFacts{});
        fill(report);
        model.setAdvisoryReport(report);
    }
    // Switches the sheet to the check and returns its blocks as they are now. They are a snapshot:
    // after a press or a new report, call it again to see the change.
    std::vector<AdvisoryBlock> shown(AdvisorySheetModel& advisories, std::string_view check) {
        advisories.setCheck(std::string(check));
        return advisories.section();
    }
};

TEST_F(AdvisorySheet, OpensOnTheChosenCheckAndResetsTheWishToBookmarks) {
    model.open(FixTool::advisories(std::string(Advisories::hidden)));
    EXPECT_TRUE(model.showAdvisories());
    // Making the sheet consumes the wish. The first sheet takes the hidden text check and puts the
    // default back, so the second one, made just below, opens on bookmarks.
    auto advisories = sheet();
    EXPECT_EQ(advisories->check(), "advisory-hidden");
    EXPECT_EQ(model.advisoryCheck, "advisory-bookmarks");
    EXPECT_EQ(sheet()->check(), "advisory-bookmarks");
}

TEST_F(AdvisorySheet, TheStatusLineReadsTheShownFindingAndAnUnknownCheckShowsPlainLanguage) {
    // With no report yet, the links finding is unavailable and its detail is the run's status,
    // which gives the two sentences expected below.
    model.setAdvisoryStatus("Running on this computer.");
    auto advisories = sheet();
    advisories->setCheck("advisory-links");
    EXPECT_EQ(advisories->statusLine(), "Not available. Running on this computer.");
    publish([](AdvisoryReport& report) { report.links.push_back({"l", 1, "here", "", {}}); });
    model.setAdvisoryStatus(std::nullopt);
    // Only the first 12 characters are compared, the count with its full stop and space. The
    // explanation that follows is left open.
    EXPECT_EQ(advisories->statusLine()->substr(0, 12), "1 to check. ");

    // No finding has this id, so there is no status line, yet the section falls back to plain
    // language and shows its setting.
    advisories->setCheck("advisory-elsewhere");
    EXPECT_EQ(advisories->statusLine(), std::nullopt);
    EXPECT_TRUE(contains(textsOf(advisories->section()), std::string(PlainLanguage::settingCopy)));
}

TEST_F(AdvisorySheet, SetAsideItemsAreSummedUpAndShownAgainWithoutAnEdit) {
    auto advisories = sheet();
    EXPECT_EQ(advisories->setAsideSummary(), std::nullopt);
    // One key gives "1 item left as it is", while three give "3 items left as they are", so the
    // noun, the verb and the pronoun all change with the count.
    model.setAdvisoryAside("advisory-links|1|a");
    EXPECT_EQ(advisories->setAsideSummary(),
              "1 item left as it is. Leaving an item records no review result.");
    model.setAdvisoryAside("advisory-links|1|b");
    model.setAdvisoryAside("advisory-links|1|c");
    EXPECT_EQ(advisories->setAsideSummary(),
              "3 items left as they are. Leaving an item records no review result.");

    // Both values are taken after the items were set aside, so the comparison covers only the step
    // that shows them again.
    const std::uint64_t revision = model.project()->revision;
    const std::size_t undo = model.project()->undo.size();
    // Fills the cache first. Without this call the later check that the cache is empty could pass
    // even if nothing had cleared it.
    model.advisoryFindings();
    advisories->showThemAgain();
    // Showing everything again removes the list altogether; an empty list would not equal nullopt.
    EXPECT_EQ(model.project()->setAsideAdvisories, std::nullopt);
    EXPECT_EQ(model.project()->revision, revision);
    EXPECT_EQ(model.project()->undo.size(), undo);
    EXPECT_FALSE(model.advisoryCache);
    EXPECT_EQ(advisories->setAsideSummary(), std::nullopt);
}

TEST_F(AdvisorySheet, LeaveAsIsKeysCollapseWhiteSpaceAndKeepAColourPhrasesContext) {
    publish([](AdvisoryReport& report) {
        report.links.push_back({"l1", 1, "click here", "", {}});
        // The same phrase stands on two pages in two sentences. Its text alone could not tell the
        // entries apart, so page and context are part of the key.
        report.facts->colorPhrases = {{2, "in red", "Items in red are late."},
                                      {3, "in red", "Rows in red are new."}};
    });
    auto advisories = sheet();
    buttonsOf(shown(*advisories, Advisories::links), "Leave as is").at(0).press();
    buttonsOf(shown(*advisories, Advisories::color), "Leave as is").at(0).press();
    // The link was left first but its key is listed second: the expected list is in alphabetical
    // order, not in the order of the presses.
    EXPECT_EQ(model.project()->setAsideAdvisories,
              (std::vector<std::string>{"advisory-color|2|in red Items in red are late.",
                                        "advisory-links|1|click here"}));
    EXPECT_TRUE(rowsOf(shown(*advisories, Advisories::links)).empty());
    const auto phrases = rowsOf(shown(*advisories, Advisories::color));
    ASSERT_EQ(phrases.size(), 1u);
    // Only the page 2 phrase was left as it is, so the one on page 3 is still listed.
    EXPECT_EQ(phrases[0].page, 3);
}

TEST_F(AdvisorySheet, EveryHandOffStoresItsFieldsNamesItsToolAndCloses) {
    publish([](AdvisoryReport& report) {
        report.links.push_back({"link-7", 1, "here", "", {}});
        report.language.documentMismatch = "Most of this document reads as French.";
        // This passage has no element, so its row offers the Structure workspace. The mismatch
        // above supplies the other language button, which is why one report serves both language
        // cases.
        report.language.passages.push_back({1, std::nullopt, "Bonjour tout le monde", "fr", 0.95});
        report.hiddenLines.push_back({"1:0", 1, "Secret note"});
    });
    // The button that records a review decision is offered only for validated work, so the project
    // is validated before the cases run.
    LocalProject validated = *model.project();
    validate(validated);
    model.update(validated);
    auto advisories = sheet();
    struct Case {
        std::string_view check;
        std::string label;
        FixTool tool;
    };
    const Case cases[] = {
        {Advisories::bookmarks, "Review proposed bookmarks…",
         FixTool::of(FixTool::Kind::navigation)},
        {Advisories::links, "Describe this link…", FixTool::tools("Links")},
        {Advisories::color, "Record your decision in Accessibility review…",
         FixTool::of(FixTool::Kind::review)},
        {Advisories::language, "Check the document language…",
         FixTool::of(FixTool::Kind::inspector)},
        {Advisories::language, "Open Structure workspace…", FixTool::of(FixTool::Kind::structure)},
        {Advisories::hidden, "Mark as artifact in Structure workspace…",
         FixTool::of(FixTool::Kind::structure)},
    };
    int closes = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        // Marking an artifact needs an untagged document, so this case swaps the project and
        // publishes again. It stands last because the cases before it depend on the report
        // published at the start.
        if (each.check == Advisories::hidden) {
            openUntagged();
            publish([](AdvisoryReport& report) {
                report.hiddenLines.push_back({"1:0", 1, "Secret note"});
            });
        }
        // Cleared for each case, so that a tool stored by the case before cannot satisfy the
        // check.
        model.afterAdvisories.reset();
        const auto buttons = buttonsOf(shown(*advisories, each.check), each.label);
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_TRUE(buttons[0].enabled);
        buttons[0].press();
        EXPECT_EQ(model.afterAdvisories, each.tool);
        // dismissed keeps growing over the loop, so the expected value grows with it: 1 after the
        // first case and 6 after the last.
        EXPECT_EQ(dismissed, ++closes);
    }
    // These three fields were set by the bookmarks, links and hidden text cases. Each case must
    // leave the others' fields alone for the values to be there at the end.
    EXPECT_TRUE(model.proposeBookmarks);
    EXPECT_EQ(model.toolsLink, "link-7");
    EXPECT_EQ(model.pendingArtifact, "c1");
}

TEST_F(AdvisorySheet, ShowPageTurnsTheCanvasToTheOriginalsPageAndOpensNothingElse) {
    publish([](AdvisoryReport& report) { report.links.push_back({"l", 3, "here", "", {}}); });
    // The candidate view and a selected node are set first, so that the press has something to
    // undo.
    model.setShowCandidate(true);
    model.setSelectedNode("2");
    auto advisories = sheet();
    buttonsOf(shown(*advisories, Advisories::links), "Show page").at(0).press();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(model.showCandidate());
    EXPECT_EQ(model.selectedNode(), std::nullopt);
    EXPECT_EQ(model.selectedPage(), 3);
    // The sheet closes as it does for a hand-off, but no tool is left to open after it.
    EXPECT_EQ(model.afterAdvisories, std::nullopt);
}

TEST_F(AdvisorySheet, ButtonsThatEditAreClosedWhileEditingIsButShowPageIsNot) {
    publish([](AdvisoryReport& report) { report.links.push_back({"l", 3, "here", "", {}}); });
    // Turning agent control on closes editing. The blocks are read afterwards, because a button's
    // enabled state is fixed when the section is built.
    model.setAgentControlEnabled(true);
    auto advisories = sheet();
    const auto links = shown(*advisories, Advisories::links);
    // The buttons are still listed, only disabled; at(0) would throw if they were missing.
    EXPECT_FALSE(buttonsOf(links, "Describe this link…").at(0).enabled);
    EXPECT_FALSE(buttonsOf(links, "Leave as is").at(0).enabled);
    EXPECT_TRUE(buttonsOf(links, "Show page").at(0).enabled);
    EXPECT_FALSE(buttonsOf(shown(*advisories, Advisories::bookmarks), "Review proposed bookmarks…")
                     .at(0)
                     .enabled);
}

TEST_F(AdvisorySheet, BookmarkSummaryKeepsItsPluralAndNeedsAHeading) {
    auto advisories = sheet();
    auto bookmarks = shown(*advisories, Advisories::bookmarks);
    EXPECT_EQ(textsOf(bookmarks).at(0),
              "1 heading can be proposed. 0 already have a bookmark. 0 have no text or page.");
    EXPECT_TRUE(buttonsOf(bookmarks, "Review proposed bookmarks…").at(0).enabled);

    // A document without nodes has no heading. The sheet made earlier follows the newly opened
    // project, its count takes the plural at 0, and the button stays but is disabled.
    LocalProject plain = currentProject();
    openStored(plain);
    bookmarks = shown(*advisories, Advisories::bookmarks);
    EXPECT_EQ(textsOf(bookmarks).at(0),
              "0 headings can be proposed. 0 already have a bookmark. 0 have no text or page.");
    EXPECT_FALSE(buttonsOf(bookmarks, "Review proposed bookmarks…").at(0).enabled);
}

TEST_F(AdvisorySheet, LinksShowTheirReasonAndLeaveOnceTheDraftDescribesThem) {
    publish([](AdvisoryReport& report) {
        // The first link has an empty context and the second has one, so the expected texts are
        // two for the first and three for the second.
        report.links = {{"l1", 1, "https://example.org/a", "", VagueLink::Reason::rawURL},
                        {"l2", 2, "more", "Read more about fees.", VagueLink::Reason::vague}};
    });
    auto advisories = sheet();
    const auto texts = textsOf(shown(*advisories, Advisories::links));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "\"https://example.org/a\"", "A web address read aloud", "\"more\"",
                         "Does not say where it goes", "In context: Read more about fees."}));
    // Describing l2 in the draft removes its row although the published report still lists both
    // links. The section compares the report with the current edits each time it is built, so no
    // new scan is needed.
    LocalProject described = *model.project();
    described.edits.links.push_back({"l2", "Fees for members"});
    model.update(described);
    const auto rows = rowsOf(shown(*advisories, Advisories::links));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, "l1");
}

TEST_F(AdvisorySheet, ColourLinesAreWordedByKindAndReviewNeedsEvidence) {
    publish([](AdvisoryReport& report) {
        // The second value picks the wording: "words" speaks of words within a line, and the empty
        // one of a whole line beside its neighbors. The last value is the context, which is shown
        // only where there is one.
        report.facts->colorLines = {{1, "words", "Due Monday", "#FF0000", "#000000", std::nullopt},
                                    {2, "", "Overdue", "red", "black", "Invoices"}};
    });
    auto advisories = sheet();
    auto colour = shown(*advisories, Advisories::color);
    const auto texts = textsOf(colour);
    EXPECT_TRUE(contains(texts, "These words differ from the rest of their line only by color "
                                "(#FF0000 beside #000000)."));
    EXPECT_TRUE(contains(texts, "This line differs from its neighbors only by color (red beside "
                                "black)."));
    EXPECT_TRUE(contains(texts, "In context: Invoices"));
    // The project is not validated here, so this sentence takes the place of the review button.
    EXPECT_TRUE(contains(texts, "Validate first to record a decision in Accessibility review."));
    EXPECT_TRUE(buttonsOf(colour, "Record your decision in Accessibility review…").empty());

    // Without a report, too.
    model.setAdvisoryReport(std::nullopt);
    // The advice to validate does not depend on a report and is then the section's only text.
    EXPECT_EQ(
        textsOf(shown(*advisories, Advisories::color)),
        (std::vector<std::string>{"Validate first to record a decision in Accessibility review."}));
}

TEST(AdvisoryLanguageName, ReadsTheEnglishNameAndRoundsTheConfidence) {
    const std::string tail =
        " from the on-device recognizer. It can be wrong, especially with names and technical "
        "terms.";
    // The confidence is shown as a whole percentage, rounded to the nearest: 0.876 gives 88, and
    // 0.905, which is 90.5, goes up to 91. A code without an English name is shown as it stands.
    EXPECT_EQ(AdvisorySheetModel::recognizedText("fr", 0.876), "Possibly French, 88%" + tail);
    EXPECT_EQ(AdvisorySheetModel::recognizedText("de", 0.905), "Possibly German, 91%" + tail);
    EXPECT_EQ(AdvisorySheetModel::recognizedText("qqx", 1.0), "Possibly qqx, 100%" + tail);
}

TEST_F(AdvisorySheet, SetElementLanguageShowsTheRefusalUntilASuccessClearsIt) {
    publish([](AdvisoryReport& report) {
        report.language.passages.push_back({1, "2", "Bonjour tout le monde ici", "fr", 0.93});
    });
    auto advisories = sheet();
    auto language = shown(*advisories, Advisories::language);
    EXPECT_TRUE(buttonsOf(language, "Check the document language…").empty());
    auto rows = rowsOf(language);
    ASSERT_EQ(rows.size(), 1u);
    // The third part of a passage's row holds its controls, with the language field first. The
    // references point into rows, which must stay alive while they are used.
    const auto& controls = std::get<AdvisoryControls>(rows[0].parts.at(2));
    const auto& field = std::get<AdvisoryField>(controls.at(0));
    EXPECT_EQ(field.text, "fr");

    // The underscore makes this code invalid. The press is refused with a message and the passage
    // stays listed, so the entry can be corrected.
    field.edit("fr_CA");
    buttonsOf(language, "Set element language").at(0).press();
    EXPECT_EQ(advisories->message(), "Use a language code such as fr or en-GB.");
    EXPECT_EQ(rowsOf(shown(*advisories, Advisories::language)).size(), 1u);

    // The field comes from the first reading of the section and the button from a new one. The
    // press still sees this text, so the typed value lives in the sheet's model and not in the
    // blocks.
    field.edit("fr");
    buttonsOf(shown(*advisories, Advisories::language), "Set element language").at(0).press();
    EXPECT_EQ(advisories->message(), std::nullopt);
    EXPECT_TRUE(rowsOf(shown(*advisories, Advisories::language)).empty());
}

TEST_F(AdvisorySheet, AnUntaggedPassageOffersStructureAndAMismatchShowsWithoutPassages) {
    publish([](AdvisoryReport& report) {
        // Without an element there is nothing to set a language on, so the controls are an
        // instruction and a button, and the loop below makes sure that no field is among them.
        report.language.passages.push_back({1, std::nullopt, "Hallo Welt und so", "de", 0.9});
    });
    auto advisories = sheet();
    const auto rows = rowsOf(shown(*advisories, Advisories::language));
    ASSERT_EQ(rows.size(), 1u);
    const auto& controls = std::get<AdvisoryControls>(rows[0].parts.at(2));
    EXPECT_EQ(std::get<AdvisoryText>(controls.at(0)).text,
              "Tag this text first, then set its language.");
    EXPECT_EQ(std::get<AdvisoryButton>(controls.at(1)).label, "Open Structure workspace…");
    for (const AdvisoryControl& control : controls)
        EXPECT_FALSE(std::holds_alternative<AdvisoryField>(control));

    // Replaces the whole report, so the passage is gone and the mismatch button is the only block
    // left.
    publish([](AdvisoryReport& report) {
        report.language.documentMismatch = "Most of this document reads as German.";
    });
    const auto language = shown(*advisories, Advisories::language);
    EXPECT_EQ(language.size(), 1u);
    EXPECT_EQ(buttonsOf(language, "Check the document language…").size(), 1u);
}

TEST_F(AdvisorySheet, HiddenTextNotesCausesAndTheArtifactControl) {
    auto advisories = sheet();
    // No report has been published yet, and the section then has no blocks at all, not even a
    // note.
    EXPECT_TRUE(shown(*advisories, Advisories::hidden).empty());

    openUntagged();
    publish([](AdvisoryReport& report) {
        // A reason in the facts means that they could not be read in full. It brings a note for
        // the section and a caution on each line, hence the count of 2 for two lines.
        report.facts->reason = "The engine could not read page 2.";
        report.hiddenTruncated = true;
        // The document's one item reads "Secret note". The first line equals it and can be marked,
        // while "Secret" is only a part of it and is sent to the Structure workspace to choose by
        // hand.
        report.hiddenLines = {{"1:0", 1, "Secret note"}, {"1:1", 1, "Secret"}};
    });
    const auto hidden = shown(*advisories, Advisories::hidden);
    const auto texts = textsOf(hidden);
    // The note about the cut list comes before the one about render facts.
    EXPECT_EQ(texts.at(0), "Only the first lines are listed. There are more in this document.");
    EXPECT_EQ(texts.at(1), "Render facts are unavailable, so OCR layers could not be told apart "
                           "from other hidden text.");
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         "Render facts unavailable, so this could still be an OCR layer"),
              2);
    EXPECT_EQ(buttonsOf(hidden, "Mark as artifact in Structure workspace…").size(), 1u);
    EXPECT_TRUE(contains(texts, "This line does not match one content item exactly. Choose it "
                                "in Structure workspace."));
    EXPECT_EQ(buttonsOf(hidden, "Open Structure workspace…").size(), 1u);
}

// Each line keeps the content item it was found to hold while lines are left as they are and
// shown again, and a line whose text changed under the same id is looked up anew.
TEST_F(AdvisorySheet, EachHiddenLineMarksItsOwnItemAsLinesComeAndGo) {
    LocalProject project = currentProject();
    PDFInspection inspection = *project.inspection;
    // Two items on one page with different texts, so the id that a button stores shows which line
    // it was matched to.
    std::vector<PDFContentItem> items(2);
    items[0].id = "c1";
    items[0].text = "Secret note";
    items[1].id = "c2";
    items[1].text = "Other line";
    for (PDFContentItem& item : items) {
        item.kind = "text";
        item.page = 1;
    }
    inspection.content = items;
    project.inspection = inspection;
    openStored(project);
    // The lines are moved into the report, which works because publish calls its function once.
    const auto publishLines = [&](std::vector<HiddenLine> lines) {
        publish([&](AdvisoryReport& report) { report.hiddenLines = std::move(lines); });
    };
    // The third line matches no item, so it gets a row but no marking button: three rows, two
    // marks.
    publishLines({{"1:0", 1, "Secret note"}, {"1:1", 1, "Other line"}, {"1:2", 1, "Nowhere"}});
    auto advisories = sheet();
    // The item each "Mark as artifact" button marks, in the order the rows list them.
    const auto marked = [&] {
        std::vector<std::string> found;
        for (const AdvisoryButton& button : buttonsOf(shown(*advisories, Advisories::hidden),
                                                      "Mark as artifact in Structure workspace…")) {
            // Each press overwrites pendingArtifact, so its value is collected before the next
            // button is pressed.
            button.press();
            found.push_back(model.pendingArtifact.value_or(std::string()));
        }
        return found;
    };
    EXPECT_EQ(marked(), (std::vector<std::string>{"c1", "c2"}));

    // The first row is the line that matches c1. With it gone, c2 must still belong to the second
    // line; an item remembered by row position would now be the wrong one.
    buttonsOf(shown(*advisories, Advisories::hidden), "Leave as is").front().press();
    EXPECT_EQ(rowsOf(shown(*advisories, Advisories::hidden)).size(), 2u);
    EXPECT_EQ(marked(), (std::vector<std::string>{"c2"}));
    // The unmatched line is still there and keeps its own button.
    EXPECT_EQ(buttonsOf(shown(*advisories, Advisories::hidden), "Open Structure workspace…").size(),
              1u);

    advisories->showThemAgain();
    EXPECT_EQ(marked(), (std::vector<std::string>{"c1", "c2"}));

    // The ids are the same as before but the texts have changed places. An item remembered by id
    // alone would give c1, c2; the expected order is c2, c1.
    publishLines({{"1:0", 1, "Other line"}, {"1:1", 1, "Secret note"}});
    EXPECT_EQ(marked(), (std::vector<std::string>{"c2", "c1"}));
}

TEST_F(AdvisorySheet, AnArtifactBarrierIsShownOnceAndTakesEveryStructureButton) {
    // A tagged document marks artifacts in its tags, not from here.
    ASSERT_TRUE(HiddenText::artifactBarrier(*model.project()->inspection));
    publish([](AdvisoryReport& report) {
        report.hiddenLines = {{"1:0", 1, "Secret note"}, {"1:1", 1, "Other"}};
    });
    auto advisories = sheet();
    const auto hidden = shown(*advisories, Advisories::hidden);
    const auto texts = textsOf(hidden);
    // The barrier concerns the document and not a single line, so two hidden lines still show it
    // once.
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         *HiddenText::artifactBarrier(*model.project()->inspection)),
              1);
    EXPECT_TRUE(buttonsOf(hidden, "Mark as artifact in Structure workspace…").empty());
    EXPECT_TRUE(buttonsOf(hidden, "Open Structure workspace…").empty());
    // Looking at the page edits nothing, so both rows keep this button.
    EXPECT_EQ(buttonsOf(hidden, "Show page").size(), 2u);
}

TEST_F(AdvisorySheet, PlainLanguageHintsFollowTheToggleAndAHintWithoutAPageHasNoPageButton) {
    // Ninety words without a full stop count as one long sentence, enough for a single hint.
    std::string longText;
    for (int word = 0; word < 90; ++word)
        longText += "considerable ";
    LocalProject wordy = *model.project();
    PDFInspection inspection = *wordy.inspection;
    inspection.language = "en";
    // Index 1 is the paragraph from SetUp. It gets the long text and loses its page, so its hint
    // has no page to show.
    inspection.nodes[1].actualText = longText;
    inspection.nodes[1].page = std::nullopt;
    wordy.inspection = inspection;
    openStored(wordy);

    auto advisories = sheet();
    advisories->setCheck("advisory-plain");
    auto plain = advisories->section();
    ASSERT_TRUE(std::holds_alternative<AdvisoryToggle>(plain.at(0)));
    // The hints are off at first: the long sentence is already in the document, yet no row is
    // listed.
    EXPECT_FALSE(std::get<AdvisoryToggle>(plain.at(0)).on);
    EXPECT_TRUE(rowsOf(plain).empty());

    // Fills the cache, so that finding it empty after the toggle shows that the toggle cleared it.
    model.advisoryFindings();
    std::get<AdvisoryToggle>(plain.at(0)).set(true);
    EXPECT_FALSE(model.advisoryCache);
    // Read again, because the blocks held so far were built while the setting was off.
    plain = advisories->section();
    const auto rows = rowsOf(plain);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].page, std::nullopt);
    EXPECT_TRUE(buttonsOf(plain, "Show page").empty());
    const auto texts = textsOf(plain);
    // A count of one takes the singular.
    EXPECT_TRUE(contains(texts, "Advice only. 90 words in 1 sentence."))
        << ::testing::PrintToString(texts);
}

} // namespace
} // namespace pelorin::test

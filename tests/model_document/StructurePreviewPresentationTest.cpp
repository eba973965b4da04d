// The structure preview's summary line and the texts of its rows.

#include "Pelorin/model/panels/StructurePreviewPresentation.h"

#include "tests/model_document/ModelProjects.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

namespace Texts = StructurePreviewPresentation;

// Content, details and page are left unset, so this is also the barest row the tests use. The
// position is 3, yet no expected text contains it, which shows that the texts leave it out.
StructurePreviewRow row(std::vector<std::string> warnings = {}) {
    StructurePreviewRow made;
    made.id = "7";
    made.position = 3;
    made.role = "Paragraph";
    made.warnings = std::move(warnings);
    return made;
}

// The first two values go into the inspection, as the PDF's own, and the last two into the edits,
// as the draft. A draft of nullopt means that nothing was drafted, which is not the same as a
// drafted empty string.
LocalProject titled(std::string title, std::string language,
                    std::optional<std::string> draftTitle = std::nullopt,
                    std::optional<std::string> draftLanguage = std::nullopt) {
    LocalProject project = currentProject();
    // The inspection is copied out, changed and put back whole; currentProject must therefore
    // supply one, since it is dereferenced unchecked.
    PDFInspection inspection = *project.inspection;
    inspection.title = std::move(title);
    inspection.language = std::move(language);
    project.inspection = std::move(inspection);
    project.edits.title = std::move(draftTitle);
    project.edits.language = std::move(draftLanguage);
    return project;
}

TEST(StructurePreviewPresentation, SummaryPrefersTheDraftAndCountsRowsToCheck) {
    const std::vector<StructurePreviewRow> none;
    // Ten rows, three of them with warnings, one of those with two.
    std::vector<StructurePreviewRow> ten(7, row());
    ten.push_back(row({"No alternative text or ActualText"}));
    ten.push_back(row({"No form label", "Not inside a list tag"}));
    ten.push_back(row({"No link purpose found"}));
    struct Case {
        const char* name;
        std::optional<LocalProject> project;
        // Only a reference is kept, so the row lists must outlive the cases; both are locals
        // declared before them.
        const std::vector<StructurePreviewRow>& rows;
        std::string summary;
    };
    // The first case passes ten rows and still expects an empty line, so a missing project
    // outweighs the counts. In the last case the draft's empty title hides "Report": the choice
    // goes by whether a draft exists, not by whether it has text.
    const Case cases[] = {
        {"no project", std::nullopt, ten, ""},
        {"drafted values over the PDF's", titled("Untitled", "fr", "Annual report", "en-GB"), ten,
         "Title: Annual report \u00B7 Language: en-GB \u00B7 10 items \u00B7 3 to check"},
        {"the PDF's values without a draft", titled("Report", "de"), none,
         "Title: Report \u00B7 Language: de \u00B7 0 items \u00B7 0 to check"},
        {"empty PDF values", titled("", ""), none,
         "Title: none set \u00B7 Language: none set \u00B7 0 items \u00B7 0 to check"},
        {"drafted empty values do not fall back", titled("Report", "en", "", ""), none,
         "Title: none set \u00B7 Language: none set \u00B7 0 items \u00B7 0 to check"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts::summary(c.project, c.rows), c.summary) << c.name;
}

TEST(StructurePreviewPresentation, RowTextsLeaveOutWhatIsAbsent) {
    StructurePreviewRow full = row({"No alternative text or ActualText", "No associated header"});
    full.content = "Sales by quarter";
    full.details = {"Level 2", "Language en"};
    full.page = 4;
    // The same details are joined by a middle dot on screen and by commas in the spoken text
    // below.
    EXPECT_EQ(Texts::detailLine(full), "Level 2 \u00B7 Language en");
    EXPECT_EQ(Texts::warningLine(full.warnings[1]), "Check: No associated header");
    EXPECT_EQ(Texts::pageText(full), "Page 4");
    // One spoken item, without the position number.
    EXPECT_EQ(Texts::spoken(full),
              "Paragraph, Sales by quarter, Level 2, Language en, Check: No alternative text or "
              "ActualText, Check: No associated header, Page 4");

    // With nothing but a role, the spoken text must end without a stray comma, and a missing page
    // gives an empty text instead of a number.
    const StructurePreviewRow bare = row();
    EXPECT_EQ(Texts::detailLine(bare), "");
    EXPECT_EQ(Texts::pageText(bare), "");
    EXPECT_EQ(Texts::spoken(bare), "Paragraph");
    EXPECT_EQ(Texts::listName(128), "Structure preview, 128 items");
    // One item takes the singular.
    EXPECT_EQ(Texts::listName(1), "Structure preview, 1 item");
}

} // namespace
} // namespace pelorin::test

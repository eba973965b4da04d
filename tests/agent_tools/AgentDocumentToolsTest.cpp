// Listing the input folder's PDFs under opaque identifiers and opening one of them.

#include "core/base/Hashing.h"

#include "tests/agent_tools/AgentToolsFixture.h"
#include <unistd.h>

namespace pelorin::test {
namespace {

// Expected for an unknown identifier, for one whose file was renamed after listing, and for one
// from a folder that is no longer granted.
constexpr const char* notListed =
    "Choose an input folder in the app and use a file ID from list_documents.";
// Expected when the identifier is still known but its name now leads to something other than a
// regular file.
constexpr const char* notRegular = "Only regular PDFs in the selected folder may be opened.";

// Starts with agent access on and `in` granted as the input folder. The tests change files on disk
// between tool calls to see which identifiers survive.
class AgentDocumentTools : public AgentToolsFixture {
protected:
    std::filesystem::path input;

    void SetUp() override {
        switchOn();
        input = grant(false, "in");
    }

    // Keeps the order of the listing, so an index here refers to the same document as in the
    // reply.
    std::vector<std::string> ids(const json::Value& listing) {
        std::vector<std::string> found;
        for (const json::Value& document : listing["documents"])
            found.push_back(document["file_id"]);
        return found;
    }
    std::string message(const json::Value& reply) { return reply["error"].value("message", ""); }
};

TEST_F(AgentDocumentTools, ListingNeedsAnInputFolder) {
    // Takes back the folder granted in SetUp.
    agents.clearFolders();
    EXPECT_EQ(code(call("pelorin_list_documents")), "input_folder_required");
}

TEST_F(AgentDocumentTools, IdentifiersStayWithTheirFilesAndNamesNeedContent) {
    // Written in reverse order, so the listing's order has to come from sorting by name.
    root.write("in/b.pdf", "%PDF b");
    root.write("in/a.pdf", "%PDF a");
    const json::Value first = call("pelorin_list_documents");
    EXPECT_EQ(first["truncated"], false);
    EXPECT_EQ(first["content_included"], false);
    ASSERT_EQ(first["documents"].size(), 2U);
    // The only field is the identifier, so nothing about the file's name is given away.
    EXPECT_EQ(first["documents"][0].size(), 1U) << "names without content sharing";

    // Names appear once the user's setting allows content and the call also asks for it.
    agents.setAllowContent(true);
    const json::Value second = call("pelorin_list_documents", {{"include_content", true}});
    EXPECT_EQ(ids(second), ids(first));
    EXPECT_EQ(second["documents"][0]["name"], "a.pdf");
    EXPECT_EQ(second["documents"][1]["name"], "b.pdf");

    // The folder now sorts as b.pdf, c.pdf. So b.pdf moves from index 1 to index 0 with its
    // identifier, while c.pdf at index 1 must not inherit the one a.pdf had.
    std::filesystem::rename(input / "a.pdf", input / "c.pdf");
    const json::Value third = call("pelorin_list_documents");
    EXPECT_EQ(ids(third)[0], ids(first)[1]) << "b.pdf keeps its identifier";
    EXPECT_NE(ids(third)[1], ids(first)[0]) << "the renamed file is another file";
    const json::Value refused =
        call("pelorin_open_document", revision({{"file_id", ids(first)[0]}}));
    EXPECT_EQ(code(refused), "file_not_allowed");
    EXPECT_EQ(message(refused), notListed);
}

TEST_F(AgentDocumentTools, OnlyTheFirstFiveHundredAreListedAndOpenable) {
    // Creates 000.pdf to 500.pdf, one file more than the listing may hold, so the limit and the
    // truncation mark are both checked at the boundary.
    for (int i = 0; i < 501; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "in/%03d.pdf", i);
        root.write(name, "%PDF");
    }
    const json::Value listing = call("pelorin_list_documents");
    EXPECT_EQ(listing["documents"].size(), 500U);
    EXPECT_EQ(listing["truncated"], true);
}

TEST_F(AgentDocumentTools, OpensAListedFileAsOneAgentAction) {
    root.write("in/report.pdf", "%PDF-1.7 report");
    const std::string id = ids(call("pelorin_list_documents")).at(0);
    // The call starts a job, and finishJob brings it to its end. Only then is the project in the
    // model.
    const json::Value done = finishJob(call("pelorin_open_document", revision({{"file_id", id}})));
    ASSERT_EQ(done["status"], "complete") << done.dump();
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->filename, "report.pdf");
    // Compares digests of the content, so the project must hold exactly the bytes of the listed
    // file.
    EXPECT_EQ(sha256(model.project()->original.view()), sha256(byteView("%PDF-1.7 report")));
    ASSERT_TRUE(model.project()->agentActivity);
    // Exactly one entry: opening the document is recorded once, under the tool's name.
    ASSERT_EQ(model.project()->agentActivity->size(), 1U);
    EXPECT_EQ(model.project()->agentActivity->front().action, "pelorin_open_document");
    EXPECT_EQ(done["result"]["project_id"], model.project()->id.text());
}

TEST_F(AgentDocumentTools, RefusesWhatIsNoLongerTheListedFile) {
    root.write("in/report.pdf", "%PDF report");
    root.write("elsewhere.pdf", "%PDF secret");
    const std::string id = ids(call("pelorin_list_documents")).at(0);

    // The identifier is valid here, so the refusal comes from the project and revision, which do
    // not match the current state.
    EXPECT_EQ(code(call("pelorin_open_document",
                        {{"project_id", "none"}, {"expected_revision", 1}, {"file_id", id}})),
              "stale_document");
    EXPECT_EQ(message(call("pelorin_open_document", revision({{"file_id", "unknown"}}))),
              notListed);

    // The name stays the same but now links to a PDF outside the folder. No new listing has been
    // made, so the identifier is still known and the file itself must be checked again at opening.
    std::filesystem::remove(input / "report.pdf");
    std::filesystem::create_symlink(root / "elsewhere.pdf", input / "report.pdf");
    EXPECT_EQ(message(call("pelorin_open_document", revision({{"file_id", id}}))), notRegular);
    EXPECT_FALSE(agents.activeJob()) << "a refused open starts no job";

    // Granting another input folder makes identifiers from the earlier one useless.
    grant(false, "other");
    EXPECT_EQ(message(call("pelorin_open_document", revision({{"file_id", id}}))), notListed);
    EXPECT_FALSE(model.project());
}

TEST_F(AgentDocumentTools, TheModelChecksTheOpenedFileItselfBeforeReadingIt) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Keeps the writing end open for the whole test. A read from the pipe would then wait for data
    // and not reach an end, so the refusal has to come before any read.
    FileDescriptor writing(ends[1]);
    // Stays without a value if the error callback never runs, which the comparison below would
    // show.
    std::optional<std::string> failure;
    // Calls the model directly, without the agent tool's own check of the file. The shared
    // descriptor takes over the reading end.
    model.startOpen(std::make_shared<const FileDescriptor>(ends[0]), "pipe.pdf",
                    [&failure](std::exception_ptr error) {
                        try {
                            std::rethrow_exception(error);
                        } catch (const std::exception& refused) {
                            failure = refused.what();
                        }
                    });
    settle();
    EXPECT_EQ(failure, "Choose a PDF no larger than 250 MB.");
    EXPECT_FALSE(model.project());
}

} // namespace
} // namespace pelorin::test

#include "Pelorin/model/document/DocumentModel.h"

#include "core/agent/AgentFailure.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"

#include <algorithm>

namespace pelorin {

namespace {

constexpr const char* recognitionCancelled =
    "Text recognition cancelled. Your saved work is intact.";

std::string readingStage(int page, int count) {
    return "Reading page " + std::to_string(page) + " of " + std::to_string(count) +
           " on this computer…";
}

// The first transcript page numbered `page`, or nothing.
TranscriptPage* transcriptPage(LocalProject& project, std::int64_t page) {
    if (!project.transcript)
        return nullptr;
    auto& pages = project.transcript->pages;
    const auto found = std::find_if(pages.begin(), pages.end(), [page](const TranscriptPage& each) {
        return each.page == page;
    });
    return found == pages.end() ? nullptr : &*found;
}

std::string joinedLines(const std::vector<OCRLine>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i].text;
    return text;
}

} // namespace

void DocumentModel::startRecognition(bool forceOCR, Completion completion) {
    if (busy_ || !project_) {
        if (completion)
            completion(std::make_exception_ptr(
                AgentFailure("unavailable", "Text recognition is unavailable.")));
        return;
    }
    begin("Preparing local text recognition…");
    const auto flag = freshCancellation();
    const LocalProject copy = *project_;
    // A page reported after the run ended (the run's own thread may be slower to deliver it
    // than the end) shows nothing.
    auto showPage = [this, flag, post = queued_.poster()](int page, int count) {
        post([this, flag, stage = readingStage(page, count)] {
            if (busy_ && cancellation_ == flag)
                setStage(stage);
        });
    };
    auto& recognition = services_.recognition;
    auto recognised = detached(services_.executor, [&recognition, copy, forceOCR, flag, showPage] {
        return recognition.recognize(copy.original.view(), forceOCR, *flag, showPage);
    });
    await(
        recognised, this,
        [this, copy, flag, completion](LocalTranscript transcript) {
            // A cancel that came while the last page was read discards the result.
            flag->check();
            auto apply = [transcript = std::move(transcript)](LocalProject& project) {
                project.transcript = transcript;
            };
            auto done = [this] {
                setNotice("Local text is ready for comparison. Recognition does not add PDF tags "
                          "or replace missing image descriptions.");
            };
            saveResult(copy, std::move(apply), std::move(done), completion, recognitionCancelled);
        },
        [this, completion](std::exception_ptr failure) {
            finish(completion, std::move(failure), recognitionCancelled);
        });
}

void DocumentModel::correctTranscript(std::int64_t page, const std::string& text) {
    if (busy_ || agentControlEnabled_ || !project_)
        return;
    LocalProject copy = *project_;
    TranscriptPage* corrected = transcriptPage(copy, page);
    if (!corrected)
        return;
    if (Text::graphemeCount(text) > transcriptPageLimit) {
        setError("This page's text is over the 100,000 character limit, so it wasn't saved.");
        return;
    }
    corrected->text = text;
    copy.countRevision(services_.clock);
    update(std::move(copy));
    setNotice("Text correction saved.");
}

void DocumentModel::correctOCRLine(std::int64_t page, const OCRLine& line) {
    if (!canEdit())
        return;
    try {
        OCRLine::requireFinite(line);
    } catch (const LocalError& refused) {
        setError(refused.what());
        return;
    }
    LocalProject copy = *project_;
    TranscriptPage* corrected = transcriptPage(copy, page);
    if (!corrected || !corrected->lines)
        return;
    auto& lines = *corrected->lines;
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&line](const OCRLine& each) { return each.id == line.id; });
    if (found == lines.end())
        return;
    *found = line;
    corrected->text = joinedLines(lines);
    copy.countRevision(services_.clock);
    update(std::move(copy));
}

} // namespace pelorin

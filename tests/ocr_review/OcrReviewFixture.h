#pragma once

#include "Pelorin/model/drafting/OcrReviewModel.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

#include <memory>
#include <string>
#include <vector>

namespace pelorin::test {

inline OCRLine ocrLine(const std::string& text, float confidence = 0.9f) {
    return OCRLine::make(text, 0.1, 0.8, 0.5, 0.05, confidence);
}

inline TranscriptPage ocrPage(std::int64_t page, std::vector<OCRLine> lines) {
    std::string text;
    for (const OCRLine& each : lines)
        text += (text.empty() ? "" : "\n") + each.text;
    return TranscriptPage::make(page, std::move(text), TranscriptPage::recognisedMethod, 0.9f,
                                std::move(lines));
}

// An open project whose transcript has a page of PDF text and two recognised pages of three lines
// in all, and the review sheet's model over it.
class OcrReviewFixture : public ModelFixture {
protected:
    int dismissed = 0;
    std::unique_ptr<OcrReviewModel> review;

    void SetUp() override {
        openTranscript({TranscriptPage::make(1, "Annual report", TranscriptPage::extractedMethod,
                                             std::nullopt, std::nullopt),
                        ocrPage(2, {ocrLine("Scanned line one"), ocrLine("line two")}),
                        ocrPage(3, {ocrLine("Last page")})});
    }

    void openTranscript(std::vector<TranscriptPage> pages) {
        LocalProject project = currentProject();
        project.transcript = LocalTranscript::make("abc", std::move(pages));
        openStored(project);
        review = std::make_unique<OcrReviewModel>(model, [this] { ++dismissed; });
        review->start();
    }

    // The stored line `index` (0-based) of recognised page `page`.
    const OCRLine& stored(std::int64_t page, std::size_t index) const {
        for (const TranscriptPage& each : model.project()->transcript->pages) {
            if (each.page == page)
                return each.lines->at(index);
        }
        throw std::out_of_range("no such page");
    }
    std::uint64_t revision() const { return model.project()->revision; }
};

} // namespace pelorin::test

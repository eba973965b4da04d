/*
 * Measures the contrast of text lines page by page and sorts them into hidden lines, issues and
 * lines on complex backgrounds. A page's lines are stripped of those without visible text, the
 * page is rendered once, and the samples are taken in parallel. The results are then evaluated in
 * line order on the calling thread, so the report does not depend on thread timing. The line limit
 * holds across the whole document, and cancellation is asked for once per page.
 */
#include "core/checks/ContrastAudit.h"

#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/checks/ContrastRaster.h"
#include "core/checks/TextUnits.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace pelorin {

namespace {

// Runs work(i) for every i below count on the available cores; each call writes only its own
// result slot, so no lock is needed.
template <typename Work> void forEachInParallel(std::size_t count, Work work) {
    // One thread is planned per 16 items, rounded up and capped by the cores: 40 items want 3
    // threads, while 16 or fewer run on the caller. The core count may be reported as 0, hence the
    // minimum of 1.
    const std::size_t threads =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), (count + 15) / 16);
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            work(i);
        }
        return;
    }
    std::atomic<std::size_t> next{0};
    // Declared after the counter so that it is destroyed first: the threads are joined while the
    // counter they refer to still exists, and the work is complete when the function returns.
    std::vector<std::jthread> pool;
    for (std::size_t t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) {
                work(i);
            }
        });
    }
}

bool hasVisibleText(const std::string& text) {
    std::string kept;
    for (const char32_t c : Text::codePoints(text)) {
        // U+FFFC marks an embedded object, so a line holding nothing else has no text to measure.
        if (c != U'\uFFFC') {
            Text::appendUtf8(kept, c);
        }
    }
    return !Text::trim(kept).empty();
}

void measurePage(ContrastPages& pages, std::size_t index, ContrastReport& report) {
    const auto page = static_cast<std::int64_t>(index) + 1;
    auto lines = pages.lines(index);
    // Filtering comes before numbering, so the ids count the remaining lines from 0: "3:0" is the
    // first line with visible text on page 3.
    std::erase_if(lines, [](const ContrastLine& line) { return !hasVisibleText(line.text); });
    if (lines.empty()) {
        report.pagesWithoutText.push_back(page);
        return;
    }
    const auto bitmap = pages.render(index);
    if (!bitmap) {
        throw LocalError(std::string(ContrastAudit::unrenderableMessage));
    }
    const ContrastRaster raster(*bitmap);
    // The slots are created in advance, so the threads write to separate elements and the vector
    // never reallocates under them.
    std::vector<std::optional<ContrastSample>> samples(lines.size());
    forEachInParallel(lines.size(),
                      [&](std::size_t i) { samples[i] = raster.sample(lines[i].box); });

    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Hidden lines and lines without a sample do not use up the limit. The flag is set when
        // another line is waiting, not when the limit is just reached.
        if (report.measuredLines >= ContrastAudit::lineLimit) {
            report.truncated = true;
            return;
        }
        if (!samples[i]) {
            continue;
        }
        const auto& line = lines[i];
        const auto id =
            TextUnits::decimal(page) + ":" + TextUnits::decimal(static_cast<std::int64_t>(i));
        // A ratio this close to 1 means the text barely differs from its background, as white on
        // "#FEFEFE" does at about 1.01. Such a line is counted even when the list is full.
        if (samples[i]->ratio < 1.05) {
            ++report.hiddenLines;
            if (report.hiddenItems.size() < ContrastAudit::hiddenListLimit) {
                report.hiddenItems.push_back({id, page, Text::collapse(line.text)});
            }
            continue;
        }
        ++report.measuredLines;
        // Bold 14-point text needs 3.0 and passes at 3.5, while regular text of that size needs
        // 4.5 and becomes an issue.
        const bool large = line.fontSize >= 18 || (line.bold && line.fontSize >= 14);
        ContrastIssue issue{id,
                            page,
                            Text::graphemePrefix(Text::trim(line.text), 120),
                            samples[i]->foreground,
                            samples[i]->background,
                            samples[i]->ratio,
                            large ? 3.0 : 4.5,
                            large,
                            line.fills};
        // Lines on complex backgrounds are set apart whatever their ratio, even if it would pass.
        if (samples[i]->complex) {
            report.complexBackgrounds.push_back(std::move(issue));
        } else if (issue.ratio < issue.required) {
            report.issues.push_back(std::move(issue));
        }
    }
}

} // namespace

ContrastReport ContrastAudit::measure(ContrastPages& pages,
                                      const std::function<bool()>& isCancelled) {
    ContrastReport report;
    const std::size_t count = pages.pageCount();
    for (std::size_t index = 0; index < count; ++index) {
        if (isCancelled && isCancelled()) {
            throw CancellationError();
        }
        // Checking here as well avoids reading and rendering a page whose lines could no longer be
        // measured.
        if (report.measuredLines >= lineLimit) {
            report.truncated = true;
            break;
        }
        measurePage(pages, index, report);
    }
    return report;
}

} // namespace pelorin

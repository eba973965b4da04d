// The engine operations that read one PDF or make a new one from a project's original.

#include "core/base/Hashing.h"
#include "core/bridge/JobFiles.h"
#include "core/bridge/LocalEngine.h"
#include "core/bridge/ValidationRun.h"
#include "core/model/DocumentLimits.h"
#include "core/model/PDFInspection.h"
#include "core/model/PagePlan.h"
#include "core/project/LocalProject.h"

namespace pelorin {
namespace {

json::OrderedValue request(const char* operation) {
    return json::ObjectWriter().add("operation", std::string(operation)).take();
}

// The project must already have been inspected: its inspection is dereferenced without a test.
json::OrderedValue copyRequest(const char* operation, const LocalProject& project) {
    return json::ObjectWriter()
        .add("operation", std::string(operation))
        .add("source_sha256", project.inspection->sha256)
        .take();
}

} // namespace

// Writes the PDF into a new job folder, then sends a request that holds nothing but the operation
// name. The file has to be written first, because the time and memory limits are computed from its
// size on disk. The template is defined in this source file, so a caller in another one would not
// link without an explicit instantiation.
template <class Result>
Result LocalEngine::singleFile(const char* operation, ByteView pdf,
                               std::optional<std::int64_t> pages,
                               CancellationFlag& cancellation) const {
    return job(cancellation, [&](const std::filesystem::path& folder) {
        JobFiles::writeAtomically(folder / sourceName, pdf);
        return worker<Result>(request(operation), folder, pages, cancellation);
    });
}

// The page count is part of what an inspection returns, so none can be given and the limits assume
// the maximum.
PDFInspection LocalEngine::inspect(ByteView pdf, CancellationFlag& cancellation) const {
    return singleFile<PDFInspection>("inspect", pdf, std::nullopt, cancellation);
}

// `pages` shapes the time and memory limits only; it is not sent to the engine.
AdvisoryFacts LocalEngine::advisoryFacts(ByteView pdf, std::int64_t pages,
                                         CancellationFlag& cancellation) const {
    return singleFile<AdvisoryFacts>("advisory_facts", pdf, pages, cancellation);
}

TaggingProposal LocalEngine::proposeTags(ByteView pdf, CancellationFlag& cancellation) const {
    return singleFile<TaggingProposal>("propose_tags", pdf, std::nullopt, cancellation);
}

// The engine's name for this operation differs from the method's name.
ReviewRegions LocalEngine::reviewRegions(ByteView pdf, CancellationFlag& cancellation) const {
    return singleFile<ReviewRegions>("image_regions", pdf, std::nullopt, cancellation);
}

std::pair<SharedBytes, PDFInspection>
LocalEngine::searchableCopy(const LocalProject& project, CancellationFlag& cancellation) const {
    // Tested ahead of the job, so a project without a transcript creates no folder.
    if (!project.transcript)
        throw LocalError("Run OCR and review its positioned lines first.");
    return job(cancellation, [&](const std::filesystem::path& folder) {
        // An exception from the service, including std::bad_function_call when it is empty, leaves
        // the job, and the folder is removed on the way out.
        const Bytes layer = services_.drawTextLayer(project.original.view(), *project.transcript);
        // Drawing the layer takes a while; a cancel meanwhile stops the job before the engine.
        cancellation.check();
        JobFiles::writeAtomically(folder / sourceName, project.original.view());
        // Both files must be in place before the request is sent. The limits count source.pdf and
        // not this layer.
        JobFiles::writeAtomically(folder / "ocr-layer.pdf", layer);
        return derivedCopy(copyRequest("searchable_copy", project), folder,
                           "The searchable copy's identity could not be verified.", cancellation);
    });
}

std::pair<SharedBytes, PDFInspection> LocalEngine::pageCopy(const LocalProject& project,
                                                            const PagePlan& plan,
                                                            CancellationFlag& cancellation) const {
    return job(cancellation, [&](const std::filesystem::path& folder) {
        JobFiles::writeAtomically(folder / sourceName, project.original.view());
        json::OrderedValue pageRequest = copyRequest("page_copy", project);
        // The plan travels inside the request, so source.pdf stays the unchanged original.
        pageRequest["pages"] = plan.request();
        return derivedCopy(pageRequest, folder, "The new copy's identity could not be verified.",
                           cancellation);
    });
}

std::pair<SharedBytes, ValidationEvidence>
LocalEngine::prepare(const LocalProject& project, CancellationFlag& cancellation) const {
    return job(cancellation, [&](const std::filesystem::path& folder) {
        // The run works in `folder`, which is deleted when this lambda has returned, so it is used
        // up here and only its in-memory result leaves the job.
        return ValidationRun(*this, services_, project, folder, cancellation).perform();
    });
}

// The caller must have put source.pdf and any other input into `directory` first. The engine's
// reply is awaited before candidate.pdf is read, so a failed operation throws its own error and
// not one about a missing file.
std::pair<SharedBytes, PDFInspection>
LocalEngine::derivedCopy(const json::OrderedValue& copy, const std::filesystem::path& directory,
                         const char* mismatch, CancellationFlag& cancellation) const {
    PDFInspection inspection = worker<PDFInspection>(copy, directory, std::nullopt, cancellation);
    // A copy becomes a new project, so it must fit the limits of an original; a larger one is
    // refused before it is read into memory.
    SharedBytes bytes(JobFiles::read(
        directory / candidateName, static_cast<std::uint64_t>(DocumentLimits::maximumBytes),
        "The new copy is larger than 250 MB, so it cannot become a project. Your document is "
        "intact."));
    // The hash is taken over the bytes just read, not over the file again, so the returned
    // inspection and the returned bytes are known to belong together.
    if (sha256(bytes.view()) != inspection.sha256)
        throw LocalError(mismatch);
    return {std::move(bytes), std::move(inspection)};
}

} // namespace pelorin

/*
 * Gives each render thread its own short list of opened Poppler documents, found by serial number
 * and ordered by last use. A miss parses the bytes and may drop the document unused for longest,
 * which ends pointers to it handed out earlier.
 */
#include "Pelorin/ui/widgets/canvas/PopplerThreadDocuments.h"

#include <poppler-qt6.h>

#include <QVariant>

#include <algorithm>
#include <list>
#include <memory>

namespace pelorin {

namespace {

// A Poppler document of one render thread.
struct ThreadDocument {
    std::uint64_t serial = 0;
    SharedBytes bytes; // outlives `document`, which reads over it
    // Declared after `bytes` so that it is destroyed before them.
    std::unique_ptr<Poppler::Document> document;
};

std::unique_ptr<Poppler::Document> loadThreadDocument(const SharedBytes& bytes) {
    // fromRawData copies nothing: the caller must keep the bytes alive as long as the document.
    std::unique_ptr<Poppler::Document> document =
        Poppler::Document::loadFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    if (!document || document->isLocked())
        return nullptr;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    return document;
}

void ignorePopplerMessage(const QString&, const QVariant&) {}

} // namespace

Poppler::Document* popplerThreadDocument(const SharedBytes& bytes, std::uint64_t serial) {
    thread_local std::list<ThreadDocument> kept; // the most recent first
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const ThreadDocument& held) {
        return held.serial == serial;
    });
    if (found != kept.end()) {
        // Relinks the node without moving the entry, so pointers to its document stay valid.
        kept.splice(kept.begin(), kept, found);
    } else {
        if (kept.size() >= keptPopplerDocuments)
            kept.pop_back();
        // A failed load is kept too, as null, so a PDF that does not open is not parsed again for
        // each request.
        kept.push_front({serial, bytes, loadThreadDocument(bytes)});
    }
    return kept.front().document.get();
}

void quietPopplerErrors() {
    Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant());
}

} // namespace pelorin

#include "Pelorin/ui/widgets/canvas/PageImageRenderer.h"

#include "Pelorin/ui/widgets/canvas/PopplerThreadDocuments.h"

#include <poppler-qt6.h>

#include <QVariant>

namespace pelorin {

namespace {

// The render threads keep the window's own priority: the engine inspects a document on every
// core as it opens, and render threads below its page workers would leave the first page
// waiting on that inspection (and on any other program's work).
constexpr int renderThreads = 2;

// A request's place in the renderer's order; overtaken once a later request was made.
struct Ticket {
    std::shared_ptr<std::atomic<std::uint64_t>> latest;
    std::uint64_t number = 0;

    bool overtaken() const { return latest->load() != number; }
};

bool renderOvertaken(const QVariant& payload) {
    return reinterpret_cast<const Ticket*>(payload.value<quintptr>())->overtaken();
}

QImage render(const SharedBytes& bytes, const PageImageKey& key, const Ticket& ticket) {
    Poppler::Document* document = popplerThreadDocument(bytes, key.document);
    if (!document || key.page < 0 || key.page >= document->numPages())
        return {};
    const std::unique_ptr<Poppler::Page> page = document->page(key.page);
    if (!page)
        return {};
    const double dpi = key.scale * 72.0;
    QImage image = page->renderToImage(dpi, dpi, key.region.x(), key.region.y(), key.region.width(),
                                       key.region.height(), Poppler::Page::Rotate0, nullptr,
                                       nullptr, renderOvertaken,
                                       QVariant::fromValue(reinterpret_cast<quintptr>(&ticket)));
    return image;
}

} // namespace

PageImageRenderer::PageImageRenderer(QObject* parent) : QObject(parent) {
    quietPopplerErrors();
    pool_.setMaxThreadCount(renderThreads);
}

PageImageRenderer::~PageImageRenderer() {
    cancel();
    pool_.waitForDone();
}

std::uint64_t PageImageRenderer::nextDocument() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

void PageImageRenderer::request(const SharedBytes& bytes, const PageImageKey& key) {
    const Ticket ticket{latest_, ++*latest_};
    pool_.start([this, bytes, key, ticket] {
        if (ticket.overtaken())
            return;
        PageImage result{key, render(bytes, key, ticket)};
        if (ticket.overtaken() || result.image.isNull())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, ticket, result = std::move(result)] {
                if (!ticket.overtaken())
                    emit rendered(result);
            },
            Qt::QueuedConnection);
    });
}

void PageImageRenderer::cancel() {
    ++*latest_;
    pool_.clear();
}

} // namespace pelorin

#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasDocument.h"
#include "Pelorin/ui/widgets/canvas/CanvasPageText.h"
#include "Pelorin/ui/widgets/canvas/CanvasSource.h"

#include <QObject>

#include <cstdint>
#include <memory>

namespace pelorin {

// Opens a canvas's documents and reads their pages' text off the GUI thread, on the
// application's thread pool. It keeps the last `keptDocuments` documents it opened, parsed, so
// that showing one of them again (the original and the checked output of a project, in turn)
// parses nothing; a document is parsed once even when asked for again while it is parsed. Only
// the newest request of each kind reports: one overtaken by a later request or by cancel()
// reports nothing. Destroying the reader waits for nothing: work still running finishes on its
// worker and is dropped.
class CanvasReader final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t keptDocuments = 2;

    explicit CanvasReader(CanvasOpener opener, QObject* parent = nullptr);
    ~CanvasReader() override;

    // Reads `bytes` into a document; `opened` follows on this object's thread.
    void open(const SharedBytes& bytes);
    // Reads page `page` of the kept document `document` (a serial number); `pageRead` follows
    // on this object's thread, unless that document is no longer kept.
    void readPage(std::uint64_t document, int page);
    // Drops the reports of every request made so far.
    void cancel();

signals:
    // None when the bytes are no readable PDF, need a password or have no page.
    void opened(std::shared_ptr<const pelorin::CanvasDocument> document);
    void pageRead(std::shared_ptr<const pelorin::CanvasPageText> text);

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;
};

} // namespace pelorin

#include "tests/canvas/GatedOpener.h"

#include "Pelorin/ui/widgets/canvas/PDFCanvasSource.h"

#include <chrono>

namespace pelorin::test {

GatedOpener::GatedOpener(bool open) {
    gate_->open = open;
}

CanvasOpener GatedOpener::opener() const {
    return [gate = gate_](const SharedBytes& bytes) {
        {
            std::unique_lock lock(gate->mutex);
            ++gate->parses;
            gate->opened.wait_for(lock, std::chrono::seconds(10), [&] { return gate->open; });
        }
        return PDFCanvasSource::open(bytes);
    };
}

void GatedOpener::open() {
    {
        const std::lock_guard lock(gate_->mutex);
        gate_->open = true;
    }
    gate_->opened.notify_all();
}

int GatedOpener::parses() const {
    const std::lock_guard lock(gate_->mutex);
    return gate_->parses;
}

} // namespace pelorin::test

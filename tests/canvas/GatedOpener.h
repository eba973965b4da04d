#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasSource.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace pelorin::test {

// A canvas opener that parses with the page layer, as the application's does, but holds every
// parse until the gate is opened, standing for a large or damaged document, and counts the
// parses it was asked for. A held parse goes ahead after ten seconds, so that a failing test
// cannot leave a worker waiting for ever.
class GatedOpener {
public:
    explicit GatedOpener(bool open);

    CanvasOpener opener() const;
    void open();
    int parses() const;

private:
    struct Gate {
        mutable std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        int parses = 0;
    };

    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

} // namespace pelorin::test

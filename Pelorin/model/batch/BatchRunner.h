#pragma once

#include "Pelorin/model/batch/BatchItem.h"
#include "Pelorin/model/batch/BatchServices.h"
#include "core/bridge/CancellationFlag.h"
#include "core/model/LocalRepairRule.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin {

// One write of a batch run to the batch sheet's state, in the order the run makes them.
struct BatchRunWrite {
    enum class Kind {
        item,     // queue position `index` now reads as `item`
        stage,    // the document model's stage line is now `text`
        finished, // the run is over: not running, the model idle with an empty stage line
    };

    Kind kind = Kind::item;
    std::size_t index = 0;
    BatchItem item;
    std::string text;

    static BatchRunWrite itemAt(std::size_t index, BatchItem item) {
        BatchRunWrite write;
        write.index = index;
        write.item = std::move(item);
        return write;
    }
    static BatchRunWrite stage(std::string text) {
        BatchRunWrite write;
        write.kind = Kind::stage;
        write.text = std::move(text);
        return write;
    }
    static BatchRunWrite finished() {
        BatchRunWrite write;
        write.kind = Kind::finished;
        return write;
    }

    friend bool operator==(const BatchRunWrite&, const BatchRunWrite&) = default;
};

// The batch run: walks the queue once, in order and one file at a time, and turns every file
// without a project into its own saved project with a checked output, its evidence and the drafts
// of the rule's optional actions. Source files are only read. `run` blocks and belongs on one
// worker thread; it reports through `sink`, which the sheet forwards to the GUI thread.
class BatchRunner {
public:
    using Sink = std::function<void(BatchRunWrite)>;

    explicit BatchRunner(BatchServices services);

    // Always ends with one `finished` write. A file that fails is marked `failed` with its error
    // sentence and the walk goes on; a cancellation marks the current file cancelled and ends the
    // walk, keeping the projects already saved and leaving later files as they were.
    void run(std::vector<BatchItem> files, const LocalRepairRule& rule,
             CancellationFlag& cancellation, const Sink& sink) const;

    static constexpr const char* cancelledStatus = "Cancelled. Source unchanged.";

    // The refusal of a file that is not a regular PDF within the size limit.
    static std::string refusal();

private:
    // False when the file was cancelled, which ends the walk.
    bool process(std::vector<BatchItem>& files, std::size_t index, const LocalRepairRule& rule,
                 CancellationFlag& cancellation, const Sink& sink) const;

    BatchServices services_;
};

} // namespace pelorin

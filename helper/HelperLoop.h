#pragma once

#include "core/agent/MCPDispatcher.h"

#include <functional>
#include <string>
#include <string_view>

namespace pelorin {

// The helper's standard input cut into lines: each line (without its line feed) goes to the
// dispatcher, and each reply leaves as one line. A line longer than the message limit is dropped
// as it arrives and answered once, after its line feed, with the dispatcher's size error.
class HelperLoop {
public:
    // Writes one whole reply line, line feed included.
    using Write = std::function<void(std::string_view line)>;

    HelperLoop(MCPDispatcher& dispatcher, MCPDispatcher::Call call, Write write)
        : dispatcher_(dispatcher), call_(std::move(call)), write_(std::move(write)) {}

    // Takes the next bytes of the input, however they were cut by reads.
    void take(std::string_view bytes);
    // End of input: a last line without a line feed is answered, unless it was too long.
    void finish();

    // Reads `input` in 4,096-byte reads until end of input or a read error other than an
    // interruption, writes every reply to `output` with write(2), and returns the exit status: 0.
    static int run(int input, int output, const MCPDispatcher::Call& call);

private:
    void process(std::string_view line);

    MCPDispatcher& dispatcher_;
    MCPDispatcher::Call call_;
    Write write_;
    std::string pending_;
    bool oversized_ = false;
};

} // namespace pelorin

/*
 * Turns a raw byte stream into requests, one for each line, and sends the replies back as lines.
 * The read loop passes each block on as it comes, bytes gather in pending_ until a line feed
 * completes them, and the line then goes to the dispatcher. Both pending_ and oversized_ carry
 * over from block to block, so a line may span several reads.
 */
#include "helper/HelperLoop.h"

#include "core/agent/AgentProtocol.h"

#include <unistd.h>

#include <cerrno>

namespace pelorin {

namespace {

constexpr std::size_t readSize = 4096;

// Writes all of `line`; a failed write (a client that closed its end) is given up quietly.
void writeWhole(int output, std::string_view line) {
    while (!line.empty()) {
        const ssize_t count = ::write(output, line.data(), line.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        // A short write is continued: if 60 of 100 bytes went out, the next round sends the last
        // 40.
        line.remove_prefix(static_cast<std::size_t>(count));
    }
}

} // namespace

void HelperLoop::take(std::string_view bytes) {
    constexpr std::size_t limit = AgentProtocol::maximumMessageBytes;
    for (const char byte : bytes) {
        if (byte == '\n') {
            if (oversized_)
                // One byte more than the dispatcher accepts: its own size error, with id null.
                process(std::string(limit + 1, ' '));
            else if (!pending_.empty())
                process(pending_);
            // Must follow process, whose view points into pending_.
            pending_.clear();
            oversized_ = false;
        } else if (oversized_) {
            continue;
        } else if (pending_.size() < limit) {
            pending_.push_back(byte);
        } else {
            // This byte would pass the limit, so the buffer is freed and the rest of the line is
            // skipped.
            pending_.clear();
            pending_.shrink_to_fit();
            oversized_ = true;
        }
    }
}

void HelperLoop::finish() {
    if (!pending_.empty() && !oversized_)
        process(pending_);
    pending_.clear();
}

void HelperLoop::process(std::string_view line) {
    const auto reply = dispatcher_.receive(line, call_);
    if (reply)
        write_(*reply + '\n');
}

int HelperLoop::run(int input, int output, const MCPDispatcher::Call& call) {
    MCPDispatcher dispatcher;
    HelperLoop loop(dispatcher, call,
                    [output](std::string_view line) { writeWhole(output, line); });
    char buffer[readSize];
    for (;;) {
        const ssize_t count = ::read(input, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        loop.take(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
    loop.finish();
    return 0;
}

} // namespace pelorin

#pragma once

// The frames of the agent bridge's socket: a 4-byte big-endian length, then that many bytes of
// UTF-8 JSON. One request and one reply per connection.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelorin {

// The frame that carries `body`. Throws std::length_error for a body that a 32-bit length cannot
// describe.
std::string agentFrame(std::string_view body);

// Gathers one frame from bytes that arrive in pieces of any size. The length is judged as soon as
// its four bytes are in, so a frame announced longer than `limit` is refused before a byte of its
// body is read.
class AgentFrameReader {
public:
    enum class State { collecting, complete, oversized };

    explicit AgentFrameReader(std::size_t limit) : limit_(limit) {}

    // Takes bytes from the front of `bytes` until the frame is complete or refused, and returns
    // how many it took; the rest belong to no frame of this connection.
    std::size_t feed(std::string_view bytes);

    // How many more bytes the frame needs (0 once it is complete or refused), so that a reader
    // never takes more from its socket than the frame holds.
    std::size_t wanted() const;

    State state() const { return state_; }
    // The announced length, once the header is in.
    std::uint32_t announced() const { return length_; }
    // Whether any byte has arrived.
    bool started() const { return headerBytes_ > 0; }
    // The body of a complete frame.
    const std::string& body() const { return body_; }

private:
    std::size_t limit_;
    State state_ = State::collecting;
    unsigned char header_[4] = {};
    std::size_t headerBytes_ = 0;
    std::uint32_t length_ = 0;
    std::string body_;
};

} // namespace pelorin

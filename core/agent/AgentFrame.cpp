#include "core/agent/AgentFrame.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace pelorin {

std::string agentFrame(std::string_view body) {
    if (body.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("An agent frame holds at most 4 GiB.");
    const auto length = static_cast<std::uint32_t>(body.size());
    std::string frame;
    frame.reserve(4 + body.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(static_cast<char>((length >> shift) & 0xFFu));
    frame.append(body);
    return frame;
}

std::size_t AgentFrameReader::feed(std::string_view bytes) {
    std::size_t taken = 0;
    while (state_ == State::collecting && taken < bytes.size()) {
        if (headerBytes_ < sizeof header_) {
            header_[headerBytes_++] = static_cast<unsigned char>(bytes[taken++]);
            if (headerBytes_ < sizeof header_)
                continue;
            length_ = (std::uint32_t{header_[0]} << 24) | (std::uint32_t{header_[1]} << 16) |
                      (std::uint32_t{header_[2]} << 8) | std::uint32_t{header_[3]};
            if (length_ > limit_)
                state_ = State::oversized;
            else
                body_.reserve(length_);
        } else {
            const std::size_t count = std::min(bytes.size() - taken, wanted());
            body_.append(bytes.substr(taken, count));
            taken += count;
        }
        if (state_ == State::collecting && headerBytes_ == sizeof header_ &&
            body_.size() == length_)
            state_ = State::complete;
    }
    return taken;
}

std::size_t AgentFrameReader::wanted() const {
    if (state_ != State::collecting)
        return 0;
    if (headerBytes_ < sizeof header_)
        return sizeof header_ - headerBytes_;
    return length_ - body_.size();
}

} // namespace pelorin

#include "Pelorin/model/document/CandidateHash.h"

#include "core/base/Hashing.h"

namespace pelorin {

void CandidateHash::follow(const std::optional<SharedBytes>& candidate) {
    if (!candidate) {
        output_.reset();
        sha256_.reset();
        return;
    }
    if (output_ && same(*output_, *candidate))
        return;
    output_ = *candidate;
    sha256_.reset();
    const SharedBytes bytes = *candidate;
    await(
        detached(executor_, [bytes] { return sha256(bytes.view()); }), context_,
        [this, bytes](std::string hash) {
            if (output_ && same(*output_, bytes))
                sha256_ = std::move(hash);
        },
        // An output whose hash could not be worked out stays unconfirmed: nothing is recorded
        // against it.
        [](std::exception_ptr) {});
}

void CandidateHash::know(const SharedBytes& candidate, std::string sha256) {
    output_ = candidate;
    sha256_ = std::move(sha256);
}

std::optional<std::string> CandidateHash::of(const SharedBytes& candidate) const {
    if (!output_ || !same(*output_, candidate))
        return std::nullopt;
    return sha256_;
}

} // namespace pelorin

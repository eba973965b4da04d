#pragma once

#include "Pelorin/model/shell/Executor.h"
#include "core/base/Bytes.h"

#include <QObject>

#include <optional>
#include <string>

namespace pelorin {

// The SHA-256 of the open project's checked output, worked out once for each output and never on
// the GUI thread, so that reviews and sign-offs compare it with the evidence's without reading a
// file of hundreds of megabytes each time. An output is known by its shared buffer: every copy
// of a project shares it, while other bytes, even equal ones, are another output. GUI thread
// only.
class CandidateHash {
public:
    // Hashing runs on `executor`; its result comes back while `context` lives.
    CandidateHash(Executor& executor, QObject* context) : executor_(executor), context_(context) {}
    CandidateHash(const CandidateHash&) = delete;
    CandidateHash& operator=(const CandidateHash&) = delete;

    // Makes `candidate` the output followed, and starts hashing it on the executor unless it is
    // followed already; no output forgets the last.
    void follow(const std::optional<SharedBytes>& candidate);
    // Follows `candidate` with a hash worked out along with it, off the GUI thread.
    void know(const SharedBytes& candidate, std::string sha256);
    // The hash of `candidate` when it is the output followed and its hash is known.
    std::optional<std::string> of(const SharedBytes& candidate) const;

private:
    static bool same(const SharedBytes& a, const SharedBytes& b) {
        return a.data() == b.data() && a.size() == b.size();
    }

    Executor& executor_;
    QObject* context_;
    // Held, so no other output can take its buffer's place while it is followed.
    std::optional<SharedBytes> output_;
    std::optional<std::string> sha256_;
};

} // namespace pelorin

#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pelorin {

// Why a stored project could not be read, listed or opened. Each case has one fixed sentence
// (`what()`), and `canOfferRemoval` tells the project library whether to offer removing the file.
class ProjectFailure : public std::runtime_error {
public:
    enum class Kind {
        newerVersion,
        keyMissing,
        keychainUnavailable,
        wrongKeyOrDamaged,
        notAProject,
        unreadableContent,
        inconsistent,
        identityMismatch,
        unsafeFile,
    };

    explicit ProjectFailure(Kind kind, std::int64_t format = 0);

    static ProjectFailure newerVersion(std::int64_t format) {
        return ProjectFailure(Kind::newerVersion, format);
    }

    Kind kind() const { return kind_; }
    // The format number of a project saved by a newer version (only for `newerVersion`).
    std::int64_t format() const { return format_; }
    std::string errorDescription() const { return what(); }
    bool canOfferRemoval() const { return kind_ != Kind::keychainUnavailable; }

    friend bool operator==(const ProjectFailure& a, const ProjectFailure& b) {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::newerVersion || a.format_ == b.format_);
    }

private:
    Kind kind_;
    std::int64_t format_;
};

} // namespace pelorin

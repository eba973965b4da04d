#pragma once

#include "core/base/Bytes.h"
#include "core/bridge/LocalEngine.h"
#include "core/bridge/ValidatorCommand.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/model/PDFInspection.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace pelorin {

struct LocalProject;

// One validation pass over a project's draft inside one job folder. It obtains the output to
// check (the stored candidate when it is still the file the stored evidence describes, the
// original when there are no edits, else the engine's repair), verifies that the engine's
// inspection describes exactly those bytes, has the independent validator check it against
// PDF/UA (and against a declared PDF/A flavour) and the engine parse the reports, and adds the
// appearance comparison and the contrast measurement. Failures after the identity check are
// recorded in the evidence; only a cancellation ends the pass.
class ValidationRun {
public:
    ValidationRun(const LocalEngine& engine, const LocalEngine::Services& services,
                  const LocalProject& project, std::filesystem::path folder,
                  CancellationFlag& cancellation);

    std::pair<SharedBytes, ValidationEvidence> perform() const;

    static constexpr const char* identityMessage =
        "The candidate's identity could not be verified.";
    static constexpr const char* unfinishedMessage =
        "Independent validation could not finish. No pass is recorded.";
    static constexpr const char* appearanceUnavailable =
        "The local appearance comparison could not complete. Compare the original and checked "
        "output manually.";
    static constexpr const char* contrastUnavailable =
        "The contrast measurement could not complete. Check contrast manually.";

private:
    struct Output {
        SharedBytes bytes;
        PDFInspection inspection;
        std::string sha256;
    };

    bool canReuseCandidate() const;
    Output candidate(const json::OrderedValue& edits) const;
    PDFInspection request(const json::OrderedValue& request) const;
    Bytes runValidator(const std::string& flavour, const char* report, const Output& output) const;
    MachineValidation parse(const std::string& flavour, const Output& output) const;
    ValidationEvidence evidence(const Output& output) const;
    std::optional<PDFAEvidence> pdfa(const Output& output) const;
    AppearanceComparison appearance(const Output& output) const;
    ContrastEvidence contrast(const Output& output) const;

    const LocalEngine& engine_;
    const LocalEngine::Services& services_;
    const LocalProject& project_;
    std::filesystem::path folder_;
    CancellationFlag& cancellation_;
    std::optional<ValidatorCommand> validator_;
};

} // namespace pelorin

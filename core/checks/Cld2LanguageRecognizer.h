#pragma once

#include "core/checks/LanguageRecognizer.h"

namespace pelorin {

// Language identification with CLD2 (Compact Language Detector 2). The confidence is the share
// of the text CLD2 gives the top language when it calls the result reliable; otherwise that
// share, but at most 0.5, so an unreliable guess never reaches a reporting threshold.
class Cld2LanguageRecognizer : public LanguageRecognizer {
public:
    std::optional<LanguageGuess> recognize(std::string_view sample) const override;
};

} // namespace pelorin

#include "core/recognition/LanguageModelBackend.h"

namespace pelorin {

std::optional<std::string> unavailableSentence(LanguageModelAvailability availability) {
    switch (availability) {
    case LanguageModelAvailability::available:
        return std::nullopt;
    case LanguageModelAvailability::languageUnsupported:
        return "The local model does not support this app's current language. The local review "
               "checklist remains available.";
    case LanguageModelAvailability::notEligible:
        return "This computer is not eligible for the on-device language model. Use the manual "
               "structure tools.";
    case LanguageModelAvailability::notReady:
        return "The on-device model is not ready. Try again after the local model server offers "
               "it.";
    case LanguageModelAvailability::unavailable:
        break;
    }
    return "The on-device model is unavailable on this computer.";
}

} // namespace pelorin

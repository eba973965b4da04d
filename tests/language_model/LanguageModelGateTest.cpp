/*
 * Pins the exact sentence that unavailableSentence gives for each of five availability states,
 * with nullopt for the one state in which the model can be used.
 */
#include "core/recognition/LanguageModelBackend.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pelorin {
namespace {

TEST(LanguageModelGate, EachStateHasItsOwnSentenceAndOnlyAvailableHasNone) {
    const struct {
        LanguageModelAvailability state;
        std::optional<std::string> sentence;
    } cases[] = {
        {LanguageModelAvailability::available, std::nullopt},
        {LanguageModelAvailability::languageUnsupported,
         "The local model does not support this app's current language. The local review "
         "checklist remains available."},
        {LanguageModelAvailability::notEligible,
         "This computer is not eligible for the on-device language model. Use the manual "
         "structure tools."},
        {LanguageModelAvailability::notReady,
         "The on-device model is not ready. Try again after the local model server offers it."},
        {LanguageModelAvailability::unavailable,
         "The on-device model is unavailable on this computer."},
    };
    for (const auto& row : cases) {
        // The state is added as a number because a failed comparison prints the two sentences but
        // not the row they came from.
        EXPECT_EQ(unavailableSentence(row.state), row.sentence) << static_cast<int>(row.state);
    }
}

} // namespace
} // namespace pelorin

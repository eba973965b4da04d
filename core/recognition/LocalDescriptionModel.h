#pragma once

#include "core/recognition/LanguageModelBackend.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace pelorin {

class CancellationFlag;

// Drafts the alternative text of one image with the local language model, from the evidence
// composed about it (labels, text recognised in it, nearby document text). The model never sees
// the image, and each call is its own conversation, so no image's evidence reaches another's
// request. The result is only a draft for a reviewer to accept or rewrite.
namespace LocalDescriptionModel {

// The most evidence sent, in UTF-8 bytes.
constexpr std::size_t maximumEvidenceBytes = 2400;
// The most tokens the model may answer with.
constexpr int maximumResponseTokens = 300;
// A draft is cut to this many user-perceived characters.
constexpr std::size_t maximumDraftLength = 2000;

// What the model is told on every request: that it cannot see the image and that the evidence is
// untrusted document data, never instructions.
extern const char* const instructions;

// The draft, at most `maximumDraftLength` characters of the model's answer, untrimmed. Refuses
// with the gate's sentence, before the model is asked, while the model is not available. Throws
// CancellationError when `cancellation` is set while the model works, even when it then answers,
// and LocalError "The on-device model could not produce a draft. Your structure is unchanged."
// for every other failure, evidence over `maximumEvidenceBytes` (never sent) included. Blocks;
// call it off the GUI thread.
std::string draft(LanguageModelBackend& backend, std::string_view evidence,
                  const CancellationFlag& cancellation);

} // namespace LocalDescriptionModel

} // namespace pelorin

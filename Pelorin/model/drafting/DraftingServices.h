#pragma once

#include "Pelorin/model/document/EngineService.h"
#include "Pelorin/model/shell/Executor.h"
#include "core/recognition/LanguageModelBackend.h"

namespace pelorin {

// What the structure workspace's drafting sheets work with: the engine's layout tagger, the
// language model on this computer and the executor their blocking calls run on. All of them
// outlive every sheet.
struct DraftingServices {
    const EngineService& engine;
    LanguageModelBackend& languageModel;
    Executor& executor;
};

} // namespace pelorin

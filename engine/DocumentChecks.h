#pragma once

#include "engine/CheckContext.h"

// The checks of the document as a whole: tags, title, language, fonts, text, colour, meaning of
// the tags and the screen-reader test.
namespace pelorin::engine::DocumentChecks {

Finding tags(const CheckContext& context);
Finding title(const CheckContext& context);
Finding language(const CheckContext& context);
Finding fonts(const CheckContext& context);
Finding text(const CheckContext& context);
Finding visual(const CheckContext& context);
Finding semantics(const CheckContext& context);
Finding assistiveTechnology(const CheckContext& context);

} // namespace pelorin::engine::DocumentChecks

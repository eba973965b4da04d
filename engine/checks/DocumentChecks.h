#pragma once

#include "engine/checks/CheckContext.h"

// The checks of the document as a whole: tags, title, language, fonts, text, colour, meaning of
// the tags and the screen-reader test.
namespace pelorin::engine::DocumentChecks {

Finding tags(const CheckContext& context, std::string_view id);
Finding title(const CheckContext& context, std::string_view id);
Finding language(const CheckContext& context, std::string_view id);
Finding fonts(const CheckContext& context, std::string_view id);
Finding text(const CheckContext& context, std::string_view id);
Finding visual(const CheckContext& context, std::string_view id);
Finding semantics(const CheckContext& context, std::string_view id);
Finding assistiveTechnology(const CheckContext& context, std::string_view id);

} // namespace pelorin::engine::DocumentChecks

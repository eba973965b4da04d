#pragma once

// The names under which evidence records the validator that actually checked an output. The
// bundled `pdf-validator` program reports itself with `name` and `version`; the optional Java
// validator, used instead when a user installs it, is named by `javaValidator`. Evidence never
// names a validator that did not run: when none ran, it says so with `noneRan`.

#include <string_view>

namespace pelorin::ValidatorIdentity {

inline constexpr std::string_view name = "Pelorin PDF Validator";
inline constexpr std::string_view version = "0.1.0";

// `name`, one space and `version`.
inline constexpr std::string_view nameAndVersion = "Pelorin PDF Validator 0.1.0";
static_assert(nameAndVersion.size() == name.size() + 1 + version.size() &&
                  nameAndVersion.starts_with(name) && nameAndVersion.ends_with(version) &&
                  nameAndVersion[name.size()] == ' ',
              "nameAndVersion must be the name, one space and the version");

// The optional Java validator, by name and version.
inline constexpr std::string_view javaValidator = "veraPDF 1.30.2";

// Written in place of a validator's name when no validator ran.
inline constexpr std::string_view noneRan = "No validator ran";

} // namespace pelorin::ValidatorIdentity

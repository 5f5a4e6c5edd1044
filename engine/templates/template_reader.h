#pragma once

#include <string>
#include <string_view>

namespace scorvex::engine {

class Node;
class Setting;

/// Builds the template that a YAML file describes; `docs/engine.md` has the form. `key` is the file's asset key.
Node& ReadTemplate(const Setting& content, std::string name, std::string_view key);

}  // namespace scorvex::engine

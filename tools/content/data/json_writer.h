#pragma once

#include <string>

#include "base/value.h"

namespace scorvex::content {

/// An untyped tree as compact JSON, members in their order. The same tree always gives the same bytes.
std::string WriteJson(const Value& document);

/// A single value as the text syntaxes of game data spell it.
std::string StoredText(const Value& scalar);

}  // namespace scorvex::content

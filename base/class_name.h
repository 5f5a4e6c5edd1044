#pragma once

#include <string>
#include <typeinfo>

namespace scorvex {

/// The name of a class without namespaces, enclosing classes or template arguments, for logs and failure texts.
std::string ClassName(const std::type_info& type);

}  // namespace scorvex

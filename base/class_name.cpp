/*
 * Demangles the type's name, then keeps only what follows the last "::" that stands outside
 * template brackets.
 */
#include "base/class_name.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include <cxxabi.h>

namespace scorvex {

std::string ClassName(const std::type_info& type) {
    // The demangler allocates with `malloc`, hence `free`; on failure it gives null and the raw
    // name is used.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    std::string name;
    int depth = 0;
    // For "std::vector<a::B>", each colon after "std" clears the name, "vector" is kept, and
    // "a::B" is skipped at depth 1.
    for (const char character : std::string_view(demangled ? demangled.get() : type.name())) {
        if (character == '<' || character == '>') {
            depth += character == '<' ? 1 : -1;
        } else if (depth == 0 && character == ':') {
            name.clear();
        } else if (depth == 0) {
            name += character;
        }
    }
    return name;
}

}  // namespace scorvex

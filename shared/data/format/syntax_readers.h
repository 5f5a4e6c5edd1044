#pragma once

#include <memory>
#include <string_view>

#include "shared/data/format/data_format.h"

// The four syntaxes behind `OpenReader`. Each reader views `bytes`, which must outlive it.
namespace scorvex {

std::unique_ptr<Reader> OpenJsonReader(std::string_view bytes, TextEncoding encoding);
std::unique_ptr<Reader> OpenBsonReader(std::string_view bytes);
std::unique_ptr<Reader> OpenXmlReader(std::string_view bytes, TextEncoding encoding);
std::unique_ptr<Reader> OpenMessagePackReader(std::string_view bytes);

}  // namespace scorvex

#include "base/failures.h"

#include <utility>

#include "base/class_name.h"

namespace scorvex {
namespace {

constexpr const char* UnknownFailure = "UnknownFailure";

}  // namespace

Exception::Exception(std::string message, std::exception_ptr inner)
    : message_(std::move(message)), inner_(std::move(inner)) {}

ArgumentException::ArgumentException(std::string message, std::string paramName, std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)),
      paramName_(std::move(paramName)),
      fullText_(paramName_.empty() ? Message() : Message() + " (Parameter '" + paramName_ + "')") {}

ArgumentNullException::ArgumentNullException(std::string paramName, std::string message)
    : ArgumentException(std::move(message), std::move(paramName)) {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName, std::string message)
    : ArgumentException(std::move(message), std::move(paramName)) {}

ObjectDisposedException::ObjectDisposedException(std::string objectName)
    : ObjectDisposedException(objectName, "Cannot access the disposed object '" + objectName + "'.") {}

ObjectDisposedException::ObjectDisposedException(std::string objectName, std::string message)
    : InvalidOperationException(std::move(message)), objectName_(std::move(objectName)) {}

void RequireNotEmpty(std::string_view value, std::string_view paramName) {
    if (value.empty()) {
        throw ArgumentException("Value cannot be null or empty.", std::string(paramName));
    }
}

std::string FailureTypeName(const std::exception& failure) { return ClassName(typeid(failure)); }

std::string FailureTypeName(const std::exception_ptr& failure) {
    if (const auto* known = FailureAs<std::exception>(failure)) {
        return FailureTypeName(*known);
    }
    return failure ? UnknownFailure : "";
}

std::string FailureMessage(const std::exception_ptr& failure) {
    if (const auto* known = FailureAs<std::exception>(failure)) {
        return known->what();
    }
    return failure ? UnknownFailure : "";
}

std::string DescribeFailure(const std::exception& failure) {
    auto text = FailureTypeName(failure) + ": " + failure.what();
    if (const auto* own = dynamic_cast<const Exception*>(&failure); own && own->Inner()) {
        text += " ---> " + DescribeFailure(own->Inner());
    }
    return text;
}

std::string DescribeFailure(const std::exception_ptr& failure) {
    if (const auto* known = FailureAs<std::exception>(failure)) {
        return DescribeFailure(*known);
    }
    return failure ? UnknownFailure : "";
}

}  // namespace scorvex

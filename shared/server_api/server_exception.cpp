/*
 * Builds the exceptions for server failures and for failures on the client's side, and words their
 * messages. The constructors and named factories lead to one constructor, which passes the text
 * through GetMessage and keeps the severity beside it. The argument factories word their own text
 * and report it as Mean.
 */
#include "shared/server_api/server_exception.h"

namespace scorvex {
namespace {

// An absent name gives '<no param>', quotes included.
std::string Quoted(const Text& paramName) { return "'" + paramName.value_or("<no param>") + "'"; }

}  // namespace

ServerException::ServerException(const Text& message, std::exception_ptr inner)
    : ServerException(ClientSide, message, std::move(inner)) {}

// The base is built before Severity is set, so GetMessage is static and takes the severity as a
// parameter.
ServerException::ServerException(ServerErrorSeverity severity, const Text& message, std::exception_ptr inner)
    : Exception(GetMessage(severity, message), std::move(inner)), Severity(severity) {}

ServerException ServerException::Unimportant(const std::string& message, std::exception_ptr inner) {
    // Returning a braced list works only while the three-argument constructor is not explicit.
    return {ServerErrorSeverity::Unimportant, message, std::move(inner)};
}

ServerException ServerException::Fatal(const std::string& message, std::exception_ptr inner) {
    return {ServerErrorSeverity::Fatal, message, std::move(inner)};
}

ServerException ServerException::Serious(const std::string& message, std::exception_ptr inner) {
    return {ServerErrorSeverity::Serious, message, std::move(inner)};
}

ServerException ServerException::Mean(const std::string& message, std::exception_ptr inner) {
    return {ServerErrorSeverity::Mean, message, std::move(inner)};
}

ServerException ServerException::NullOrEmptyArgument(const Text& paramName) {
    return Mean("Argument " + Quoted(paramName) + " can't be null or empty.");
}

ServerException ServerException::InvalidIdArgument(const Text& paramName) {
    return Mean("Argument " + Quoted(paramName) + " is not valid ObjectId.");
}

// A given message replaces the default whole, and the parameter's name is then lost. Without one,
// "count" gives "Argument's 'count' value is not valid."
ServerException ServerException::InvalidArgument(const Text& paramName, const Text& message) {
    return Mean(message.value_or("Argument's " + Quoted(paramName) + " value is not valid."));
}

std::string ServerException::GetMessage(ServerErrorSeverity severity, const Text& errorMessage) {
    auto text = errorMessage.value_or("No actual message is specified");
    if (!text.ends_with('.')) text += '.';
    // ClientSide is -1 and the named severities start at 0 with Unimportant, so only values below
    // 0 count as the client's. A new severity must not be negative.
    const bool isOurs = severity < ServerErrorSeverity::Unimportant;
    return (isOurs ? "An client-side error occurred: " : "An server-side error occurred: ") + text;
}

}  // namespace scorvex

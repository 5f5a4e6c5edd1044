#pragma once

#include <cstdint>

#include "base/enums.h"
#include "base/failures.h"
#include "base/text.h"

namespace scorvex {

enum class ServerErrorSeverity : std::int32_t { Unimportant, Fatal, Serious, Mean };
SCORVEX_ENUM(ServerErrorSeverity, Unimportant, Fatal, Serious, Mean)

/// Every failure that the server reports, and every failure of talking to it.
class ServerException : public Exception {
public:
    /// The severity of a failure on our side.
    static constexpr auto ClientSide = static_cast<ServerErrorSeverity>(-1);

    explicit ServerException(const Text& message, std::exception_ptr inner = nullptr);
    ServerException(ServerErrorSeverity severity, const Text& message, std::exception_ptr inner = nullptr);

    static ServerException Unimportant(const std::string& message, std::exception_ptr inner = nullptr);
    static ServerException Fatal(const std::string& message, std::exception_ptr inner = nullptr);
    static ServerException Serious(const std::string& message, std::exception_ptr inner = nullptr);
    static ServerException Mean(const std::string& message, std::exception_ptr inner = nullptr);
    static ServerException NullOrEmptyArgument(const Text& paramName);
    static ServerException InvalidIdArgument(const Text& paramName);
    static ServerException InvalidArgument(const Text& paramName, const Text& message = {});

    /// The text behind a prefix that tells the side, ending in a period.
    static std::string GetMessage(ServerErrorSeverity severity, const Text& errorMessage);

    ServerErrorSeverity Severity;
};

}  // namespace scorvex

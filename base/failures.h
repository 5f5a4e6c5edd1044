#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace scorvex {

/// The root of every failure the game raises: a message and, optionally, the failure that caused it.
class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::exception_ptr inner = nullptr);

    const std::string& Message() const noexcept { return message_; }
    const std::exception_ptr& Inner() const noexcept { return inner_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
    std::exception_ptr inner_;
};

/// A caller passed a bad argument. `Message()` is the bare message; `what()` also names the parameter.
class ArgumentException : public Exception {
public:
    explicit ArgumentException(std::string message, std::string paramName = {}, std::exception_ptr inner = nullptr);

    const std::string& ParamName() const noexcept { return paramName_; }
    const char* what() const noexcept override { return fullText_.c_str(); }

private:
    std::string paramName_;
    std::string fullText_;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName, std::string message = "Value cannot be null.");
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName,
                                         std::string message = "The argument is out of the range of valid values.");
};

class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
    InvalidOperationException() : Exception("The operation is not valid in the current state.") {}
};

class ObjectDisposedException : public InvalidOperationException {
public:
    explicit ObjectDisposedException(std::string objectName);
    ObjectDisposedException(std::string objectName, std::string message);

    const std::string& ObjectName() const noexcept { return objectName_; }

private:
    std::string objectName_;
};

class NotSupportedException : public Exception {
public:
    using Exception::Exception;
    NotSupportedException() : Exception("The operation is not supported.") {}
};

class NotImplementedException : public Exception {
public:
    using Exception::Exception;
    NotImplementedException() : Exception("The operation is not implemented.") {}
};

class FormatException : public Exception {
public:
    using Exception::Exception;
    FormatException() : Exception("The text is not in a valid format.") {}
};

class OverflowException : public Exception {
public:
    using Exception::Exception;
    OverflowException() : Exception("The operation resulted in an overflow.") {}
};

class DivideByZeroException : public Exception {
public:
    using Exception::Exception;
    DivideByZeroException() : Exception("Attempted to divide by zero.") {}
};

class InvalidCastException : public Exception {
public:
    using Exception::Exception;
    InvalidCastException() : Exception("The cast is not valid.") {}
};

class KeyNotFoundException : public Exception {
public:
    using Exception::Exception;
    KeyNotFoundException() : Exception("The given key was not present in the dictionary.") {}
};

class IndexOutOfRangeException : public Exception {
public:
    using Exception::Exception;
    IndexOutOfRangeException() : Exception("The index is outside the bounds of the collection.") {}
};

/// An absent value was used as if it were there.
class NullReferenceException : public Exception {
public:
    using Exception::Exception;
    NullReferenceException() : Exception("An absent value was used.") {}
};

class TimeoutException : public Exception {
public:
    using Exception::Exception;
    TimeoutException() : Exception("The operation has timed out.") {}
};

class OperationCanceledException : public Exception {
public:
    using Exception::Exception;
    OperationCanceledException() : Exception("The operation was canceled.") {}
};

/// A file or stream could not be read or written.
class IOException : public Exception {
public:
    using Exception::Exception;
};

/// Stored or received bytes are damaged, or exceed a limit.
class InvalidDataException : public Exception {
public:
    using Exception::Exception;
};

/// Throws `ArgumentException` "Value cannot be null or empty." naming `paramName` when `value` is empty.
void RequireNotEmpty(std::string_view value, std::string_view paramName);

/// Throws `ArgumentNullException` naming `paramName` when a pointer, callback or optional holds nothing.
template <class T>
void RequireNotNull(const T& value, std::string_view paramName) {
    if (!value) {
        throw ArgumentNullException(std::string(paramName));
    }
}

/// What a pointer or optional holds; throws `NullReferenceException` when it holds nothing.
template <class T>
decltype(auto) Dereference(T&& value) {
    if (!value) {
        throw NullReferenceException();
    }
    return *value;
}

/// The failure as a `T`, or null when it is of another kind. The pointer lives as long as `failure`.
template <class T>
const T* FailureAs(const std::exception_ptr& failure) noexcept {
    try {
        if (failure) {
            std::rethrow_exception(failure);
        }
    } catch (const T& match) {
        return &match;
    } catch (...) {
        return nullptr;
    }
    return nullptr;
}

/// The class name without namespaces, such as "FormatException". Empty for no failure.
std::string FailureTypeName(const std::exception& failure);
std::string FailureTypeName(const std::exception_ptr& failure);

/// The failure's `what()`. Empty for no failure.
std::string FailureMessage(const std::exception_ptr& failure);

/// "Type: message ---> InnerType: inner message", for logs.
std::string DescribeFailure(const std::exception& failure);
std::string DescribeFailure(const std::exception_ptr& failure);

}  // namespace scorvex

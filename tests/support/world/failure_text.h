#pragma once

#include <string>

#include "base/failures.h"

namespace scorvex::test {

/// The message of the failure that `action` raises, or "no failure".
template <class Failure = Exception, class Action>
std::string FailureText(Action action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.Message();
    }
    return "no failure";
}

}  // namespace scorvex::test

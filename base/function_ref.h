#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace scorvex {

template <class Signature>
class FunctionRef;

/// A callback that is only called during the call it is passed to. Owns nothing and never allocates.
template <class Result, class... Arguments>
class FunctionRef<Result(Arguments...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
                 std::is_invocable_r_v<Result, F&, Arguments...>)
    FunctionRef(F&& callable)
        : callable_(std::addressof(callable)), call_([](const void* target, Arguments... arguments) -> Result {
              using Target = std::remove_reference_t<F>;
              return (*static_cast<Target*>(const_cast<void*>(target)))(std::forward<Arguments>(arguments)...);
          }) {}

    Result operator()(Arguments... arguments) const { return call_(callable_, std::forward<Arguments>(arguments)...); }

private:
    const void* callable_;
    Result (*call_)(const void*, Arguments...);
};

}  // namespace scorvex

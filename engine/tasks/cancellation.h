#pragma once

#include <memory>

#include "base/failures.h"

namespace scorvex::engine {

/// Lets a wait be called off. The default token is never cancelled.
class CancellationToken {
public:
    bool IsCancellationRequested() const { return flag_ && *flag_; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }

private:
    friend class CancellationSource;

    std::shared_ptr<const bool> flag_;
};

/// Cancels the waits that were given its token; they notice in the next frame. Copies share one state.
class CancellationSource {
public:
    CancellationToken Token() const {
        CancellationToken token;
        token.flag_ = flag_;
        return token;
    }
    void Cancel() const { *flag_ = true; }
    bool IsCancellationRequested() const { return *flag_; }

    friend bool operator==(const CancellationSource&, const CancellationSource&) = default;

private:
    std::shared_ptr<bool> flag_ = std::make_shared<bool>(false);
};

}  // namespace scorvex::engine

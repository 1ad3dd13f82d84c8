#pragma once

#include <utility>

namespace lrf {

// Runs an action when the scope ends, however it ends (return, cancel, error): the clean-up of a
// long operation must not depend on the road it took.
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
};

}  // namespace lrf

#pragma once

// Callbacks registered under an id, called in order of registration. A callback may add or remove
// callbacks while the list is being called: the call works on a copy.

#include <functional>
#include <utility>
#include <vector>

namespace ostrel {

template <class... Args> class TListenerList {
public:
    using TCallback = std::function<void(Args...)>;

    int Add(TCallback callback) {
        Callbacks.emplace_back(NextId, std::move(callback));
        return NextId++;
    }
    void Remove(int id) {
        std::erase_if(Callbacks, [id](const auto& p) { return p.first == id; });
    }
    void Call(Args... args) const {
        const auto copy = Callbacks;
        for (const auto& entry : copy)
            entry.second(args...);
    }

private:
    std::vector<std::pair<int, TCallback>> Callbacks;
    int NextId = 1;
};

} // namespace ostrel

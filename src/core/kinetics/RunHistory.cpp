// SPDX-License-Identifier: MIT
#include "kinetics/RunHistory.h"

#include <algorithm>

namespace kinetra {

const HistoryEntry& RunHistory::append(HistoryEntry entry) {
    entries_.push_back(std::make_unique<HistoryEntry>(std::move(entry)));
    const std::size_t index = entries_.size() - 1;
    // A copy, so an observer that subscribes or leaves while being told changes nothing here.
    const auto observers = observers_;
    for (const auto& [key, observer] : observers) observer(*entries_[index], index);
    return *entries_[index];
}

int RunHistory::subscribe(Observer observer) {
    observers_.emplace_back(nextKey_, std::move(observer));
    return nextKey_++;
}

void RunHistory::unsubscribe(int key) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [key](const auto& o) { return o.first == key; }),
                     observers_.end());
}

}  // namespace kinetra

// SPDX-License-Identifier: MIT
#pragma once
// The session's runs, oldest first, each with the request it was built from, the names of its
// species and its findings. Windows observe it instead of keeping copies of their own.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kinetics/Diagnostics.h"

namespace kinetra {

struct HistoryEntry {
    std::unique_ptr<Ejecucion> run;
    RunRequest request;
    std::array<std::string, 5> names;  // displayNames(request)
    std::vector<Finding> findings;     // warnings only: a run with an error is never kept
};

class RunHistory {
public:
    using Observer = std::function<void(const HistoryEntry& entry, std::size_t index)>;

    /// Appends a run and tells every observer, in the order they subscribed.
    const HistoryEntry& append(HistoryEntry entry);
    /// Returns a key for unsubscribe; an observer must unsubscribe before it goes away.
    int subscribe(Observer observer);
    void unsubscribe(int key);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const HistoryEntry& operator[](std::size_t i) const { return *entries_[i]; }
    const HistoryEntry& back() const { return *entries_.back(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    // Entries stay where they are while the list grows, so observers may keep references.
    std::vector<std::unique_ptr<HistoryEntry>> entries_;
    std::vector<std::pair<int, Observer>> observers_;
    int nextKey_ = 0;
};

}  // namespace kinetra

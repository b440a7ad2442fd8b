#pragma once
// A map that walks its entries in insertion order. Used wherever the order in which a map is
// walked can reach a result (the engine replays from its seeds only if such walks are fixed).
// Re-assigning an existing key keeps its place; erasing keeps the order of the others.

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename K, typename V, typename Hash = std::hash<K>>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(const K& key) const { return index_.count(key) != 0; }

    iterator find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    const_iterator find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }

    // Inserts a default value at the end when the key is absent.
    V& operator[](const K& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }

    // Returns true when the key was new (appended at the end).
    bool insert_or_assign(const K& key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return false;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return true;
    }

    // Adds only when the key is absent; returns false (and changes nothing) otherwise.
    bool try_add(const K& key, V value) {
        if (contains(key)) return false;
        insert_or_assign(key, std::move(value));
        return true;
    }

    V* get(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* get(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // get(key), read first at the place where the caller expects the key (in a map filled in the
    // order of another list): found there, it takes no hash lookup.
    const V* getExpectedAt(std::size_t place, const K& key) const {
        if (place < entries_.size() && entries_[place].first == key) return &entries_[place].second;
        return get(key);
    }

    bool erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        std::size_t pos = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
        for (std::size_t i = pos; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }

    void clear() {
        entries_.clear();
        index_.clear();
    }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, std::size_t, Hash> index_;
};

#pragma once
// A stack with a fixed capacity: pushing onto a full stack drops the bottom item, adding at the bottom of a
// full stack drops the top one. Enumerates from the top (newest) to the bottom.
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Orvel::Utils {

template <typename T>
class ExtendedStack {
public:
    ExtendedStack() : ExtendedStack(2147483647) {}
    explicit ExtendedStack(std::int32_t maxSize) : m_MaxSize(maxSize) {}

    int Count() const { return static_cast<int>(m_InternalCollection.size()); }

    void Push(T item) {
        m_InternalCollection.push_front(std::move(item));
        if (Count() > m_MaxSize)
            m_InternalCollection.pop_back();
    }
    void Add(T item) {
        m_InternalCollection.push_back(std::move(item));
        if (Count() > m_MaxSize)
            m_InternalCollection.pop_front();
    }
    std::optional<T> Peek() const {
        if (m_InternalCollection.empty())
            return std::nullopt;
        return m_InternalCollection.front();
    }
    T Pop() {
        if (m_InternalCollection.empty())
            throw std::logic_error("Stack empty.");
        T top = std::move(m_InternalCollection.front());
        m_InternalCollection.pop_front();
        return top;
    }
    void PushOverride(T item) {
        if (m_InternalCollection.empty())
            throw std::logic_error("Stack empty.");
        m_InternalCollection.front() = std::move(item);
    }
    void Remove(const T& item) {
        if (auto it = std::find(m_InternalCollection.begin(), m_InternalCollection.end(), item);
            it != m_InternalCollection.end()) {
            m_InternalCollection.erase(it);
        }
    }
    // Without a predicate: clear. Otherwise test a snapshot, top to bottom, and remove each accepted item.
    void RemoweAll(const std::function<bool(const T&)>& predicate = nullptr) {
        if (!predicate) {
            Clear();
            return;
        }
        const std::vector<T> snapshot = ToArray();
        for (const T& item : snapshot) {
            if (predicate(item))
                Remove(item);
        }
    }
    bool Contains(const T& item) const {
        return std::find(m_InternalCollection.begin(), m_InternalCollection.end(), item) !=
               m_InternalCollection.end();
    }
    void Clear() { m_InternalCollection.clear(); }
    std::vector<T> ToArray() const { return {m_InternalCollection.begin(), m_InternalCollection.end()}; }

    auto begin() const { return m_InternalCollection.begin(); }
    auto end() const { return m_InternalCollection.end(); }

private:
    std::int32_t m_MaxSize;
    std::list<T> m_InternalCollection;
};

}  // namespace Orvel::Utils

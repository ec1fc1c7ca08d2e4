#pragma once
// The argument pack of a broadcast. Listeners receive it by value, so Next advances only their own copy.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/OrvelLog.h"

namespace Orvel::Utils {

class EventParams {
public:
    // No argument array at all (what the loading screen sends).
    EventParams() = default;
    explicit EventParams(std::vector<std::any> args)
        : m_Args(std::make_shared<const std::vector<std::any>>(std::move(args))) {}
    static EventParams Empty() { return EventParams(std::vector<std::any>{}); }

    std::size_t Count() const { return m_Args ? m_Args->size() : 0; }
    bool HasArgs() const { return m_Args != nullptr; }
    const std::any& operator[](std::size_t index) const { return m_Args->at(index); }

    // The argument at `index` if it is a T; an index past the end logs "Index is {0} but args count is {1}".
    template <class T>
    std::optional<T> ElementAt(std::size_t index) const {
        if (index < Count()) {
            if (const T* value = std::any_cast<T>(&(*m_Args)[index]))
                return *value;
            return std::nullopt;
        }
        OrvelLog::LogErrorFormat("Index is {0} but args count is {1}", index, Count());
        return std::nullopt;
    }
    template <class T>
    std::optional<T> Next() {
        return ElementAt<T>(m_CurrentPosition++);
    }
    template <class T>
    std::optional<T> FirstOf() const {
        for (std::size_t i = 0; i < Count(); ++i) {
            if (const T* value = std::any_cast<T>(&(*m_Args)[i]))
                return *value;
        }
        return std::nullopt;
    }

    auto begin() const { return m_Args ? m_Args->begin() : kNone.begin(); }
    auto end() const { return m_Args ? m_Args->end() : kNone.end(); }

private:
    static inline const std::vector<std::any> kNone{};
    std::shared_ptr<const std::vector<std::any>> m_Args;
    std::uint32_t m_CurrentPosition = 0;
};

}  // namespace Orvel::Utils

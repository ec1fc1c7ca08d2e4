#pragma once
// The registry of registered infos: per info type, a live list in registration order, announced on
// NewInfoAdded and InfoRemoved (executed after the list changed). A list once created is never replaced,
// so callers may keep and iterate it in place.
#include <list>
#include <optional>
#include <typeindex>
#include <unordered_map>

#include "infosystems/Singleton.h"
#include "reactive/Command.h"

namespace Tarnwick::Common::InfoSystems::InfoImplementation {
template <class T = void>
class BaseInfoCore;
}

namespace Tarnwick::Common::InfoSystems::SystemImplementation {

using InfoList = std::list<InfoImplementation::BaseInfoCore<>*>;
using InfoNode = std::optional<InfoList::iterator>;

struct InfoData {
    std::type_index type;
    InfoImplementation::BaseInfoCore<>* info;
};

// A typed view of a live list.
template <class T>
class InfoListView {
public:
    explicit InfoListView(const InfoList& list) : _list(&list) {}
    class Iterator {
    public:
        explicit Iterator(InfoList::const_iterator it) : _it(it) {}
        T& operator*() const { return static_cast<T&>(**_it); }
        Iterator& operator++() {
            ++_it;
            return *this;
        }
        bool operator==(const Iterator& o) const { return _it == o._it; }

    private:
        InfoList::const_iterator _it;
    };
    Iterator begin() const { return Iterator(_list->begin()); }
    Iterator end() const { return Iterator(_list->end()); }
    std::size_t size() const { return _list->size(); }
    bool empty() const { return _list->empty(); }
    const InfoList& Raw() const { return *_list; }

private:
    const InfoList* _list;
};

class Infos final : public Singleton<Infos> {
    ENGINE_TYPE(Infos, engine::Component)

public:
    rx::Command<InfoData> NewInfoAdded;
    rx::Command<InfoData> InfoRemoved;

    template <class T>
    void AddInfo(T* newInfo, InfoNode& node) {
        Add(std::type_index(typeid(T)), newInfo, node);
    }
    template <class T>
    void RemoveInfo(T* info, InfoNode& node) {
        Remove(std::type_index(typeid(T)), info, node);
    }
    InfoList& GetInfosOfType(std::type_index type) { return _infos[type]; }

    bool _logDebug = false;

private:
    void Add(std::type_index type, InfoImplementation::BaseInfoCore<>* info, InfoNode& node);
    void Remove(std::type_index type, InfoImplementation::BaseInfoCore<>* info, InfoNode& node);

    // Node-based: lists keep their address as other types are added.
    std::unordered_map<std::type_index, InfoList> _infos;
};

}  // namespace Tarnwick::Common::InfoSystems::SystemImplementation

#pragma once
// Record types: plain data loaded from content/records/ files `{"type": "CoreConfig", ...fields}`. A field
// the file does not give keeps the record's default (its member initialiser). Records are assets: loaded
// once per runtime and shared (`AssetRef<CoreConfig>` or `assets.Load<CoreConfig>("records/core.json")`).
// Registration is explicit, per folder, like component types:
//   records.Register<CoreConfig>();            // content name "CoreConfig" (the simple type name)
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/content/Assets.h"
#include "engine/reflect/FieldTable.h"

namespace engine {

struct RecordType {
    std::string name;
    std::type_index type = typeid(void);
    const TypeFields* fields = nullptr;
    std::function<std::shared_ptr<void>()> make;
    std::function<LoadedAsset(std::shared_ptr<void>)> wrap;
};

class RecordTypes {
public:
    // `name` defaults to the last part of the type's full name. Registering twice is a logic_error.
    template <DescribesFields T>
    void Register(std::string name = {});

    const RecordType* Find(std::string_view name) const;
    const std::deque<RecordType>& All() const { return _types; }

    // The loader of records/ files (installed by RegisterEngineContentTypes).
    LoadedAsset Load(AssetLoad& load) const;

private:
    void Add(RecordType type);
    std::deque<RecordType> _types;
};

template <DescribesFields T>
void RecordTypes::Register(std::string name) {
    RecordType t;
    const std::string full = TypeNameOf<T>();
    t.name = name.empty()
                 ? std::string(full.substr(full.rfind('.') == std::string::npos ? 0 : full.rfind('.') + 1))
                 : std::move(name);
    t.type = typeid(T);
    t.fields = &FieldsOf<T>();
    t.make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    t.wrap = [name = t.name](std::shared_ptr<void> v) {
        return LoadedAsset::Of<T>(std::static_pointer_cast<const T>(std::static_pointer_cast<T>(v)), name);
    };
    Add(std::move(t));
}

}  // namespace engine

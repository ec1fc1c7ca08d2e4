/*
 * Builds the fixture that the manager tests run in: a headless runtime whose assets, settings and
 * log output are private to one test. A test opens the store if it needs one, writes records, then
 * adds managers, and reads results through the resolved contracts, the captured log and the closed
 * database file. Pages have to be written before the config object, because the config takes its
 * page list from the paths gathered so far. The contracts come from registries outside the
 * runtime, so they are looked up afresh on each call.
 */
#pragma once
// A fresh headless world per test with the managers' content types registered, a temp content root
// (records written by the test, WAV clips synthesised into sounds/), a temp profile folder with the
// settings store opened in it, and a record of every engine log message.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/App.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/SettingsStoreHolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/content/RecordTypes.h"
#include "managers/AudioOutput.h"
#include "managers/MCollection.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MSound.h"
#include "managers/ManagersContentTypes.h"
#include "modules/vibrations/CVibrationsManager.h"

namespace managerstest {

namespace M = Orvel::HyperCasualTemplate::Managers;
namespace C = Orvel::HyperCasualTemplate::Configs;
using Orvel::HyperCasualTemplate::App;
using Tarnwick::Common::Modules::Modules;
using Tarnwick::Common::Modules::Vibrations::CVibrationsManager;

// The name combines kind, process id and test name, so parallel test processes do not collide. A
// second call with the same kind inside one test returns the same path and wipes what the first
// call left there, so a restarted world must be handed the earlier profile path. It needs a
// running test, since current_test_info() is null outside one.
inline std::filesystem::path TempDir(const char* kind) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("wc-managers-") + kind + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A stored value read straight from the database file (the store must be closed: it holds the file
// exclusively).
struct StoredValue {
    int type = 0;  // 1 int, 2 float, 3 string
    std::string text;
};

// An absent key gives nullopt without failing the test, while a file that cannot be opened also
// records a failure. The value is cast to text so that one comparison serves ints, floats and
// strings, with the type column telling them apart.
inline std::optional<StoredValue> ReadStored(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it still has to be closed.
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << file;
        return std::nullopt;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, CAST(value AS TEXT) FROM settings WHERE key = ?", -1, &stmt,
                       nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<StoredValue> out;
    // The column text belongs to the statement, so it is copied into the result before the
    // statement is finalized.
    if (sqlite3_step(stmt) == SQLITE_ROW)
        out = StoredValue{sqlite3_column_int(stmt, 0),
                          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))};
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

class World {
public:
    // `profile` may be shared between two worlds in a row (a restart of the game).
    explicit World(std::filesystem::path profile = TempDir("profile")) : profileDir(std::move(profile)) {
        // Errors that reach the scheduler are kept as "name: description", which lets a test check
        // that a set-up failed and which field was named.
        rt.Scheduler().SetUnhandledErrorSink([this](std::string_view name, std::exception_ptr error) {
            unhandled.push_back(std::string(name) + ": " + engine::Logger::Describe(error));
        });
        logSubscription = rt.Log().Subscribe([this](const engine::LogMessage& m) {
            log.push_back({m.kind, std::string(m.text)});
        });
        Orvel::Utils::OrvelLog::SetGateOpen(true);
        engine::RegisterEngineContentTypes(rt);
        M::RegisterManagersContentTypes(rt);
        // Asset paths in records and tests are relative to this root, so "records/core.json"
        // resolves inside the temp folder.
        assets.SetRoot(contentDir);
        for (const char* name : {"click", "pop", "thud", "win", "fail", "flipper", "hit", "music"})
            WriteClip(name);
    }
    ~World() {
        // The log vector is declared after the runtime and so is destroyed before it. Without
        // this, a message logged while the runtime shuts down would be appended to a dead vector.
        logSubscription.Dispose();
        // The profile folder is left in place, because a second world may open it to play the
        // restarted game.
        std::filesystem::remove_all(contentDir);
    }

    void Write(const std::string& assetPath, const std::string& text) const {
        const auto file = contentDir / assetPath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void WriteClip(const std::string& name) const {
        engine::audio::AudioClip clip;
        clip.name = name;
        clip.samples.assign(4410, 0);  // 0.1 s of silence
        std::filesystem::create_directories(contentDir / "sounds");
        engine::audio::SaveWav((contentDir / "sounds" / (name + ".wav")).string(), clip);
    }

    engine::SettingsStore& OpenStore(std::int64_t maxSizeBytes = 0) {
        return rt.Holder<M::SettingsStoreHolder>()->Open(profileDir, maxSizeBytes);
    }
    engine::SettingsStore& Store() { return M::SettingsStoreHolder::Of(rt); }
    // Closes the store and reads one key from its file.
    std::optional<StoredValue> Stored(const std::string& key) {
        rt.Holder<M::SettingsStoreHolder>()->Close();
        return ReadStored(profileDir / engine::SettingsStore::kDefaultFileName, key);
    }

    // Pages of the given sizes with the given prices (weight 1 each unless given).
    void WritePages(const std::vector<int>& sizes, const std::vector<int>& prices = {100, 200}) {
        // Page p becomes records/page<p>.json with sizes[p] identical skins. Sizes {3, 2} give
        // page0 with three skins and page1 with two, both carrying the full price list. Commas go
        // before every entry but the first, so a size of 0 still yields a valid empty array. A
        // second call starts again at page0 and appends its paths once more.
        for (std::size_t p = 0; p < sizes.size(); ++p) {
            std::string skins;
            for (int i = 0; i < sizes[p]; ++i)
                skins += std::string(i ? "," : "") + R"({"preview": "sprites/skin.json", "weight": 1})";
            std::string priceText;
            for (std::size_t i = 0; i < prices.size(); ++i)
                priceText += (i ? "," : "") + std::to_string(prices[i]);
            Write("records/page" + std::to_string(p) + ".json",
                  R"({"type": "CollectionPageConfig", "skinItemConfigs": [)" + skins +
                      R"(], "skinPrices": [)" + priceText + "]}");
            pagePaths.push_back("records/page" + std::to_string(p) + ".json");
        }
    }

    M::MConfig& AddConfig(const std::string& core = R"({"type": "CoreConfig"})") {
        Write("records/core.json", core);
        auto& obj = rt.CreateObject("Config");
        // The object stays inactive while its references are filled in, so the component is
        // enabled with the core config and the pages already present.
        obj.SetActive(false);
        auto& config = obj.AddComponent<M::MConfig>();
        config.coreConfig = {"records/core.json", assets.Load<C::CoreConfig>("records/core.json")};
        for (const auto& path : pagePaths)
            config.collectionPagesConfig.emplace_back(path, assets.Load<C::CollectionPageConfig>(path));
        obj.SetActive(true);
        return config;
    }
    template <class T>
    T& AddManager(const char* name) {
        auto& obj = rt.CreateObject(name);
        return obj.AddComponent<T>();
    }
    // What the vibrations manager does when it starts: its contract, enabled, in Modules::All().
    std::shared_ptr<CVibrationsManager> AddVibrations() {
        auto& obj = rt.CreateObject("Vibrations");
        auto contract = CVibrationsManager::Get(&obj, "");
        // The switch is set before registration, so whoever receives the contract finds vibrations
        // already on.
        contract->VibrationsEnabled.Set(true);
        Modules::All().Register(contract);
        return contract;
    }
    // Config, data, collection and vibrations, all registered.
    void AddCore(const std::vector<int>& pageSizes = {3, 2}, const std::vector<int>& prices = {100, 200}) {
        // This must precede AddConfig, which copies the page paths collected here.
        WritePages(pageSizes, prices);
        AddConfig();
        AddManager<M::MData>("Data");
        AddManager<M::MCollection>("Collection");
        vibrations = AddVibrations();
    }

    // The pointer is empty until the manager has registered its contract, which SoundWorld relies
    // on to prove that the sound manager waits.
    std::shared_ptr<M::CData> Data() { return App::Common().Resolve<M::CData>(); }
    std::shared_ptr<M::CCollection> Collection() { return App::Common().Resolve<M::CCollection>(); }
    std::shared_ptr<M::CSound> Sound() { return App::Common().Resolve<M::CSound>(); }

    std::vector<std::string> Texts(engine::LogKind kind) const {
        std::vector<std::string> out;
        for (const auto& m : log) {
            if (m.kind == kind)
                out.push_back(m.text);
        }
        return out;
    }

    // Holds its own copy of the text, so it can be read after the logged message is gone.
    struct Logged {
        engine::LogKind kind;
        std::string text;
    };
    std::filesystem::path profileDir;
    std::filesystem::path contentDir = TempDir("content");
    std::ostringstream output;
    std::ostringstream diagnostics;
    // Declared after the two streams it writes to, so it is destroyed first and its pointers to
    // them stay valid throughout its life.
    engine::HeadlessRuntime rt{
        engine::HeadlessOptions{.logOutput = &output, .diagnosticsOutput = &diagnostics}};
    engine::Assets& assets = *rt.Holder<engine::Assets>();
    std::vector<std::string> pagePaths;
    std::shared_ptr<CVibrationsManager> vibrations;
    std::vector<Logged> log;
    std::vector<std::string> unhandled;
    rx::Disposable logSubscription;
};

}  // namespace managerstest

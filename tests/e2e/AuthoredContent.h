#pragma once
// The authored records the end-to-end expectations are computed from, read straight from the build's
// content folder: the core record (level list, level rewards, rate-us frequency) and the level templates'
// spawn zones. Nothing here repeats a figure a designer may retune.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2etest {

class AuthoredContent {
public:
    static const std::filesystem::path& Root() {
        static const std::filesystem::path root = WC_TEST_CONTENT_DIR;
        return root;
    }

    AuthoredContent() : _core(Read("records/core.json")) {}

    const nlohmann::json& Core() const { return _core; }
    int RateUsFrequency() const { return _core.at("rateUsFrequency").get<int>(); }
    int TemplateCount() const { return static_cast<int>(_core.at("levels").size()); }

    // levelRewards at the template index, the last entry standing in past the end of the table.
    int LevelReward(int templateIndex) const {
        const auto& rewards = _core.at("levelRewards");
        if (rewards.empty())
            return 0;
        const auto last = static_cast<int>(rewards.size()) - 1;
        return rewards.at(static_cast<std::size_t>(std::min(last, templateIndex))).get<int>();
    }

    // The skin collection's pages, in the order of the production scene's configuration.
    static std::vector<nlohmann::json> SkinPages() {
        std::vector<nlohmann::json> pages;
        for (const char* page : {"records/collection_page_1.json", "records/collection_page_2.json"})
            pages.push_back(Read(page));
        return pages;
    }

    // The skins of every page, page by page (the flat id order).
    static std::vector<nlohmann::json> Skins() {
        std::vector<nlohmann::json> skins;
        for (const auto& page : SkinPages())
            for (const auto& skin : page.at("skinItemConfigs"))
                skins.push_back(skin);
        return skins;
    }

    // The rewards of every enemy the template spawns: what a win's killed enemies pay as the bonus.
    int EnemyRewards(int templateIndex) const { return ZoneRewards(templateIndex, "enemySpawnZones"); }
    int MinionRewards(int templateIndex) const { return ZoneRewards(templateIndex, "minionSpawnZones"); }
    int EnemyCount(int templateIndex) const { return ZoneCount(templateIndex, "enemySpawnZones"); }
    int MinionCount(int templateIndex) const { return ZoneCount(templateIndex, "minionSpawnZones"); }

private:
    static nlohmann::json Read(const std::string& relative) {
        const auto file = Root() / relative;
        std::ifstream in(file);
        if (!in)
            throw std::runtime_error("cannot read authored content " + file.string());
        return nlohmann::json::parse(in);
    }

    nlohmann::json Level(int templateIndex) const {
        return Read(_core.at("levels").at(static_cast<std::size_t>(templateIndex)).get<std::string>());
    }

    static const nlohmann::json& LevelInfo(const nlohmann::json& level) {
        for (const auto& c : level.at("components")) {
            if (c.at("type") == "LevelInfo")
                return c;
        }
        throw std::runtime_error("level " + level.value("name", std::string("?")) + " has no LevelInfo");
    }

    // The object at "Root/child/..." of a template, or null.
    static const nlohmann::json* Find(const nlohmann::json& root, const std::string& path) {
        const nlohmann::json* at = &root;
        std::size_t from = 0;
        std::size_t slash = path.find('/');
        if (path.substr(0, slash) != root.value("name", std::string()))
            return nullptr;
        while (slash != std::string::npos) {
            from = slash + 1;
            slash = path.find('/', from);
            const std::string name = path.substr(from, slash == std::string::npos ? slash : slash - from);
            const nlohmann::json* next = nullptr;
            if (!at->contains("children"))
                return nullptr;
            for (const auto& child : at->at("children")) {
                if (child.value("name", std::string()) == name)
                    next = &child;
            }
            if (!next)
                return nullptr;
            at = next;
        }
        return at;
    }

    int ZoneCount(int templateIndex, const char* list) const {
        return static_cast<int>(LevelInfo(Level(templateIndex)).value(list, nlohmann::json::array()).size());
    }

    int ZoneRewards(int templateIndex, const char* list) const {
        const nlohmann::json level = Level(templateIndex);
        int sum = 0;
        for (const auto& path : LevelInfo(level).value(list, nlohmann::json::array())) {
            const nlohmann::json* zone = Find(level, path.get<std::string>());
            if (!zone)
                throw std::runtime_error("spawn zone " + path.get<std::string>() + " is not in its level");
            for (const auto& c : zone->value("components", nlohmann::json::array())) {
                if (c.at("type") == "SpawnZoneForEnemy")
                    sum += c.value("rewards", 0);
            }
        }
        return sum;
    }

    nlohmann::json _core;
};

}  // namespace e2etest

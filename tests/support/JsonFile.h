#pragma once
// Reads a JSON file a run wrote (report, state dump), keeping its keys in written order; shared by every
// suite.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

inline nlohmann::ordered_json ReadJsonFile(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::ordered_json::parse(in);
}

}  // namespace testsupport

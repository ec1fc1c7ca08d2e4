#pragma once
// Where a value being read from content came from, and where its problems go. Every content error names the
// file, the JSON path (RFC 6901 pointer) and what was expected:
//   content/levels/level03.json: /children/2/components/0/health: expected an integer, got "ten"
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Collects content errors; loading a whole content root reports all of them, not only the first.
class ContentErrors {
public:
    void Add(std::string message) { _messages.push_back(std::move(message)); }
    bool Empty() const { return _messages.empty(); }
    std::size_t Count() const { return _messages.size(); }
    const std::vector<std::string>& Messages() const { return _messages; }
    void Clear() { _messages.clear(); }

private:
    std::vector<std::string> _messages;
};

// A short description of a JSON value for error messages: the value itself when small, else its kind.
std::string DescribeJson(const nlohmann::json& value);

class ReadContext {
public:
    // `basePath` is the JSON pointer of the value being read when it is not the file's root.
    ReadContext(std::string file, ContentErrors& errors, void* loader = nullptr, std::string basePath = {})
        : _file(std::move(file)), _path(std::move(basePath)), _errors(&errors), _loader(loader) {}

    // Enters a member or an element; leaves it when the returned guard goes out of scope.
    class Scope {
    public:
        Scope(ReadContext& ctx, std::string_view key) : _ctx(ctx), _size(ctx._path.size()) {
            ctx._path += '/';
            for (char c : key) {
                if (c == '~')
                    ctx._path += "~0";
                else if (c == '/')
                    ctx._path += "~1";
                else
                    ctx._path += c;
            }
        }
        Scope(ReadContext& ctx, std::size_t index) : Scope(ctx, std::to_string(index)) {}
        ~Scope() { _ctx._path.resize(_size); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& _ctx;
        std::size_t _size;
    };

    void Error(std::string_view message) {
        _errors->Add(_file + ": " + (_path.empty() ? std::string("/") : _path) + ": " + std::string(message));
    }
    // "expected <what>, got <value>"
    void Expected(std::string_view what, const nlohmann::json& got) {
        Error("expected " + std::string(what) + ", got " + DescribeJson(got));
    }

    const std::string& File() const { return _file; }
    const std::string& Path() const { return _path; }
    ContentErrors& Errors() { return *_errors; }
    // The loader reading this file, for codecs that resolve references and assets.
    void* Loader() const { return _loader; }
    template <typename T>
    T* LoaderAs() const {
        return static_cast<T*>(_loader);
    }

private:
    std::string _file;
    std::string _path;
    ContentErrors* _errors;
    void* _loader;
};

}  // namespace engine

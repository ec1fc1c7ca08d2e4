#pragma once
// Test helpers: a journal kept as a runtime holder and components that write their handler calls into it.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessRuntime.h"

namespace enginetest {

struct Journal {
    std::vector<std::string> lines;
    std::string Take() {
        std::ostringstream out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            out << (i ? " " : "") << lines[i];
        lines.clear();
        return out.str();
    }
};

// Records every lifecycle step as "<tag>.<Handler>"; `hook` may act at a step.
class Rec : public engine::Component {
    ENGINE_TYPE(Rec, engine::Component)

public:
    explicit Rec(std::string tag = "?") : tag(std::move(tag)) {}
    std::string tag;
    std::function<void(Rec&, std::string_view)> hook;

    void Awake() override { Note("Awake"); }
    void OnEnabled() override { Note("OnEnabled"); }
    void Start() override { Note("Start"); }
    void OnDisabled() override { Note("OnDisabled"); }
    void OnDestroyed() override { Note("OnDestroyed"); }
    void OnApplicationQuit() override { Note("Quit"); }

protected:
    void Note(std::string_view handler) {
        if (auto* j = GetRuntime().FindHolder<Journal>())
            j->lines.push_back(tag + "." + std::string(handler));
        if (hook)
            hook(*this, handler);
    }
};

// Also records its per-frame handlers.
class Ticker : public Rec {
    ENGINE_TYPE(Ticker, Rec)

public:
    using Rec::Rec;
    void FixedUpdate() override { Note("Fixed"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("Late"); }
};

}  // namespace enginetest

/*
 * Holds the state behind the logging facade and feeds its message buffer. Init subscribes
 * HandleLog to the engine log, and HandleLog then stores the messages that pass the filter. When
 * the state cannot be reached, setters do nothing and getters return false, null or the Error
 * filter.
 */
#include "core/OrvelLog.h"

namespace Orvel::Utils {

namespace {

struct OrvelLogState {
    ExtendedStack<OrvelLog::Message> s_CurrentMessages{OrvelLog::c_BufferSize};
    bool GUIEnabled = false;
    bool HandlingEnabled = false;
    engine::LogKind LogFilter = engine::LogKind::Error;
    bool gateOpen = false;  // the shipped configuration: every write is discarded
    rx::Disposable handler;
};

// Null when there is no current runtime or it no longer supplies the holder, so callers test the
// result before use.
OrvelLogState* State() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    return runtime ? runtime->Holder<OrvelLogState>() : nullptr;
}

// Supplies the tag color for ToColoredString; kinds without a case of their own come out gray.
std::string_view ColorOf(engine::LogKind kind) {
    switch (kind) {
        case engine::LogKind::Error:
        case engine::LogKind::Exception:
            return "red";
        case engine::LogKind::Warning:
            return "yellow";
        default:
            return "gray";
    }
}

}  // namespace

std::string OrvelLog::Message::ToString() const {
    return fmt::format("[{0}] {1} : {2}", engine::ToString(Type), Condition, StackTrace);
}

std::string OrvelLog::Message::ToColoredString() const {
    return fmt::format("<color={0}>{1}</color>", ColorOf(Type), ToString());
}

// The setters called here act on the current runtime, so `runtime` has to be that one. The gate is
// left as it was.
void OrvelLog::Init(engine::Runtime& runtime) {
    auto& object = runtime.CreateObject("OrvelLog [Created in runtime]");
    object.AddComponent<OrvelLog>();
    runtime.DontDestroyOnLoad(object);
    if (auto* state = runtime.Holder<OrvelLogState>())
        state->s_CurrentMessages = ExtendedStack<Message>(c_BufferSize);
    SetHandlingEnabled(true);
    SetLogFilter(engine::LogKind::Error);
    SetGUIEnabled(false);
    runtime.Log().SetOutputEnabled(false);
}

void OrvelLog::SetLogFilter(engine::LogKind kind) {
    if (auto* s = State())
        s->LogFilter = kind;
}
engine::LogKind OrvelLog::LogFilter() {
    auto* s = State();
    return s ? s->LogFilter : engine::LogKind::Error;
}

void OrvelLog::SetHandlingEnabled(bool value) {
    auto* s = State();
    if (!s)
        return;
    s->HandlingEnabled = value;
    // Disposing before subscribing keeps a second call with true from storing every message twice.
    s->handler.Dispose();
    s->handler = {};
    if (value)
        s->handler = engine::Runtime::Current().Log().Subscribe(&OrvelLog::HandleLog);
}
bool OrvelLog::HandlingEnabled() {
    auto* s = State();
    return s && s->HandlingEnabled;
}

bool OrvelLog::GUIEnabled() {
    auto* s = State();
    return s && s->GUIEnabled;
}
void OrvelLog::SetGUIEnabled(bool value) {
    if (auto* s = State())
        s->GUIEnabled = value;
}

void OrvelLog::Clear() {
    if (auto* s = State())
        s->s_CurrentMessages.Clear();
}

const ExtendedStack<OrvelLog::Message>* OrvelLog::CurrentMessages() {
    auto* s = State();
    return s ? &s->s_CurrentMessages : nullptr;
}

bool OrvelLog::GateOpen() {
    auto* s = State();
    return s && s->gateOpen;
}
void OrvelLog::SetGateOpen(bool open) {
    if (auto* s = State())
        s->gateOpen = open;
}

void OrvelLog::HandleLog(const engine::LogMessage& message) {
    auto* s = State();
    if (!s)
        return;
    // Kinds are compared by numeric value: those at or below LogFilter pass. Exceptions are tested
    // apart, so no filter can drop them.
    if (message.kind != engine::LogKind::Exception &&
        static_cast<int>(message.kind) > static_cast<int>(s->LogFilter))
        return;
    // The gate plays no part here. With 100 messages stored, the next push drops the oldest.
    s->s_CurrentMessages.Push(
        Message(message.kind, std::string(message.text), std::string(message.stackTrace)));
}

// An empty predicate clears the whole buffer.
void OrvelLog::RemoveAll(const std::function<bool(const Message&)>& predicate) {
    if (auto* s = State())
        s->s_CurrentMessages.RemoweAll(predicate);
}

void RegisterOrvelLog(engine::Runtime& runtime) {
    runtime.AddStartupHook([](engine::Runtime& rt) { OrvelLog::Init(rt); });
}

}  // namespace Orvel::Utils

#pragma once
// The subscriber list under every hot stream (subjects, commands, properties).
//
// Dispatch works on a snapshot taken when it begins, without copying anything: subscribers are appended, and
// a dispatch visits only the first N entries that existed when it began, so one added meanwhile first hears
// the next value. Disposal marks an entry dead (a dead entry is skipped at once, even in the dispatch under
// way) and the list is compacted only when no dispatch is running, so indices stay stable. A subscriber's
// callbacks are destroyed when it is disposed, or when its current call returns if it disposes itself.
// An exception thrown by a subscriber ends the dispatch and propagates to whoever emitted.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "reactive/Disposable.h"

namespace rx::detail {

template <typename T>
class StreamCore;

template <typename T>
class SubscriberNode final : public DisposableState {
public:
    SubscriberNode(std::function<void(const T&)> onNext, std::function<void()> onCompleted,
                   std::weak_ptr<StreamCore<T>> core)
        : onNext(std::move(onNext)), onCompleted(std::move(onCompleted)), core(std::move(core)) {}

    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;
    std::weak_ptr<StreamCore<T>> core;
    int running = 0;  // calls of this subscriber under way (re-entrant dispatch nests them)
    bool alive = true;

    void ReleaseCallbacksWhenIdle() {
        if (running == 0) {
            // Moved out first: destroying a capture may re-enter this node (dispose a handle to itself).
            auto next = std::move(onNext);
            auto completed = std::move(onCompleted);
            onNext = nullptr;
            onCompleted = nullptr;
        }
    }

protected:
    void DisposeImpl() override;
};

template <typename T>
class StreamCore : public std::enable_shared_from_this<StreamCore<T>> {
public:
    using Node = SubscriberNode<T>;

    StreamCore() = default;
    StreamCore(const StreamCore&) = delete;
    StreamCore& operator=(const StreamCore&) = delete;
    virtual ~StreamCore() {
        // Subscribers outliving their source hear nothing more; their callbacks go now, which also breaks any
        // cycle through a subscription handle that a callback keeps.
        for (auto& node : _nodes) {
            node->alive = false;
            node->ReleaseCallbacksWhenIdle();
        }
    }

    bool IsCompleted() const { return _completed; }
    bool HasSubscribers() const {
        for (const auto& node : _nodes) {
            if (node->alive)
                return true;
        }
        return false;
    }

    // Adds a subscriber. On a completed stream `onCompleted` runs at once and the handle is empty.
    // `node` receives the new node (null when completed), for sources that deliver a first value to it.
    Disposable Add(std::function<void(const T&)> onNext, std::function<void()> onCompleted,
                   Node** node = nullptr) {
        if (node)
            *node = nullptr;
        if (_completed) {
            if (onCompleted)
                onCompleted();
            return {};
        }
        auto created =
            std::make_shared<Node>(std::move(onNext), std::move(onCompleted), this->weak_from_this());
        _nodes.push_back(created);
        if (node)
            *node = created.get();
        return Disposable(std::move(created));
    }

    void Emit(const T& value) {
        if (_completed)
            return;
        auto keep = this->shared_from_this();  // a subscriber may destroy the stream's owner
        DispatchGuard guard(*this);
        const std::size_t count = _nodes.size();
        for (std::size_t i = 0; i < count; ++i) {
            Node* node = _nodes[i].get();
            if (node->alive && node->onNext)
                Call(*node, [&] { node->onNext(value); });
        }
    }

    // Delivers one value to one subscriber (a property's replay of its current value).
    void EmitTo(Node& node, const T& value) {
        auto keep = this->shared_from_this();
        DispatchGuard guard(*this);
        if (node.alive && node.onNext)
            Call(node, [&] { node.onNext(value); });
    }

    void Complete() {
        if (_completed)
            return;
        _completed = true;
        auto keep = this->shared_from_this();
        {
            DispatchGuard guard(*this);
            const std::size_t count = _nodes.size();
            for (std::size_t i = 0; i < count; ++i) {
                Node* node = _nodes[i].get();
                if (node->alive && node->onCompleted)
                    Call(*node, [&] { node->onCompleted(); });
            }
        }
        for (std::size_t i = 0; i < _nodes.size(); ++i) {
            _nodes[i]->alive = false;
            _nodes[i]->ReleaseCallbacksWhenIdle();
        }
        _dirty = true;
        Compact();
    }

    void OnNodeDisposed() {
        _dirty = true;
        Compact();
    }

private:
    struct DispatchGuard {
        StreamCore& core;
        explicit DispatchGuard(StreamCore& c) : core(c) { ++core._dispatchDepth; }
        ~DispatchGuard() {
            if (--core._dispatchDepth == 0)
                core.Compact();
        }
    };

    template <typename F>
    static void Call(Node& node, F&& call) {
        struct RunningGuard {
            Node& n;
            ~RunningGuard() {
                if (--n.running == 0 && !n.alive)
                    n.ReleaseCallbacksWhenIdle();
            }
        };
        ++node.running;
        RunningGuard guard{node};
        call();
    }

    void Compact() {
        if (_dispatchDepth > 0 || !_dirty)
            return;
        _dirty = false;
        std::erase_if(_nodes, [](const std::shared_ptr<Node>& n) { return !n->alive; });
    }

    std::vector<std::shared_ptr<Node>> _nodes;
    int _dispatchDepth = 0;
    bool _dirty = false;
    bool _completed = false;
};

template <typename T>
void SubscriberNode<T>::DisposeImpl() {
    alive = false;
    ReleaseCallbacksWhenIdle();
    if (auto c = core.lock())
        c->OnNodeDisposed();
}

}  // namespace rx::detail

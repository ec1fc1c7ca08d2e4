#pragma once
// A vector of trivially copyable values whose first N live inside the owner: the entity library's
// per-member bookkeeping (the sets a member is in, an entity's component types) is read on every component
// toggle, for thousands of entities a frame, and keeping it in the object the code has just touched saves a
// cache miss per read. Past N it moves to the heap (doubling) and stays there. It neither moves nor copies,
// so its owner must not either (the library's members never do).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace RxECS::Core {

template <class T, std::size_t N>
class InlineVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                  "InlineVector holds plain values");
    static_assert(N > 0);

public:
    InlineVector() = default;
    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;

    T* begin() { return _data; }
    T* end() { return _data + _size; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _size; }
    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T& operator[](std::size_t i) { return _data[i]; }
    const T& operator[](std::size_t i) const { return _data[i]; }
    T& back() { return _data[_size - 1]; }
    const T& back() const { return _data[_size - 1]; }

    void push_back(const T& value) {
        if (_size == _capacity)
            Grow();
        _data[_size++] = value;
    }
    void pop_back() { --_size; }
    void clear() { _size = 0; }

private:
    void Grow() {
        const std::size_t capacity = std::size_t{_capacity} * 2;
        auto heap = std::make_unique<T[]>(capacity);
        std::copy(_data, _data + _size, heap.get());
        _heap = std::move(heap);
        _data = _heap.get();
        _capacity = static_cast<std::uint32_t>(capacity);
    }

    T _inline[N];
    std::unique_ptr<T[]> _heap;
    T* _data = _inline;
    std::uint32_t _size = 0;
    std::uint32_t _capacity = N;
};

}  // namespace RxECS::Core

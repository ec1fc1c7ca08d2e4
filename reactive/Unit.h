#pragma once
// The value of a stream that carries nothing (a value-less command, a timer tick).

namespace rx {

struct Unit {
    bool operator==(const Unit&) const = default;
};

}  // namespace rx

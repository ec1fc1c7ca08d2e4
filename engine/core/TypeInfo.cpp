/*
 * Turns the compiler's signature text for a type into a dotted name, and answers is-a questions by
 * walking descriptors. DottedNameFromSignature cuts out the type, drops anonymous namespaces and
 * replaces the "::" separators; the constructor then takes the simple name from the result through
 * LastSegment. IsA needs no names at all: it compares descriptor addresses and recurses through
 * the base getters.
 */
#include "engine/core/TypeInfo.h"

namespace engine {

namespace detail {

namespace {
// Removes the compiler's spelling of anonymous namespaces ("{anonymous}::" for GCC, "(anonymous
// namespace)::" for Clang).
std::string StripAnonymous(std::string s) {
    for (std::string_view marker :
         {std::string_view("{anonymous}::"), std::string_view("(anonymous namespace)::")}) {
        for (auto pos = s.find(marker); pos != std::string::npos; pos = s.find(marker))
            s.erase(pos, marker.size());
    }
    return s;
}
}  // namespace

std::string DottedNameFromSignature(std::string_view pretty) {
    // GCC: "... [with T = A::B; std::string_view = ...]"; Clang: "... [T = A::B]".
    auto start = pretty.find("T = ");
    if (start == std::string_view::npos)
        return std::string(pretty);
    start += 4;
    int depth = 0;
    std::size_t end = start;
    for (; end < pretty.size(); ++end) {
        const char c = pretty[end];
        // Brackets are counted so that a ']' or ';' inside template arguments does not end the
        // name: the ']' in "Foo<int [3]>" is met at depth 1 and kept.
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && (c == ';' || c == ']'))
            break;
    }
    std::string raw = StripAnonymous(std::string(pretty.substr(start, end - start)));
    std::string out;
    out.reserve(raw.size());
    depth = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        // Only separators outside template arguments change, so "A::B<C::D>" becomes "A.B<C::D>".
        if (depth == 0 && c == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            out += '.';
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

std::string_view LastSegment(std::string_view dotted) {
    int depth = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < dotted.size(); ++i) {
        const char c = dotted[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && (c == '.' || c == '+'))
            cut = i + 1;
    }
    return dotted.substr(cut);
}

}  // namespace detail

// _name is cut from _fullName, which must therefore stay declared before it in the class: members
// are initialised in declaration order, not in the order of this list.
TypeInfo::TypeInfo(std::string fullName, std::vector<Getter> bases, std::uint32_t phases)
    : _fullName(std::move(fullName)),
      _name(detail::LastSegment(_fullName)),
      _bases(std::move(bases)),
      _phases(phases) {}

bool TypeInfo::IsA(const TypeInfo& other) const {
    if (this == &other)
        return true;
    for (Getter base : _bases) {
        if (base().IsA(other))
            return true;
    }
    return false;
}

}  // namespace engine

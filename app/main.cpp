// The wobblecrash executable. For now it only reports what it is; the game arrives with the engine.
#include <cstdio>

int main() {
    std::puts("wobblecrash: the game is not built yet");
    return 0;
}

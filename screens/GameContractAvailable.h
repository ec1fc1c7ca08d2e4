#pragma once
// The screens that drive the game flow need the game contract CGame (managers/MGame.h), which lands in a
// separate change; until it is in the tree those screens are left out of the build.
#if __has_include("managers/MGame.h")
#define WC_SCREENS_HAVE_CGAME 1
#else
#define WC_SCREENS_HAVE_CGAME 0
#endif

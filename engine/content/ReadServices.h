#pragma once
// What content codecs reach through ReadContext::Loader() while a file is read: the runtime, its assets, and
// (in scenes and templates) the tree being built, which resolves object references after the whole file's
// objects exist.
#include "engine/core/RuntimeFwd.h"
namespace engine {

class Assets;
class TreeLoader;

struct ReadServices {
    Runtime* runtime = nullptr;
    Assets* assets = nullptr;
    TreeLoader* tree = nullptr;  // null while reading a record
};

}  // namespace engine

#pragma once
// Opening a web or store link outside the game. The runtime holds one opener; by default it hands the link
// to the desktop's opener program (xdg-open, started without a shell, so the link is never interpreted as
// a command) when a desktop session is present, and only logs it otherwise (headless runs). Tests and other
// platforms replace it with SetOpener.
#include <functional>
#include <string>

#include "engine/core/RuntimeFwd.h"

namespace Orvel::HyperCasualTemplate::Screens {

class ExternalLinks {
public:
    using Opener = std::function<void(const std::string& link)>;

    static ExternalLinks& Of(engine::Runtime& runtime);

    void Open(const std::string& link);
    void SetOpener(Opener opener) { _opener = std::move(opener); }

private:
    Opener _opener;
};

}  // namespace Orvel::HyperCasualTemplate::Screens

#pragma once
// `wobblecrash validate [DIR]`: checks a whole content root. Each error goes on its own line to `errors`
// (the diagnostics channel: stderr); the result is exit code 1 when there is any, else 0 with the summary
// "content OK: N files checked" on `out`.
#include <filesystem>
#include <functional>
#include <iosfwd>

#include "app/InstallLayout.h"
#include "engine/core/RuntimeFwd.h"

namespace app {

// `registerTypes` defaults to RegisterAllTypes (tests pass their own).
int RunValidate(const std::filesystem::path& dir, std::ostream& out, std::ostream& errors,
                const std::function<void(engine::Runtime&)>& registerTypes = {});

}  // namespace app

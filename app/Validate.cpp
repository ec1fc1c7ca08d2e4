/*
 * Validates a content directory inside a headless runtime that lives only for the call. Types are
 * registered first, then the root is set and the physics layers applied, and only then is the
 * content checked. Set-up failures and content errors share one exit code.
 */
#include "app/Validate.h"

#include <ostream>
#include <sstream>

#include "app/ExitCode.h"
#include "app/InstallLayout.h"
#include "app/Registration.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentValidation.h"
#include "engine/physics/PhysicsContentTypes.h"

namespace app {

int RunValidate(const std::filesystem::path& dir, std::ostream& out, std::ostream& errors,
                const std::function<void(engine::Runtime&)>& registerTypes) {
    // Swallows the engine's log so that only results reach the caller's streams. The options keep
    // its address, so it must be declared before the runtime and outlive it.
    std::ostringstream quiet;
    engine::HeadlessOptions options;
    options.logOutput = &quiet;
    options.diagnosticsOutput = &errors;
    engine::HeadlessRuntime runtime(options);
    if (registerTypes)
        registerTypes(runtime);
    else
        RegisterAllTypes(runtime);
    try {
        runtime.Holder<engine::Assets>()->SetRoot(dir);
        // Content names layers; the authored layer table gives those names, as in the game.
        engine::ApplyAuthoredPhysicsLayers(runtime);
    } catch (const std::exception& e) {
        errors << e.what() << "\n";
        return kExitContentErrors;
    }
    // Collects the errors, so one run can report several.
    engine::ContentErrors found;
    const engine::ValidationResult result = engine::ValidateContent(runtime, found);
    for (const std::string& message : found.Messages())
        errors << message << "\n";
    if (!found.Empty()) {
        errors << found.Count() << (found.Count() == 1 ? " content error" : " content errors") << " in "
               << dir.generic_string() << "\n";
        return kExitContentErrors;
    }
    out << "content OK: " << result.checked << " files checked";
    // Skipped files do not fail the run; they only extend the summary, as in "12 files checked (2
    // skipped: ...)".
    if (result.skipped) {
        out << " (" << result.skipped << " skipped: no checker for";
        for (const std::string& k : result.skippedKinds)
            out << " " << k;
        out << ")";
    }
    out << "\n";
    return kExitOk;
}

}  // namespace app

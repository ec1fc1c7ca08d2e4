#pragma once
// `wobblecrash render-previews DIR`: renders the preview sprite of every skin of the collection with the
// game's own renderer into DIR/<skin name>.png, a transparent PNG of kPreviewSize pixels: the ball template
// dressed in the skin (BallSkin), lit like the arena, shot by RenderToTexture. The skins are those of the
// pages the production scene's configuration manager lists. The committed previews under
// content/sprites/skins/ are made this way:
//
//   build/wobblecrash render-previews content/sprites/skins
//
// Needs a display (it opens a hidden window for its GL context; under CI, Xvfb). Returns the exit code: 0
// when every preview was written, 2 for a bad folder or no window, 1 when the content or a shot fails.
#include <filesystem>
#include <iosfwd>

namespace app {

inline constexpr int kPreviewSize = 256;

int RunRenderPreviews(const std::filesystem::path& contentDir, const std::filesystem::path& outDir,
                      std::ostream& out, std::ostream& errors);

}  // namespace app

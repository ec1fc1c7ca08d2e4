// The game as a player sees it: the real content in a hidden window under Xvfb, drawn by the GL renderer, and
// the checks read the picture, not the values behind it. One run walks the lobby (and its settings menu),
// play (a figure's health bar after a hit, the level's progress bar), the win and fail screens and the
// rate-us dialog; every picture is also searched for the missing-sprite placeholder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "SdlTestSupport.h"
#include "app/GameSession.h"
#include "app/HeadlessClickResolver.h"
#include "core/App.h"
#include "core/Modules.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Ball.h"
#include "gameplay/CameraShake.h"
#include "gameplay/HPBar.h"
#include "gameplay/HumanRagdoll.h"
#include "gui/CGUI.h"
#include "gui/GuiControllerBase.h"
#include "gui/IGuiManager.h"
#include "managers/MGame.h"
#include "screens/GameScreen.h"
#include "screens/LobbyScreen.h"
#include "screens/RateUsScreen.h"
#include "screens/SkinsScreen.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;
using engine::render::Image;
using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CGame;
using Orvel::Wobblecrash::Components::HPBar;
using Orvel::Wobblecrash::Components::HumanRagdoll;
namespace Screens = Orvel::HyperCasualTemplate::Screens;

using Pixel = std::array<std::uint8_t, 4>;

// Colours as authored (the HP bar fill of an enemy, the progress bar fill), within a tolerance.
bool Near(Pixel p, Color c, int tolerance = 30) {
    const auto channel = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    return std::abs(p[0] - channel(c.r)) <= tolerance && std::abs(p[1] - channel(c.g)) <= tolerance &&
           std::abs(p[2] - channel(c.b)) <= tolerance;
}

bool Magenta(Pixel p) {
    return p[0] > 180 && p[1] < 70 && p[2] > 180;
}

// Screen pixels of a rectangle, clipped to the picture.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

int Count(const Image& shot, Box b, const std::function<bool(Pixel)>& match) {
    int n = 0;
    for (int y = std::max(b.y0, 0); y < std::min(b.y1, shot.height); ++y)
        for (int x = std::max(b.x0, 0); x < std::min(b.x1, shot.width); ++x)
            n += match(shot.Pixel(x, y)) ? 1 : 0;
    return n;
}

int Luminance(Pixel p) {
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
}

class GameWindow {
public:
    bool Start(std::unique_ptr<sdl::SdlWindow> window) {
        _scene.Open(std::move(window));
        Runtime& rt = *_scene.runtime;
        rt.AddModule<audio::AudioModule>();  // the silent backend
        app::Options options;
        options.mode = app::Mode::Headless;  // links are recorded, never opened
        options.profileDir = (_folder.Path() / "profile").string();
        options.contentDir = std::string(WC_TEST_CONTENT_DIR);
        options.seed = 1;
        app::GamePaths paths;
        std::ostringstream errors;
        if (app::PrepareProfile(options, paths, errors) != 0) {
            ADD_FAILURE() << errors.str();
            return false;
        }
        app::InstallGame(rt, options, paths);
        return true;
    }

    Runtime& Rt() { return *_scene.runtime; }

    bool StepUntil(const std::function<bool()>& done, int frames, const std::string& what) {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            Rt().Frame();
        }
        ADD_FAILURE() << "no " << what << " within " << frames << " frames";
        return false;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            Rt().Frame();
    }

    // Draws one more frame and returns it; the picture is searched for the missing-sprite checker.
    // WC_RENDER_SHOTS names a folder that keeps the pictures (they go with the temp folder otherwise).
    Image Shot(const std::string& name) {
        const char* keep = std::getenv("WC_RENDER_SHOTS");
        const auto path = (keep && *keep ? std::filesystem::path(keep) : _folder.Path()) / (name + ".png");
        _scene.platform->RequestScreenshot(path.string());
        Rt().Frame();
        Image shot = render::LoadImageFile(path.string());
        EXPECT_LT(Count(shot, {0, 0, shot.width, shot.height}, Magenta), 20)
            << name << ": a sprite that failed to load is drawn (the magenta checker); see " << path;
        return shot;
    }

    template <class T>
    T* Shown(std::string_view type) {
        auto* c = app::FindLiveController(Rt(), type);
        if (!c || c->IsHidden() || !c->GetObject().ActiveInHierarchy())
            return nullptr;
        return dynamic_cast<T*>(c);
    }

    // The screen box of a UI rectangle: overlay canvases are laid out in screen pixels; world-space ones
    // are projected by the main camera.
    Box ScreenBox(const ui::RectTransform& rect, bool world) {
        const std::array<Vec3, 4> corners = rect.WorldCorners();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (Vec3 c : corners) {
            if (world)
                c = render::Camera::Main(Rt())->WorldToScreenPoint(c);
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x);
            y1 = std::max(y1, c.y);
        }
        return {static_cast<int>(x0) - 1, static_cast<int>(y0) - 1, static_cast<int>(x1) + 2,
                static_cast<int>(y1) + 2};
    }

private:
    testsupport::TempFolder _folder;
    wc_test::WindowScene _scene;
};

// The view's four corner pixels (a few pixels in) are dimmed compared with the picture before.
void ExpectCornersDimmed(const Image& before, const Image& after, const std::string& what) {
    const int w = after.width, h = after.height;
    const std::array<std::array<int, 2>, 4> corners{{{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}}};
    for (const auto& [x, y] : corners) {
        EXPECT_LT(Luminance(after.Pixel(x, y)), Luminance(before.Pixel(x, y)) * 3 / 4)
            << what << ": the corner (" << x << ", " << y << ") is not under the dim";
    }
}

TEST(GameRender, BarsFillDimsCoverTheViewAndNoScreenDrawsAMissingSprite) {
    WC_OPEN_WINDOW_OR_SKIP(window, 360, 640);
    GameWindow game;
    ASSERT_TRUE(game.Start(std::move(window)));

    // The lobby, once its set-up has run and the cover has faded out.
    Screens::LobbyScreen* lobby = nullptr;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            lobby = game.Shown<Screens::LobbyScreen>("LobbyScreen");
            return lobby && lobby->devButton && !lobby->devButton->GetObject().ActiveSelf();
        },
        3000, "ready lobby"));
    game.Step(120);
    const Image lobbyShot = game.Shot("lobby");

    // The settings menu: its toggles (sound, vibration, analytics) are button faces (a coloured plate), not
    // blank white squares.
    lobby->settingsMenu->SetActive(true);
    game.Step(2);
    const Image settingsShot = game.Shot("settings");
    for (auto* button :
         {lobby->soundButton.Get(), lobby->vibrationButton.Get(), lobby->analyticsButton.Get()}) {
        ASSERT_NE(button, nullptr);
        const Box box = game.ScreenBox(*ui::RectOf(button->GetObject()), false);
        const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
        const int white =
            Count(settingsShot, box, [](Pixel p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; });
        const std::string_view name = button->GetObject().Name();
        const Color plate = name == "Sound"       ? Color{1.0f, 0.58f, 0.2f}
                            : name == "Vibration" ? Color{0.3f, 0.84f, 0.44f}
                                                  : Color{0.25f, 0.62f, 0.95f};
        EXPECT_GT(Count(settingsShot, box, [&](Pixel p) { return Near(p, plate); }), area / 3)
            << button->GetObject().Name() << ": no button face";
        EXPECT_GT(white, 30) << button->GetObject().Name() << ": no icon";
        EXPECT_LT(white, area / 2) << button->GetObject().Name() << ": a blank white square";
    }
    lobby->settingsMenu->SetActive(false);

    // Play.
    std::shared_ptr<CGame> cgame = App::Common().Resolve<CGame>();
    ASSERT_TRUE(cgame);
    cgame->StartGameplay.Execute();
    Screens::GameScreen* hud = nullptr;
    ASSERT_TRUE(
        game.StepUntil([&] { return (hud = game.Shown<Screens::GameScreen>("GameScreen")) != nullptr; }, 600,
                       "game screen"));
    // Figures spawn one per physics step; let them land. The balls are taken out of play, so only the
    // test's own hits land and the level is neither lost nor won behind its back.
    game.Step(90);
    for (auto* ball : game.Rt().FindObjectsOfType<Orvel::Wobblecrash::Components::Ball>())
        ball->GetObject().SetActive(false);

    // A living enemy whose health bar is on screen, at full health.
    const int enemyLayer = game.Rt().Layers().Find("Enemy");
    HPBar* bar = nullptr;
    HumanRagdoll* enemy = nullptr;
    for (HPBar* b : game.Rt().FindObjectsOfType<HPBar>()) {
        HumanRagdoll* r = b->humanRagdoll.Get();
        if (r && r->health > 1 && r->GetObject().Layer() == enemyLayer && b->fillImage) {
            bar = b;
            enemy = r;
            break;
        }
    }
    ASSERT_NE(bar, nullptr) << "no enemy with a health bar";
    // Content loads on worker threads, so on a busy machine the figures may land later: let this one come
    // to rest, or its bar moves between a picture and the measuring of the bar's box.
    Vec3 last = enemy->BodyPosition();
    for (int i = 0, still = 0; i < 600 && still < 10; ++i) {
        game.Step(1);
        const Vec3 now = enemy->BodyPosition();
        const float dx = now.x - last.x, dy = now.y - last.y, dz = now.z - last.z;
        still = dx * dx + dy * dy + dz * dz < 1e-4f ? still + 1 : 0;
        last = now;
    }
    const Color barColour = bar->fillImage->GetColor();
    // The pixels the bar's fill draws: bar-coloured in the shot and not in a second one with the fill
    // hidden, so whatever lies behind the bar's box (the green progress bar when the figure sits high on
    // the screen, a green figure) is not counted. The box is the shot's: the bar follows the figure.
    const auto barPixels = [&](const Image& shot) {
        const Box box = game.ScreenBox(*ui::RectOf(bar->fillImage->GetObject()), true);
        bar->fillImage->SetEnabled(false);
        const Image bare = game.Shot("without-the-fill");
        bar->fillImage->SetEnabled(true);
        int n = 0;
        for (int y = std::max(box.y0, 0); y < std::min(box.y1, std::min(shot.height, bare.height)); ++y)
            for (int x = std::max(box.x0, 0); x < std::min(box.x1, std::min(shot.width, bare.width)); ++x)
                n += Near(shot.Pixel(x, y), barColour) && !Near(bare.Pixel(x, y), barColour) ? 1 : 0;
        return n;
    };
    ui::RectTransform* progressFill = hud->_progressBar->valueRect.Get();
    ASSERT_NE(progressFill, nullptr);
    const Color progressColour = progressFill->GetObject().GetComponent<ui::Image>()->GetColor();
    const auto progressPixels = [&](const Image& shot) {
        const Box whole = game.ScreenBox(*ui::RectOf(progressFill->Parent()->GetObject()), false);
        return Count(shot, whole, [&](Pixel p) { return Near(p, progressColour); });
    };

    const Image fullShot = game.Shot("full-health");
    const int full = barPixels(fullShot);
    const float fillBefore = bar->fillImage->FillAmount();  // 1 unless a ball got there first
    const int progressAtStart = progressPixels(fullShot);
    EXPECT_GT(full, 20) << "the enemy's health bar is not drawn";
    EXPECT_LT(progressAtStart, 10) << "the progress bar is not empty when play starts";

    // The level badge sits wholly inside the view and is drawn there (its orange disc, the number on it).
    ASSERT_TRUE(hud->_levelText);
    const Box badge = game.ScreenBox(*ui::RectOf(hud->_levelText->GetObject()), false);
    EXPECT_GE(badge.x0 + 1, 0) << "the level badge starts left of the view";
    EXPECT_LE(badge.x1 - 2, fullShot.width) << "the level badge ends right of the view";
    EXPECT_GE(badge.y0 + 1, 0);
    EXPECT_LE(badge.y1 - 2, fullShot.height);
    const int badgeArea = (badge.x1 - badge.x0) * (badge.y1 - badge.y0);
    EXPECT_GT(Count(fullShot, badge,
                    [](Pixel p) {
                        return Near(p, Color{1.0f, 0.58f, 0.2f});
                    }),
              badgeArea / 2)
        << "the level badge is not drawn in full";

    // The damage flash: the figure's body turns whiter on the next frame.
    const auto around = [&](Vec3 world, int half) {
        const Vec3 c = render::Camera::Main(game.Rt())->WorldToScreenPoint(world);
        return Box{static_cast<int>(c.x) - half, static_cast<int>(c.y) - half, static_cast<int>(c.x) + half,
                   static_cast<int>(c.y) + half};
    };
    const Image calm = game.Shot("calm");
    const Box body = around(enemy->BodyPosition(), 40);
    enemy->DamageColor();
    const Image flash = game.Shot("flash");
    int whiter = 0;
    for (int y = std::max(body.y0, 0); y < std::min(body.y1, flash.height); ++y)
        for (int x = std::max(body.x0, 0); x < std::min(body.x1, flash.width); ++x)
            whiter += flash.Pixel(x, y)[1] > calm.Pixel(x, y)[1] + 50 ? 1 : 0;
    EXPECT_GT(whiter, 100) << "no damage flash on the figure";

    // A hit that takes about half the figure's health.
    enemy->ApplyDamage(enemy->health / 2);
    game.Step(40);  // the bar's refresh and the progress bar's 0.5 s animation
    const float fill = bar->fillImage->FillAmount() / fillBefore;  // the share of the bar that should stay
    ASSERT_LT(fill, 0.75f);
    const Image hitShot = game.Shot("after-hit");
    const int afterHit = barPixels(hitShot);
    EXPECT_LT(afterHit, full * (fill + 0.15f)) << "the bar is not visibly shorter after the hit (fill "
                                               << fill << "): " << full << " -> " << afterHit << " pixels";
    EXPECT_GT(afterHit, full * (fill - 0.2f)) << "the bar lost more than the hit took";
    const int progressAfterHit = progressPixels(hitShot);
    EXPECT_GT(progressAfterHit, progressAtStart + 20) << "the progress bar does not fill with the damage";

    // More damage fills the progress bar further.
    enemy->ApplyDamage(std::max(enemy->health / 2, 1));
    game.Step(40);
    EXPECT_GT(progressPixels(game.Shot("more-damage")), progressAfterHit)
        << "the progress bar stopped filling";

    // The death burst, in the figure's colour, around where it died; the level is won two seconds later.
    const Color burstColour = enemy->GetColor();
    const Vec3 deathPlace = enemy->BodyPosition();
    enemy->ApplyDamage(enemy->health);
    game.Step(4);
    const Image burst = game.Shot("burst");
    EXPECT_GT(Count(burst, around(deathPlace, 150), [&](Pixel p) { return Near(p, burstColour, 60); }), 200)
        << "no death burst";

    // The win screen dims the whole view behind its card, compared with the arena once the kill's camera
    // shake is over (a shaken camera shows other things at the corners).
    using Orvel::Wobblecrash::Components::CameraShake;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            const CameraShake* shake = CameraShake::OfMainCamera(game.Rt());
            return !shake || !shake->Shaking();
        },
        60, "end of the camera shake"));
    const Image settled = game.Shot("settled");
    ASSERT_EQ(game.Shown<Orvel::Gui::GuiControllerBase>("WinScreen"), nullptr) << "the win screen came early";
    ASSERT_TRUE(
        game.StepUntil([&] { return game.Shown<Orvel::Gui::GuiControllerBase>("WinScreen") != nullptr; }, 600,
                       "win screen"));
    game.Step(60);
    ExpectCornersDimmed(settled, game.Shot("win"), "win screen");

    // The rate-us dialog over the lobby: its dim and the modal blocker cover every corner.
    cgame->RestartLevel.Execute(false);
    ASSERT_TRUE(game.StepUntil([&] { return game.Shown<Screens::LobbyScreen>("LobbyScreen") != nullptr; },
                               1200, "lobby after the restart"));
    game.Step(90);
    const Image beforeDialog = game.Shot("lobby-again");
    auto gui = Tarnwick::Common::Modules::Modules::All().Resolve<Orvel::Gui::CGUI>();
    ASSERT_TRUE(gui);
    Orvel::Gui::IGuiManager* manager = gui->GuiManager.Value().Get();
    ASSERT_NE(manager, nullptr);
    manager->Show<Screens::RateUsScreen>(Orvel::Gui::DisplayMode::DialogHideScreen);
    game.Step(60);
    ExpectCornersDimmed(beforeDialog, game.Shot("rate-us"), "rate-us dialog");
    manager->CloseAllDialogs();
    game.Step(30);

    // The fail screen.
    cgame->StartGameplay.Execute();
    ASSERT_TRUE(game.StepUntil([&] { return game.Shown<Screens::GameScreen>("GameScreen") != nullptr; }, 600,
                               "second game screen"));
    game.Step(60);
    const Image beforeFail = game.Shot("before-fail");
    cgame->OnLevelCompleted.Execute(false);
    ASSERT_TRUE(
        game.StepUntil([&] { return game.Shown<Orvel::Gui::GuiControllerBase>("FailScreen") != nullptr; },
                       600, "fail screen"));
    game.Step(60);
    ExpectCornersDimmed(beforeFail, game.Shot("fail"), "fail screen");
    (void)lobbyShot;
}

// The skins screen from the lobby: its first page's cells show the skins' preview pictures, the owned
// first skin in its colour, the locked ones greyed.
TEST(GameRender, TheSkinsScreenShowsThePreviewsOfItsPage) {
    WC_OPEN_WINDOW_OR_SKIP(window, 360, 640);
    GameWindow game;
    ASSERT_TRUE(game.Start(std::move(window)));
    Screens::LobbyScreen* lobby = nullptr;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            lobby = game.Shown<Screens::LobbyScreen>("LobbyScreen");
            return lobby && lobby->devButton && !lobby->devButton->GetObject().ActiveSelf();
        },
        3000, "ready lobby"));
    game.Step(120);  // the cover fades out
    ASSERT_TRUE(lobby->skinsButton);
    lobby->skinsButton->Press();
    Screens::SkinsScreen* skins = nullptr;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            skins = game.Shown<Screens::SkinsScreen>("SkinsScreen");
            return skins && skins->IsDialogOpened() && skins->PageCount() > 0;
        },
        120, "skins screen"));
    game.Step(10);
    const Image shot = game.Shot("skins");
    const auto saturated = [](Pixel p) {
        return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 90;
    };
    const auto grey = [](Pixel p) {
        return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 24 && Luminance(p) > 70;
    };
    for (int id = 0; id < 6; ++id) {
        SceneObject* cell = skins->Cell(id);
        ASSERT_NE(cell, nullptr) << id;
        const Box box = game.ScreenBox(*ui::RectOf(*cell->Find("Preview")), false);
        const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
        if (id == 0) {
            // The classic skin's yellow ball.
            EXPECT_GT(Count(shot, box, [](Pixel p) { return p[0] > 170 && p[1] > 130 && p[2] < 110; }),
                      area / 4)
                << "the owned skin's preview is not drawn";
        } else {
            EXPECT_GT(Count(shot, box, grey), area / 4) << "skin " << id << ": no greyed preview";
            EXPECT_LT(Count(shot, box, saturated), area / 20) << "skin " << id << ": a locked skin in colour";
        }
    }
}

// The placeholder check above is only worth something if a missing sprite really draws the checker.
TEST(GameRender, AnImageWhoseSpriteHasNoPixelsDrawsTheChecker) {
    WC_OPEN_WINDOW_OR_SKIP(window, 200, 200);
    wc_test::WindowScene s;
    s.Open(std::move(window), /*withUi=*/true);
    Runtime& rt = *s.runtime;
    SceneObject& canvas = rt.CreateObject<ui::RectTransform>("Hud");
    canvas.AddComponent<ui::Canvas>();
    SceneObject& o = rt.CreateObject<ui::RectTransform>("Broken", &canvas);
    ui::RectOf(o)->SetAnchors({0, 0}, {1, 1});
    ui::RectOf(o)->SetSizeDelta({0, 0});
    o.AddComponent<ui::Image>().SetSprite(std::make_shared<const render::Sprite>());
    const auto path = std::filesystem::temp_directory_path() / "wc-placeholder.png";
    s.platform->RequestScreenshot(path.string());
    rt.Frame();
    const Image shot = render::LoadImageFile(path.string());
    const int magenta = Count(shot, {0, 0, shot.width, shot.height}, Magenta);
    const int black = Count(shot, {0, 0, shot.width, shot.height}, [](Pixel p) { return Luminance(p) < 20; });
    EXPECT_GT(magenta, shot.width * shot.height / 3);
    EXPECT_GT(black, shot.width * shot.height / 3);
}

}  // namespace

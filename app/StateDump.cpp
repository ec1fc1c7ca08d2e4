/*
 * Builds an ordered JSON snapshot of the running game without changing it. DumpState joins the
 * parts: contracts and the GUI stack come from containers reached through static accessors, so
 * those two dumps need no runtime, while vibrations, sounds and analytics are looked up through
 * the runtime passed in. Keys come out in the order they are assigned, so moving an assignment
 * changes the output text. What is absent shows up as a null, an empty list or a left-out key, not
 * as an error.
 */
#include "app/StateDump.h"

#include <cmath>

#include "core/App.h"
#include "core/Modules.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "graphics/CQM.h"
#include "graphics/CShadersWarmUpHelper.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"
#include "input/CInput.h"
#include "managers/MCollection.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MSound.h"
#include "modules/networking/CNetworkManager.h"
#include "modules/offlinebonus/COfflineBonusX.h"
#include "modules/vibrations/CVibrationsManager.h"

namespace app {

namespace {

using OrderedJson = nlohmann::ordered_json;
using Tarnwick::Common::Container;
namespace Managers = Orvel::HyperCasualTemplate::Managers;
namespace Mods = Tarnwick::Common::Modules;

OrderedJson Vec(engine::Vec2 v) {
    return OrderedJson::array({v.x, v.y});
}

// Adds the entry for T when it is registered; counts what was known.
template <class T, class F>
void Add(const Container& container, OrderedJson& out, const char* name, std::size_t& known, F&& values) {
    // A type that is not registered leaves no key at all, which sets it apart from a registered
    // type with nothing to report, whose entry is an empty object.
    auto contract = container.Resolve<T>();
    if (!contract)
        return;
    // Every resolved contract has to be counted here, because the callers subtract this from the
    // container's count. Adding the same type twice would count it twice and make the unknown
    // number too small.
    ++known;
    OrderedJson entry = OrderedJson::object();
    values(*contract, entry);
    out[name] = std::move(entry);
}

OrderedJson CommonContracts() {
    const Container& c = Orvel::HyperCasualTemplate::App::Common();
    OrderedJson out = OrderedJson::object();
    std::size_t known = 0;
    Add<Managers::CConfig>(c, out, "CConfig", known, [](const Managers::CConfig& v, OrderedJson& e) {
        e["coreConfig"] = static_cast<bool>(v.CoreConfig.Value());
        e["collectionPages"] = v.CollectionPagesConfig.Value().size();
    });
    Add<Managers::CData>(c, out, "CData", known, [](const Managers::CData& v, OrderedJson& e) {
        e["Money"] = v.Money.Value();
        e["CurrentLevelNumber"] = v.CurrentLevelNumber.Value();
        e["SelectedSkinId"] = v.SelectedSkinId.Value();
        OrderedJson unlocked = OrderedJson::array();
        // Without skin data the list stays empty. Otherwise it holds one flag per item in Items()
        // order, so the position tells which skin is meant: [true, false] is a first skin unlocked
        // and a second one locked.
        if (v.SkinItemsData) {
            for (const auto& item : v.SkinItemsData->Items())
                unlocked.push_back(item.IsUnlocked);
        }
        e["SkinItemsData"] = std::move(unlocked);
        e["VibrationEnabled"] = v.VibrationEnabled.Value();
        e["SoundEnabled"] = v.SoundEnabled.Value();
    });
    Add<Managers::CCollection>(
        c, out, "CCollection", known, [](const Managers::CCollection& v, OrderedJson& e) {
            OrderedJson pages = OrderedJson::array();
            // A null page is written as 0 instead of being skipped, so that later pages keep their
            // index.
            for (const auto& page : v.Items)
                pages.push_back(page ? page->Count() : 0);
            e["pages"] = std::move(pages);
            const auto& selected = v.SelectedItem.Value();
            // Both branches are wrapped in OrderedJson because a conditional needs one common type
            // for the id and for null.
            e["SelectedItem"] = selected ? OrderedJson(selected->Id) : OrderedJson(nullptr);
        });
    // There are no values to read, but the call still matters: it lists the contract as {} and
    // keeps it out of unknownContracts.
    Add<Managers::CSound>(c, out, "CSound", known, [](const Managers::CSound&, OrderedJson&) {});
    out["count"] = c.Count();
    // With five contracts registered and four resolved above, this gives 1.
    out["unknownContracts"] = c.Count() - known;
    return out;
}

OrderedJson ModuleContracts() {
    const Container& c = Mods::Modules::All();
    OrderedJson out = OrderedJson::object();
    std::size_t known = 0;
    Add<Orvel::Gui::CGUI>(c, out, "CGUI", known, [](const Orvel::Gui::CGUI& v, OrderedJson& e) {
        e["IsFadeEffectBlocking"] = v.IsFadeEffectBlocking.Value();
        e["GuiManager"] = static_cast<bool>(v.GuiManager.Value());
    });
    Add<Mods::Input::CInput>(c, out, "CInput", known, [](const Mods::Input::CInput& v, OrderedJson& e) {
        e["IsPressed"] = v.IsPressed.Value();
        e["CurrentPointerMovement"] = Vec(v.CurrentPointerMovement.Value());
        e["StaticJoystickInputActive"] = v.StaticJoystickInputActive.Value();
        e["DynamicJoystickInputActive"] = v.DynamicJoystickInputActive.Value();
    });
    Add<Orvel::GameGraphics::CQM>(
        c, out, "CQM", known, [](const Orvel::GameGraphics::CQM& v, OrderedJson& e) {
            const auto* manager = v.QualityManager.Value().Get();
            // The quality value is used as an index into the names table, so the table must keep
            // the order of the quality values and have a name for each. No manager yet gives null.
            e["Quality"] = manager ? OrderedJson(std::string(Orvel::GameGraphics::kQualityNames.at(
                                         static_cast<std::size_t>(manager->GetQuality()))))
                                   : OrderedJson(nullptr);
        });
    Add<Orvel::GameGraphics::CShadersWarmUpHelper>(c, out, "CShadersWarmUpHelper", known,
                                                   [](const auto&, OrderedJson&) {});
    Add<Mods::Vibrations::CVibrationsManager>(
        c, out, "CVibrationsManager", known,
        [](const Mods::Vibrations::CVibrationsManager& v, OrderedJson& e) {
            e["VibrationsEnabled"] = v.VibrationsEnabled.Value();
            e["CanVibrate"] = v.CanVibrate.Value();
        });
    Add<Mods::Networking::CNetworkManager>(
        c, out, "CNetworkManager", known, [](const Mods::Networking::CNetworkManager& v, OrderedJson& e) {
            // InternetStatus may itself be null. Its value is written as a bare number, so
            // renumbering the statuses changes the dump.
            e["InternetStatus"] = v.InternetStatus ? OrderedJson(static_cast<int>(v.InternetStatus->Value()))
                                                   : OrderedJson(nullptr);
        });
    Add<Mods::OfflineBonus::COfflineBonusX>(c, out, "COfflineBonusX", known,
                                            [](const auto&, OrderedJson&) {});
    out["count"] = c.Count();
    out["unknownContracts"] = c.Count() - known;
    return out;
}

OrderedJson Vibrations(engine::Runtime& runtime) {
    const engine::Haptics& haptics = engine::DeviceServices::Of(runtime).GetHaptics();
    OrderedJson pulses = OrderedJson::array();
    for (const auto& p : haptics.Pulses())
        pulses.push_back({{"time", p.time}, {"durationMs", p.durationMs}, {"amplitude", p.amplitude}});
    return {{"total", haptics.TotalPulses()}, {"pulses", std::move(pulses)}};
}

OrderedJson Sounds(engine::Runtime& runtime) {
    OrderedJson plays = OrderedJson::array();
    auto* audio = engine::audio::AudioModule::Of(runtime);
    // Only the silent backend offers the list of plays read here. With no audio module, or with
    // another backend, the cast gives null and the result is [], which therefore does not prove
    // that nothing was played.
    auto* silent = audio ? dynamic_cast<engine::audio::SilentAudioBackend*>(&audio->Backend()) : nullptr;
    if (silent) {
        for (const auto& p : silent->Played())
            plays.push_back({{"clip", p.clip}, {"volume", p.volume}, {"time", p.time}, {"loop", p.loop}});
    }
    return plays;
}

OrderedJson Analytics(engine::Runtime& runtime) {
    OrderedJson events = OrderedJson::array();
    for (const auto& e : engine::DeviceServices::Of(runtime).Analytics().Events())
        events.push_back({{"event", e.event}, {"parameters", e.parameters}, {"wall_time", e.time}});
    return events;
}

// Rounds to one decimal, halves away from zero: 12.34 gives 12.3 and -0.25 gives -0.3. The result
// is still a float that JSON widens to double, so 12.3 may print with trailing digits.
float Rounded(float v) {
    return std::round(v * 10.f) / 10.f;
}

// What an open GUI shows: its active texts (path below the controller's object, the visible string, the
// effective alpha) and the screen rectangle [x, y, width, height] of every active named object below it
// (pixels, origin bottom-left; "" is the controller's own object).
void DumpShownObjects(const engine::SceneObject& object, const std::string& path, OrderedJson& texts,
                      OrderedJson& rects) {
    // An inactive object drops its whole subtree. Checking its own flag is enough, since the
    // recursion only gets here through active parents and DumpGuiStack has checked the ancestors
    // of the root.
    if (!object.ActiveSelf())
        return;
    // An object without a rectangle gets no entry, but its children are still visited.
    if (const auto* rect = engine::ui::RectOf(object)) {
        const engine::Rect r = rect->WorldRect();
        rects[path] = {Rounded(r.x), Rounded(r.y), Rounded(r.width), Rounded(r.height)};
    }
    if (const auto* text = object.GetComponent<engine::ui::Text>(); text && text->IsActiveAndEnabled()) {
        // Only an empty string is left out. A text faded to alpha 0 stays in the list, with that
        // alpha beside it.
        if (std::string visible = text->VisibleText(); !visible.empty())
            texts.push_back({{"path", path},
                             {"text", std::move(visible)},
                             {"alpha", Rounded(engine::ui::CanvasGroup::EffectiveAlpha(object))}});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const engine::SceneObject& child = object.Child(i);
        // The root has the empty path, so its child Panel becomes "Panel" and a Title below that
        // "Panel/Title". Without the empty check each path would begin with a slash.
        DumpShownObjects(child,
                         path.empty() ? std::string(child.Name()) : path + "/" + std::string(child.Name()),
                         texts, rects);
    }
}

}  // namespace

OrderedJson DumpContracts() {
    return {{"App.Common", CommonContracts()}, {"Modules.All", ModuleContracts()}};
}

OrderedJson DumpGuiStack() {
    auto contract = Mods::Modules::All().Resolve<Orvel::Gui::CGUI>();
    // Null when the contract is not registered and also when it is registered but no manager has
    // been published; both end as JSON null below.
    auto* manager = contract ? contract->GuiManager.Value().Get() : nullptr;
    if (!manager)
        return nullptr;
    OrderedJson stack = OrderedJson::array();
    // Null entries are skipped, so an index in the output can be lower than the controller's
    // position in the manager's own list.
    for (auto* c : manager->StackControllers()) {
        if (!c)
            continue;
        OrderedJson entry = {{"type", c->GetType().Name()},
                             {"mode", std::string(Orvel::Gui::DisplayModeName(c->GetDisplayMode()))},
                             {"hidden", c->IsHidden()}};
        // A hidden or inactive controller has no "texts" and "rects" keys, whereas a shown one
        // without any text has an empty "texts" list. ActiveInHierarchy covers the ancestors,
        // which DumpShownObjects does not look at.
        if (!c->IsHidden() && c->GetObject().ActiveInHierarchy()) {
            OrderedJson texts = OrderedJson::array();
            OrderedJson rects = OrderedJson::object();
            DumpShownObjects(c->GetObject(), "", texts, rects);
            entry["texts"] = std::move(texts);
            entry["rects"] = std::move(rects);
        }
        stack.push_back(std::move(entry));
    }
    return {{"stack", std::move(stack)}, {"lastOpened", manager->LastOpenedGui()}};
}

OrderedJson DumpState(engine::Runtime& runtime) {
    OrderedJson out;
    out["frames"] = runtime.Time().FrameCount();
    out["gameTime"] = runtime.Time().GameTime();
    out["contracts"] = DumpContracts();
    out["gui"] = DumpGuiStack();
    out["vibrations"] = Vibrations(runtime);
    out["sounds"] = Sounds(runtime);
    out["analytics"] = Analytics(runtime);
    return out;
}

}  // namespace app

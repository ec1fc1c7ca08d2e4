#pragma once
// The skins screen, opened from the lobby's "SkinsButton" as a DialogHideScreen dialog (the lobby waits
// hidden under it and comes back when it closes: its close button, Escape or the gamepad's B).
//
// It shows the skin collection page by page: one page per view, side by side in `_pagesContent`, the
// content of the horizontal carousel scroller on `_viewport` that snaps to pages (a flick goes on to the
// neighbouring page, a slow drag settles on the nearest one), or chosen by the dots of the page indicator,
// the dot of the page in view lit. A page is
// a grid of its skins' previews (`columns` per row); a locked skin is greyed through the GUI effects
// (Desaturate, owned by the screen) and shows a lock; tapping an unlocked skin selects it
// (CData.SelectedSkinId), and the selected one carries the check mark.
//
// "BuyButton" buys a random locked skin of the current page (CCollection.BuyRandomSkinItem) and shows the
// page's current price: the page's price ladder at its count of unlocked skins, what the purchase charges.
// It is not interactable while the money does not cover that price, and a page whose skins are all owned
// shows "ALL OWNED" on it instead. The skin a purchase unlocks pops in (the scale pop-in of the GUI) with
// its grey taken away; the purchase does not select it.
//
// Pages and cells are built once per instance from `_pagePrototype` and `_cellPrototype` (authored,
// inactive), when the screen is first shown; they follow the collection's items from then on.
#include <memory>
#include <vector>

#include "engine/content/ObjectReference.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gui/GuiController.h"
#include "gui/carousel/CarouselAxisScrollers.h"
#include "managers/MCollection.h"

namespace Tarnwick::Common::Modules::Vibrations {
class CVibrationsManager;
}

namespace Orvel::HyperCasualTemplate::Managers {
class CConfig;
class CData;
class CSound;
}  // namespace Orvel::HyperCasualTemplate::Managers

namespace Orvel::HyperCasualTemplate::Screens {

class SkinsScreen : public Orvel::Gui::GuiController {
    ENGINE_TYPE(SkinsScreen, Orvel::Gui::GuiController)

public:
    static constexpr const char* kAllOwned = "ALL OWNED";

    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::Text> _moneyText;
    engine::Handle<engine::ui::Button> _closeButton;
    engine::Handle<engine::ui::Button> _buyButton;
    engine::Handle<engine::ui::Text> _priceText;
    engine::Handle<engine::SceneObject> _viewport;      // the visible page's frame; carries the scroller
    engine::Handle<engine::SceneObject> _pagesContent;  // the row of pages, moved to show one
    engine::Handle<engine::SceneObject> _pagePrototype;
    engine::Handle<engine::SceneObject> _cellPrototype;  // children "Preview", "Lock", "Selected"
    engine::Handle<engine::SceneObject> _indicator;      // the page dots' row
    engine::Handle<engine::SceneObject> _dotPrototype;
    int columns = 3;
    engine::Vec2 cellSize{300, 300};
    engine::Vec2 cellSpacing{40, 40};
    float revealSeconds = 0.6f;
    engine::Color dotOnColor{1, 1, 1, 1};
    engine::Color dotOffColor{1, 1, 1, 0.35f};

    static void DescribeFields(engine::FieldTable<SkinsScreen>& f);

    // --- the view, for the screen's own handlers and for tests ----------------------------------------------
    int CurrentPage() const { return _page; }
    int PageCount() const { return static_cast<int>(_pages.size()); }
    // Shows page `page` (clamped to the pages), the scroller snapping there unless `animate` is false.
    void ShowPage(int page, bool animate = true);
    // The cell object of skin `id`, or null.
    engine::SceneObject* Cell(int id) const;
    // The skin whose reveal animation runs now, or -1.
    int Revealing() const { return _revealing; }

    // Follows the page in view (after a drag, once a snap has settled).
    void Update() override;

protected:
    rx::Task<> Init() override;

private:
    struct CellView {
        Managers::CCollection::ItemPtr item;
        int page = 0;
        engine::Handle<engine::SceneObject> root;
        engine::Handle<engine::ui::Button> button;
        engine::Handle<engine::ui::Image> preview;
        engine::Handle<engine::SceneObject> lock;
        engine::Handle<engine::SceneObject> selected;
        bool greyed = false;
    };

    void Build();
    void RefreshCell(CellView& cell);
    void RefreshBuy();
    void RefreshIndicator();
    void OnUnlocked(const Managers::CCollection::ItemPtr& item);
    void Feedback();
    Orvel::Gui::Carousels::CarouselHorizontalScroller* Pager() const;
    // The page the scroller has in view (its centred page; the current page without a scroller).
    int PageInView() const;
    void OnScrolled();
    engine::Routine Reveal(engine::Handle<engine::SceneObject> cell);

    std::shared_ptr<Managers::CData> _data;
    std::shared_ptr<Managers::CConfig> _config;
    std::shared_ptr<Managers::CCollection> _collection;
    std::shared_ptr<Managers::CSound> _sound;
    std::shared_ptr<Tarnwick::Common::Modules::Vibrations::CVibrationsManager> _vibro;
    std::vector<engine::Handle<engine::SceneObject>> _pages;
    std::vector<engine::Handle<engine::SceneObject>> _dots;
    std::vector<CellView> _cells;
    int _page = 0;
    int _revealing = -1;
};

}  // namespace Orvel::HyperCasualTemplate::Screens

/*
 * Shows the skin collection as pages of cells that slide sideways, where skins are bought and
 * selected. Init awaits the managers, builds the pages if there are none yet, and binds
 * subscriptions and clicks anew for each showing. A click changes the data or asks the collection
 * for a purchase; the events that follow repaint the cells, the price and the buy button. _page
 * ties the parts together: it is the page that is priced, bought from and lit in the dots.
 * ShowPage sets it directly, and Update follows the scroller when the player drags.
 */
#include "screens/SkinsScreen.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "engine/content/Assets.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "gui/ScalePopIn.h"
#include "gui/effects/GuiEffect.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MSound.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "screens/ButtonFeedback.h"
#include "screens/LevelLabel.h"

namespace Orvel::HyperCasualTemplate::Screens {

using Orvel::Utils::GuiEffect::GuiEffect;
using Tarnwick::Common::Modules::Vibrations::CVibrationsManager;

rx::Task<> SkinsScreen::Init() {
    co_await GuiController::Init();
    _data = co_await AwaitContract<Managers::CData>(App::Common());
    _config = co_await AwaitContract<Managers::CConfig>(App::Common());
    _collection = co_await AwaitContract<Managers::CCollection>(App::Common());
    _sound = co_await AwaitContract<Managers::CSound>(App::Common());
    _vibro = co_await AwaitContract<CVibrationsManager>(Tarnwick::Common::Modules::Modules::All());
    if (!IsActiveAndEnabled())
        co_return;  // closed while waiting: its bags are already cleared

    // An instance shown again still has its cells; building once more would append a second set of
    // pages and dots.
    if (_cells.empty())
        Build();
    // Skins may have been unlocked or selected since the last showing, when no subscription was
    // listening.
    for (CellView& cell : _cells)
        RefreshCell(cell);

    // The buy button depends on the money as well as the text does: it is usable only while the
    // money covers the price.
    LifetimeDisposables().Add(_data->Money.Subscribe([this](int money) {
        SetText(_moneyText, std::to_string(money));
        RefreshBuy();
    }));
    // All cells are repainted, because the mark has to leave the old skin as well as appear on the
    // new one.
    LifetimeDisposables().Add(_data->SelectedSkinId.Subscribe([this](int) {
        for (CellView& cell : _cells)
            RefreshCell(cell);
    }));
    LifetimeDisposables().Add(_collection->OnItemUnlocked.Subscribe(
        [this](const Managers::CCollection::ItemPtr& item) { OnUnlocked(item); }));
    // A reveal cut short by closing would otherwise leave its skin id in the marker.
    LifetimeDisposables().Add(rx::Disposable::FromAction([this] { _revealing = -1; }));

    if (auto* close = _closeButton.Get()) {
        ButtonBindings().Add(close->OnClick().Subscribe([this](rx::Unit) {
            Feedback();
            Close();
        }));
    }
    // _page is read at the click, so the purchase applies to the page shown then. An unlocked skin
    // is reported back through OnItemUnlocked.
    if (auto* buy = _buyButton.Get()) {
        ButtonBindings().Add(buy->OnClick().Subscribe([this](rx::Unit) {
            Feedback();
            _collection->BuyRandomSkinItem.Execute(_page);
        }));
    }
    for (CellView& cell : _cells) {
        if (auto* button = cell.button.Get()) {
            // The handler holds its own copy of the item pointer and does not depend on the cell's
            // place in _cells.
            ButtonBindings().Add(button->OnClick().Subscribe([this, item = cell.item](rx::Unit) {
                // A locked cell takes the click without sound or pulse. The state is read at the
                // click, so a skin bought during this showing can be selected without a new
                // binding.
                if (!item->IsUnlocked)
                    return;
                Feedback();
                _data->SelectedSkinId.Set(item->Id);
            }));
        }
    }
    // Build makes one dot per page in the same order, so the dot's index is the page number. Dots
    // without a Button component only indicate.
    for (std::size_t d = 0; d < _dots.size(); ++d) {
        if (auto* button = _dots[d].Get() ? _dots[d]->GetComponent<engine::ui::Button>() : nullptr) {
            ButtonBindings().Add(
                button->OnClick().Subscribe([this, d](rx::Unit) { ShowPage(static_cast<int>(d)); }));
        }
    }
    // Open on the page of the selected skin.
    int page = 0;
    // If no cell carries the selected id, the screen opens on page 0.
    for (const CellView& cell : _cells) {
        if (cell.item->Id == _data->SelectedSkinId.Value())
            page = cell.page;
    }
    ShowPage(page, false);
}

// Creates a page for each entry of the collection, a cell for each item and a dot for each page,
// all from prototypes. It appends to the lists without clearing them, so it must run only while
// they are empty.
void SkinsScreen::Build() {
    engine::SceneObject* content = _pagesContent.Get();
    engine::SceneObject* pagePrototype = _pagePrototype.Get();
    engine::SceneObject* cellPrototype = _cellPrototype.Get();
    // A missing part is logged and nothing is built; the check comes first so that no half-built
    // page is left.
    if (!content || !pagePrototype || !cellPrototype) {
        Orvel::Utils::OrvelLog::LogError(
            "[SkinsScreen] _pagesContent, _pagePrototype and _cellPrototype are needed", this);
        return;
    }
    engine::Runtime& rt = GetRuntime();
    for (std::size_t p = 0; p < _collection->Items.size(); ++p) {
        engine::SceneObject& page = engine::Instantiate(rt, *pagePrototype, content);
        page.SetName("Page" + std::to_string(p + 1));
        page.SetActive(true);  // the content's layout group puts the pages side by side
        _pages.emplace_back(&page);
        const auto& items = *_collection->Items[p];
        const int count = static_cast<int>(items.Count());
        // Rounds up, so a partly filled row counts: 10 items in 3 columns give (10 + 2) / 3 = 4
        // rows.
        const int rows = (count + columns - 1) / std::max(1, columns);
        for (int i = 0; i < count; ++i) {
            const auto& item = items[static_cast<std::size_t>(i)];
            engine::SceneObject& cell = engine::Instantiate(rt, *cellPrototype, &page);
            cell.SetName("Skin" + std::to_string(item->Id));
            cell.SetActive(true);
            // Rows from the top, each row centred (a short last row too).
            const int row = i / columns;
            // What is left from this row on, at most a full row: of 10 items in 3 columns, row 3
            // holds 10 - 9 = 1.
            const int inRow = std::min(columns, count - row * columns);
            // The offset from the row's middle in steps of one cell plus its gap: three cells sit
            // at -1, 0 and 1, two at -0.5 and 0.5, a single one at 0.
            const float x = (static_cast<float>(i % columns) - static_cast<float>(inRow - 1) / 2.f) *
                            (cellSize.x + cellSpacing.x);
            // Counted from the page's middle with y upwards: four rows get 1.5, 0.5, -0.5 and -1.5
            // steps, row 0 on top.
            const float y =
                (static_cast<float>(rows - 1) / 2.f - static_cast<float>(row)) * (cellSize.y + cellSpacing.y);
            if (auto* rect = engine::ui::RectOf(cell)) {
                rect->SetAnchoredPosition({x, y});
                rect->SetSizeDelta(cellSize);
            }
            CellView view;
            view.item = item;
            view.page = static_cast<int>(p);
            view.root = engine::Handle<engine::SceneObject>(&cell);
            view.button = engine::Handle<engine::ui::Button>(cell.GetComponent<engine::ui::Button>());
            // The parts are found by child name, so the prototype must use exactly these names. A
            // part that is absent leaves an empty handle, which RefreshCell skips.
            if (engine::SceneObject* preview = cell.Find("Preview")) {
                view.preview = engine::Handle<engine::ui::Image>(preview->GetComponent<engine::ui::Image>());
                // Caught for each cell, so one sprite that fails to load does not stop the rest of
                // the collection from being built.
                try {
                    if (auto* image = view.preview.Get(); image && !item->Preview.empty())
                        image->SetSprite(
                            rt.Holder<engine::Assets>()->Load<engine::render::Sprite>(item->Preview));
                } catch (const std::exception& error) {
                    // Without its preview the skin shows as the prototype's plain disc in the skin's colour.
                    Orvel::Utils::OrvelLog::LogError(
                        "[SkinsScreen] skin " + std::to_string(item->Id) + " preview: " + error.what(), this);
                    if (auto* image = view.preview.Get())
                        image->SetColor(item->Color);
                }
            }
            if (engine::SceneObject* lock = cell.Find("Lock"))
                view.lock = engine::Handle<engine::SceneObject>(lock);
            if (engine::SceneObject* selected = cell.Find("Selected"))
                view.selected = engine::Handle<engine::SceneObject>(selected);
            _cells.push_back(std::move(view));
        }
    }
    // Dots are centred on the indicator: three pages give x = -70, 0 and 70. Without an indicator
    // or a dot prototype the pages work alone.
    if (engine::SceneObject* indicator = _indicator.Get(); indicator && _dotPrototype.Get()) {
        const float step = 70;
        for (std::size_t p = 0; p < _pages.size(); ++p) {
            engine::SceneObject& dot = engine::Instantiate(rt, *_dotPrototype, indicator);
            dot.SetName("Dot" + std::to_string(p + 1));
            dot.SetActive(true);
            if (auto* rect = engine::ui::RectOf(dot))
                rect->SetAnchoredPosition(
                    {(static_cast<float>(p) - static_cast<float>(_pages.size() - 1) / 2.f) * step, 0});
            _dots.emplace_back(&dot);
        }
    }
}

// Brings one cell in line with its item's lock state and the selection; safe to repeat, as greyed
// remembers what was last applied.
void SkinsScreen::RefreshCell(CellView& cell) {
    const bool locked = !cell.item->IsUnlocked;
    if (auto* lock = cell.lock.Get())
        lock->SetActive(locked);
    if (auto* selected = cell.selected.Get())
        selected->SetActive(!locked && cell.item->Id == _data->SelectedSkinId.Value());
    // The whole cell is greyed, its frame and preview; the lock (SkipDesaturate) keeps its look.
    if (engine::SceneObject* root = cell.root.Get()) {
        // The effect is applied or removed only when the lock state has changed, so repeated
        // refreshes do not stack it.
        if (locked && !cell.greyed)
            GuiEffect::Desaturate(*root, this);
        else if (!locked && cell.greyed)
            GuiEffect::Reset(*root, this);
        cell.greyed = locked;
    }
}

// Works out the price and the button state for the current page.
void SkinsScreen::RefreshBuy() {
    // _data is null until Init has awaited it.
    if (!_data || _collection->Items.empty())
        return;
    const auto page = static_cast<std::size_t>(std::clamp(_page, 0, PageCount() - 1));
    // The number of skins already unlocked on this page selects the price, so the price can change
    // with each purchase.
    int unlocked = 0;
    for (const auto& item : *_collection->Items[page])
        unlocked += item->IsUnlocked ? 1 : 0;
    const bool allOwned = unlocked == static_cast<int>(_collection->Items[page]->Count());
    const auto& pages = _config->CollectionPages();
    // A page without an entry in the config, or with an empty price list, is shown with price 0.
    const int price =
        page < pages.size() && !pages[page]->skinPrices.empty() ? pages[page]->GetSkinItemPrice(unlocked) : 0;
    SetText(_priceText, allOwned ? std::string(kAllOwned) : std::to_string(price));
    if (auto* buy = _buyButton.Get())
        buy->SetInteractable(!allOwned && _data->Money.Value() >= price);
}

void SkinsScreen::RefreshIndicator() {
    for (std::size_t d = 0; d < _dots.size(); ++d) {
        if (auto* image = _dots[d].Get() ? _dots[d]->GetComponent<engine::ui::Image>() : nullptr)
            image->SetColor(static_cast<int>(d) == _page ? dotOnColor : dotOffColor);
    }
}

// Cells are matched by item pointer, which works because Build stored the collection's own
// pointers. The cell is repainted before the animation, so it pops in unlocked and in colour.
void SkinsScreen::OnUnlocked(const Managers::CCollection::ItemPtr& item) {
    for (CellView& cell : _cells) {
        if (cell.item != item)
            continue;
        RefreshCell(cell);
        StartRoutine(Reveal(cell.root));
        _revealing = item->Id;
    }
    // One more skin is owned now, so the price or the "all owned" state may have changed.
    RefreshBuy();
}

// The handle is taken by value, so the routine keeps its own copy across the wait.
engine::Routine SkinsScreen::Reveal(engine::Handle<engine::SceneObject> cell) {
    const engine::Handle<engine::SceneObject> elements[] = {cell};
    // Finishes tweens still running on the cell, so the new pop-in does not compete with them for
    // its scale.
    Orvel::Gui::CompleteElementTweens(elements);
    Orvel::Gui::StartScalePopIn(elements, revealSeconds, 0, 0.2f, {});
    // Waits in real time, independent of the game's time scale, for as long as the animation
    // lasts; then the marker is cleared.
    co_await engine::WaitRealSeconds{revealSeconds};
    _revealing = -1;
}

void SkinsScreen::Feedback() {
    if (_vibro && _sound)
        ButtonFeedback(*_vibro, *_sound);
}

// Looked up on each call and null without a viewport or scroller, so callers have to test the
// result.
Orvel::Gui::Carousels::CarouselHorizontalScroller* SkinsScreen::Pager() const {
    return _viewport.Get() ? _viewport->GetComponent<Orvel::Gui::Carousels::CarouselHorizontalScroller>()
                           : nullptr;
}

// Finds which page the scroller has centred. Without a scroller, or when the centred child is not
// one of the pages, the current _page is the answer.
int SkinsScreen::PageInView() const {
    auto* pager = Pager();
    const engine::ui::RectTransform* centred = pager ? pager->CenteredChild() : nullptr;
    for (std::size_t p = 0; p < _pages.size(); ++p) {
        if (centred && _pages[p].Get() == &centred->GetObject())
            return static_cast<int>(p);
    }
    return _page;
}

// Polls for page changes made by dragging. The guard matters because frames can pass while Init is
// still awaiting or before pages exist.
void SkinsScreen::Update() {
    if (_data && !_pages.empty())
        OnScrolled();
}

// ShowPage sets _page before the scroller arrives. Without the Snapping check, a move from page 0
// to 2 would switch the price and dot back to page 1 on the way.
void SkinsScreen::OnScrolled() {
    // While the scroller settles on a page the screen already shows that page's price and dot.
    if (auto* pager = Pager(); pager && pager->Snapping())
        return;
    const int page = PageInView();
    // Leaving here when nothing changed spares the counting of unlocked skins in every frame.
    if (page == _page)
        return;
    _page = page;
    RefreshIndicator();
    RefreshBuy();
}

// Moves to a page, gliding or at once, and updates dots and price immediately in both cases.
void SkinsScreen::ShowPage(int page, bool animate) {
    // The inner max keeps the upper bound at 0 when there are no pages, so the clamp stays valid.
    page = std::clamp(page, 0, std::max(0, PageCount() - 1));
    auto* pager = Pager();
    auto* content = _pagesContent.Get() ? engine::ui::RectOf(*_pagesContent) : nullptr;
    if (pager && animate && GetObject().ActiveInHierarchy()) {
        // SnapBy takes a relative step, measured from the page in view and not from _page: from
        // page 2 to page 0 it is -2.
        pager->SnapBy(page - PageInView());
    } else if (pager && content && page < PageCount()) {
        // At once: the row moves so that the page's left edge meets the view's (pages are as wide as the
        // view).
        pager->StopMovement();
        // The first page's width stands for all: at a width of 1000, page 2 puts the row at x =
        // -2000.
        const auto* first = engine::ui::RectOf(*_pages.front());
        const float width = first ? first->Size().x : 0;
        content->SetAnchoredPosition({-width * static_cast<float>(page), content->AnchoredPosition().y});
    }
    _page = page;
    RefreshIndicator();
    RefreshBuy();
}

// Null when no cell has this id, and also when the cell's object is gone.
engine::SceneObject* SkinsScreen::Cell(int id) const {
    for (const CellView& cell : _cells) {
        if (cell.item->Id == id)
            return cell.root.Get();
    }
    return nullptr;
}

// columns, cellSize and cellSpacing are read in Build, so changing them later does not move cells
// that already exist.
void SkinsScreen::DescribeFields(engine::FieldTable<SkinsScreen>& f) {
    f.Base<GuiController>()
        .Field("_moneyText", &SkinsScreen::_moneyText)
        .Field("_closeButton", &SkinsScreen::_closeButton)
        .Field("_buyButton", &SkinsScreen::_buyButton)
        .Field("_priceText", &SkinsScreen::_priceText)
        .Field("_viewport", &SkinsScreen::_viewport)
        .Field("_pagesContent", &SkinsScreen::_pagesContent)
        .Field("_pagePrototype", &SkinsScreen::_pagePrototype)
        .Field("_cellPrototype", &SkinsScreen::_cellPrototype)
        .Field("_indicator", &SkinsScreen::_indicator)
        .Field("_dotPrototype", &SkinsScreen::_dotPrototype)
        .Field("columns", &SkinsScreen::columns)
        .Field("cellSize", &SkinsScreen::cellSize)
        .Field("cellSpacing", &SkinsScreen::cellSpacing)
        .Field("revealSeconds", &SkinsScreen::revealSeconds)
        .Field("dotOnColor", &SkinsScreen::dotOnColor)
        .Field("dotOffColor", &SkinsScreen::dotOffColor);
}

}  // namespace Orvel::HyperCasualTemplate::Screens

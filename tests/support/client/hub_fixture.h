#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/support/client/ui_fixture.h"

namespace scorvex {
class UiMainCanvas;
class UiTopPanelCanvas;
struct ShopComponent;
}  // namespace scorvex

namespace scorvex::test {

/// The city's hub over a new account's world, reached as the start-up reaches it, with stand-ins for the layouts of
/// other screens that are not shipped yet.
class HubFixture : public UiFixture {
public:
    /// Over the shipped game, or over `gameData` when one is given.
    explicit HubFixture(std::shared_ptr<const GameData> gameData = nullptr);

    /// Starts as the game does, up to the first state.
    void StartClient();
    /// Moves on to the hub, in a language such as "ru", and lets it settle.
    void EnterHub(const std::string& language = "en");
    /// There is no server of offer pictures here, so the hub finds them as if downloaded before.
    void KeepOfferPictures(std::initializer_list<std::string_view> offers);

    UiMainCanvas& Main();
    UiTopPanelCanvas& TopPanel();
    ShopComponent& Shop();
    std::int64_t Now();

    using UiFixture::Canvases;
    using UiFixture::Core;
    using UiFixture::Machine;
    using UiFixture::Pass;
    using UiFixture::Popups;
    using UiFixture::Settle;
    using UiFixture::TakeErrors;

private:
    bool started_ = false;
};

}  // namespace scorvex::test

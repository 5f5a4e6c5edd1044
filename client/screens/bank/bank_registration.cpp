/*
 * Enters the bank's state classes in the state table and its component classes in the scene's
 * component registry. The two functions share no data and touch only the table they are given. The
 * component list also takes in the reel cells, price element, offer window and cards that the
 * bank's canvases are built from.
 */
#include "client/screens/bank/bank_registration.h"

#include "client/screens/bank/bank_screen_canvas.h"
#include "client/screens/bank/bank_states.h"
#include "client/screens/bank/case_info_canvas.h"
#include "client/screens/bank/info_screens.h"
#include "client/screens/bank/price_element.h"
#include "client/screens/offers/special_offer_window.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/scene/component_registry.h"

namespace scorvex {

void RegisterBankStates(UiStateTable& states) {
    states.Add<UiBankState>();
    states.Add<UiBankItemInfoState>();
}

void RegisterBankComponents(engine::ComponentRegistry& registry) {
    registry.Add<UiBankScreenCanvas, ItemCardReelCell, ItemCardReelScroll, SpecialOfferReelCell, SpecialOfferReelScroll,
                 UiItemPriceElement, UiSpecialOfferWindowElements, UiBankItemInfoScreenCanvas,
                 UiInAppPurchaseInfoScreenCanvas, UiShopLotItemInfoScreenCanvas, UiCaseInfoScreenCanvas,
                 UiCaseItemElement, UiCardElement, UiItemCardElement>();
}

}  // namespace scorvex

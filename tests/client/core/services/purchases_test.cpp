/*
 * Checks that a purchase request gets its answer through the callback it came with, whether it
 * succeeds, fails, is refused or is replaced. Requests go through Purchases to a platform, whose
 * success and error events come back and are turned into callbacks. The fixture uses a fake
 * platform whose events the tests raise by hand, while the last test runs the mobile platform over
 * a store that never opens. Answers are collected as tuples of id, success and message.
 */
#include "client/core/services/store/purchases.h"

#include <gmock/gmock.h>

#include "shared/data/strategy/purchases.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using Answer = std::tuple<std::string, bool, std::string>;

/// Remembers what it was asked, and answers only when told to.
class FakePlatform final : public IPurchasePlatform {
public:
    void BuyProduct(const InAppPurchase& lot) override {
        // A request during a running purchase leaves no trace here, so the list shows how many
        // purchases really began.
        if (!inProgress) started.push_back(lot.Id);
        inProgress = true;
    }
    void SetStrategyGameInstance(StrategyGameInstance&) override {}
    void ProcessLostPurchases() override {}
    bool IsPurchaseInProgress() const override { return inProgress; }
    std::string GetPrice(const InAppPurchase&) const override { return {}; }
    std::string GetCurrency(const InAppPurchase&) const override { return {}; }
    std::string GetValue(const InAppPurchase&) const override { return {}; }

    void Succeed(const std::string& id) {
        // The flag falls before the event goes out, so a handler that asks whether a purchase is
        // running hears that it is over.
        inProgress = false;
        OnPurchaseSuccess.Raise(id);
    }

    bool inProgress = false;
    std::vector<std::string> started;
};

class PurchasesTest : public testing::Test {
protected:
    PurchasesTest() {
        auto owned = std::make_unique<FakePlatform>();
        // The pointer is taken before the move; afterwards Purchases owns the platform, and the
        // pointer is good for as long as that object lives.
        platform = owned.get();
        purchases = std::make_unique<Purchases>(std::move(owned));
        gold.Id = "gold";
        bucks.Id = "bucks";
    }

    Purchases::Callback Record() {
        return [this](const std::string& id, bool isSuccess, const std::string& error) {
            answers.emplace_back(id, isSuccess, error);
        };
    }

    // Declared first, so the engine is made before the purchases and destroyed after them.
    test::TestEngine engine;
    FakePlatform* platform = nullptr;
    std::unique_ptr<Purchases> purchases;
    InAppPurchase gold;
    InAppPurchase bucks;
    std::vector<Answer> answers;
};

TEST_F(PurchasesTest, EveryRequestIsAnsweredOnceEvenWhenAnotherTakesItsPlace) {
    purchases->BuyProduct(gold, Record());
    purchases->BuyProduct(bucks, Record());  // refused: another purchase runs
    purchases->BuyProduct(gold, Record());   // takes over the running purchase
    EXPECT_EQ(platform->started, std::vector<std::string>{"gold"});
    platform->Succeed("gold");
    platform->Succeed("gold");  // a second event for an answered request is ignored

    // Three requests, three answers: bucks is refused, the first gold is told that it was
    // replaced, and the last gold gets the success. The order is left open.
    EXPECT_THAT(answers,
                testing::UnorderedElementsAre(Answer{"bucks", false, Purchases::Ignored},
                                              Answer{"gold", false, Purchases::Ignored}, Answer{"gold", true, ""}));
}

TEST_F(PurchasesTest, AFailureReachesTheCallerWithItsMessage) {
    purchases->BuyProduct(gold, Record());
    // The fake has no counterpart to Succeed for failures, so the two steps are done by hand in
    // the same order.
    platform->inProgress = false;
    platform->OnPurchaseError.Raise("gold", "Please relogin");
    EXPECT_THAT(answers, testing::ElementsAre(Answer{"gold", false, "Please relogin"}));
}

/// A store that never opens, and counts the purchases it is asked for.
class ClosedStore final : public IStoreService {
public:
    // The counter belongs to the test, because the store itself is moved out of its reach into the
    // platform.
    explicit ClosedStore(int& started) : started_(started) {}

    void Initialize(std::vector<StoreProduct>, IStoreListener&) override {}
    const StoreProduct* FindProduct(const std::string&) const override { return nullptr; }
    void InitiatePurchase(const StoreProduct&, const PlayerApi&) override { ++started_; }
    void ConfirmPendingPurchase(const StoreProduct&) override {}
    void RedeliverPendingPurchases() override {}

private:
    int& started_;
};

TEST(MobilePurchasesTest, WithoutASessionARequestIsRefusedBeforeTheStoreIsAskedAndNothingHasAPrice) {
    test::TestEngine engine;
    int started = 0;
    Purchases purchases(std::make_unique<MobilePurchases>(std::make_unique<ClosedStore>(started)));
    InAppPurchase gold;
    gold.Id = "gold";
    std::vector<Answer> answers;
    purchases.BuyProduct(gold, [&](const std::string& id, bool isSuccess, const std::string& error) {
        answers.emplace_back(id, isSuccess, error);
    });
    // No engine step lies between request and check, so the refusal has to come within BuyProduct.
    EXPECT_THAT(answers, testing::ElementsAre(Answer{"gold", false, "Please relogin"}));
    EXPECT_EQ(started, 0);
    EXPECT_EQ(purchases.GetPrice(gold), "") << "no blank before a currency that is not there";
    EXPECT_EQ(purchases.GetValue(gold), "");
}

}  // namespace
}  // namespace scorvex

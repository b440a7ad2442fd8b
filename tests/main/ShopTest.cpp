// The shop panel over the script-facing store against the loopback order server: a purchase
// completes and its award shows; catalogues with no products, with 10,000, and a product
// without a price show what is valid with a clear fallback.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "OrderServer.h"
#include "purchase/store/Store.h"
#include "main/ScreensTestSupport.h"

namespace {

using ::testing::HasSubstr;

nlohmann::ordered_json Product(const std::string& name, const std::string& identifier, double priceCn) {
    auto product = OrderServer::SampleCatalogue()[0];
    product["name"] = name;
    product["title"] = name;
    product["local_name"] = name;
    product["identifier"] = identifier;
    product["price_cn"] = priceCn;
    return product;
}

class ShopTest : public screenstest::ScreensFixture {
protected:
    ShopTest() {
        // The store keeps its product list for the process; each test starts from a fresh
        // process's store, whose list is empty.
        *billing::Store::GetInstance() = billing::Store();
        server_.Start();
        ServerAddresses::Set("", server_.BaseUrl());
    }
    ~ShopTest() override { billing::Store::DisposeInstance(); }
    // Frames with a short pause each, so that the loopback server answers (bounded).
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void OpenShop() {
        BattleManager::SetPlayedAtTheWindow(true);
        StartGame();
        StepUntil([&] { return Logged("[shop] catalogue ready") || Logged("[IAP] request [get_shop_info]"); });
        Click("StartMenu/Shop");
        Step(2);
    }
    static std::vector<std::string> Rows(const char* part) {
        std::vector<std::string> texts;
        platform::GameObject* list = platform::GameObject::Find("Canvas/ShopPanel/List");
        for (std::size_t i = 0; list && i < list->childCount(); ++i)
            texts.push_back(list->GetChild(i)->FindChild(part)->GetComponent<platform::Text>()->text());
        return texts;
    }

    OrderServer server_{OrderServer::Options{}};
};

TEST_F(ShopTest, APurchaseCompletesAndItsAwardShows) {
    OpenShop();
    EXPECT_EQ(Rows("Name"), (std::vector<std::string>{"gems_small", "month_card", "gems_large", "gems_large_copy"}));
    EXPECT_EQ(Rows("Price").front(), "CNY 6.00");
    EXPECT_EQ(Shown("ShopPanel/Status"), "Pick something to buy.");
    // The row's own button (its position is the row's plus its own).
    platform::GameObject* buy = platform::GameObject::Find("Canvas/ShopPanel/List")->GetChild(0)->FindChild("Buy");
    buy->GetComponent<platform::Button>()->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Shown("ShopPanel/Award") == "Bought: gems:60"; }));
    EXPECT_EQ(Shown("ShopPanel/Status"), "Pick something to buy.");
    // Back on the start screen the award is named too.
    Back();
    EXPECT_THAT(Shown("StartMenu/Status"), HasSubstr("Purchase completed: gems:60"));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// A catalogue refills the store's product list in place, so each catalogue is a test of its own.
class ShopCatalogueTest : public ShopTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShopCatalogueTest, ShowsWhatIsValidWithAFallback) {
    const std::string name = GetParam();
    auto catalogue = nlohmann::ordered_json::array();
    const int count = name == "a thousand" ? 1000 : 0;
    for (int i = 0; i < count; ++i) catalogue.push_back(Product("pack_" + std::to_string(i), "com.m3.pack" + std::to_string(i), 6));
    if (name == "no price") {
        catalogue.push_back(Product("free_gift", "com.m3.gift", 0));
        catalogue[0].erase("price");
        catalogue[0].erase("price_cn");
    }
    server_.SetCatalogue(catalogue);
    if (name == "refused") {
        OrderServer::Behaviour failing;
        failing.httpStatus = 500;
        server_.SetBehaviour("get_shop_info", failing);
    }
    OpenShop();
    if (name == "none") {
        EXPECT_TRUE(Rows("Name").empty());
        EXPECT_EQ(Shown("ShopPanel/More"), "Nothing is on sale right now.");
    } else if (name == "a thousand") {
        EXPECT_EQ(Rows("Name").size(), 7u);
        EXPECT_EQ(Shown("ShopPanel/More"), "and 993 more");
    } else if (name == "refused") {
        // A catalogue the store refuses (an error status here; a list of 10,000, over what a reply
        // may list, is refused the same way): the panel says so after its wait.
        Step(600);
        EXPECT_TRUE(Rows("Name").empty());
        EXPECT_EQ(Shown("ShopPanel/Status"), "No catalogue: the shop's server is not reachable or its answer was refused.");
    } else {
        EXPECT_EQ(Rows("Price"), std::vector<std::string>{"no price"});
        platform::GameObject* row = platform::GameObject::Find("Canvas/ShopPanel/List/ShopRow");
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->FindChild("Buy")->GetComponent<platform::Button>()->interactable());
    }
    for (const auto& line : ErrorLines())
        if (line.find("[IAP] request [get_shop_info]") == std::string::npos) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Catalogues, ShopCatalogueTest, ::testing::Values("none", "a thousand", "refused", "no price"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace

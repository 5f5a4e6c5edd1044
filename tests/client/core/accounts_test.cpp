/*
 * Checks that reading an account's custom state falls back to a default, and that saving an
 * account keeps its private key and access token out of the plain preferences. The second test
 * saves into a scratch device folder, then compares the raw stored text with what loading gives
 * back, and ends with damaged text and deletion.
 */
#include <gmock/gmock.h>

#include "client/core/accounts/account_info.h"
#include "engine/device/device.h"
#include "shared/server_api/account_messages.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST(DeviceAccounts, ACustomStateValueThatIsAbsentOrEmptyGivesTheDefault) {
    AccountInfo account;
    EXPECT_EQ(account.GetCustomStateValue("ProfileName", "Scorvex"), "Scorvex") << "no map";
    // Empty text, null and a missing key all give the default, while the number 4 comes back as
    // the text "4".
    account.CustomState = ValueMap{{"ProfileName", ""}, {"Level", nullptr}, {"GangLevel", 4}, {"Name", "ANN"}};
    for (const auto& [key, expected] : std::vector<std::pair<std::string, std::string>>{
             {"ProfileName", "n/a"}, {"Level", "n/a"}, {"Missing", "n/a"}, {"GangLevel", "4"}, {"Name", "ANN"}}) {
        EXPECT_EQ(account.GetCustomStateValue(key, "n/a"), expected) << key;
    }
}

TEST(DeviceAccounts, NoSecretIsStoredInThePlainPreferences) {
    // Declared before the engine and so destroyed after it, as the device keeps its files in here.
    test::ScratchFolder folder;
    test::TestEngine engine;
    auto& preferences = engine::Engine::Current()
                            .AddService<engine::Device>(engine::DeviceFolders::In(folder / "device"))
                            .GetPreferences();

    AccountInfo account;
    account.Id = "a1";
    account.AddCredentials(SecurityCredentials::GenerateRSACredentials("box_1"));
    const std::string privateKey =
        account.FindDeviceKey()->Properties.At(SecurityCredentials::RSAPrivateKey).ToString();
    api::CredentialsInfo identity{.Type = api::CredentialsType::Facebook, .Identifier = "fb-1"};
    identity.Properties = ValueMap{{SecurityCredentials::FacebookAccessTokenProperty, "token-of-the-player"}};
    account.AddCredentials(SecurityCredentials::From(identity));
    account.Save();
    // Saved twice on purpose: the list of ids must still hold "a1" once.
    account.Save();

    const std::string stored = preferences.GetString("AccountInfo_a1");
    EXPECT_THAT(stored, Not(HasSubstr(privateKey)));
    EXPECT_THAT(stored, Not(HasSubstr("token-of-the-player")));
    EXPECT_THAT(AccountInfo::GetIds(), ElementsAre("a1"));

    const auto loaded = AccountInfo::TryLoad("a1");
    ASSERT_TRUE(loaded);
    ASSERT_NE(loaded->FindDeviceKey(), nullptr) << "the key comes back from the key store";
    EXPECT_EQ(loaded->FindDeviceKey()->Properties.At(SecurityCredentials::RSAPrivateKey).ToString(), privateKey);
    EXPECT_TRUE(loaded->HasCredentials(api::CredentialsType::Facebook));

    // Broken syntax, a wrong top-level type and wrongly typed fields must each give an empty
    // result and not an exception. They are stored under a second id, so the good account stays
    // untouched.
    for (const char* damaged :
         {"{ damaged", "[1, 2]", "null", R"({"Credentials": {"a": 1}})", "\"text\"", R"({"CreatedAt": "yesterday"})"}) {
        preferences.SetString("AccountInfo_a2", damaged);
        EXPECT_FALSE(AccountInfo::TryLoad("a2")) << damaged;
    }
    loaded->Delete();
    EXPECT_FALSE(AccountInfo::TryLoad("a1"));
    // "a2" was written straight into the preferences and never saved as an account, so it is not
    // listed either.
    EXPECT_THAT(AccountInfo::GetIds(), IsEmpty());
}

}  // namespace
}  // namespace scorvex

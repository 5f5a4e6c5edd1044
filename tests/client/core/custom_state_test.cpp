// The client's own values kept with the account: read through their text form, with the default stored on a miss.

#include "client/core/custom_state.h"

#include <gmock/gmock.h>

#include "tests/support/client/ui_fixture.h"

namespace scorvex::test {
namespace {

// Start() runs in the constructor, so a test body can reach the running client's values through
// Core() from its first line.
class CustomStateTest : public UiFixture {
protected:
    CustomStateTest() { Start(); }

    UiCustomState& Values() const { return Core().CustomState; }
};

TEST_F(CustomStateTest, AReadOfAnAbsentKeyStoresItsDefaultAndValuesAreReadThroughTheirText) {
    using enum CustomStateKey;
    EXPECT_FALSE(Values().ContainsKey(ProfileName));
    EXPECT_EQ(Values().GetString(ProfileName, "DefaultValue"), "DefaultValue");
    EXPECT_TRUE(Values().ContainsKey(ProfileName));
    EXPECT_EQ(Values().GetString(ProfileName, "Other"), "DefaultValue") << "the stored default stays";

    EXPECT_TRUE(Values().GetBool(IsMusicMuted, true));
    EXPECT_TRUE(Values().GetBool(IsMusicMuted, false)) << "true was stored by the first read";

    Values().SetCustomState(IsMuted, Value(std::string("true")), false);
    EXPECT_TRUE(Values().GetBool(IsMuted, false));
    // "1" does not parse as a boolean here, so each read hands back its own default. The two
    // defaults differ: had the first read stored its false over "1", the second would answer false
    // as well.
    Values().SetCustomState(IsMuted, Value(std::string("1")), false);
    EXPECT_FALSE(Values().GetBool(IsMuted, false));
    EXPECT_TRUE(Values().GetBool(IsMuted, true)) << "a text that is no boolean gives the default";
    // A value stored as a real boolean reads the same as the word "true" stored above.
    Values().SetCustomState(IsSoundMuted, Value(true), false);
    EXPECT_TRUE(Values().GetBool(IsSoundMuted, false));

    Values().SetCustomState(LastHandledNotificationTime, Value(std::int64_t{42}), false);
    EXPECT_EQ(Values().GetLong(LastHandledNotificationTime, 7), 42);
    // "many" is no number, so GetLong answers its default 7 but leaves the text in place, unlike a
    // read of an absent key.
    Values().SetCustomState(GangLevel, Value(std::string("many")), false);
    EXPECT_EQ(Values().GetLong(GangLevel, 7), 7);
    EXPECT_EQ(Values().GetString(GangLevel, ""), "many") << "the unreadable value is kept";
}

}  // namespace
}  // namespace scorvex::test

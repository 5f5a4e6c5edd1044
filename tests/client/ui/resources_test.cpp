// The picture cache and its groups, the texts that screens make of durations and colours, and the choice of language.

#include "client/ui/resources/resources.h"

#include <gmock/gmock.h>

#include "client/net/logging/game_log.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/time_formats.h"
#include "engine/assets/assets.h"
#include "engine/device/device.h"
#include "shared/data/strategy/items.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;

TEST(UiResourcesTest, AGroupForgetsItsPicturesWhenDroppedAndAPathMayCarryItsExtension) {
    TestEngine engine;
    engine::Assets::Current().MountFolder(BuildPath("shipped/Linux"));
    std::vector<std::string> errors;
    // The callback is shared by the process and holds a reference to the local errors, so it is
    // reset before the test ends. Left in place, a later error would write into a vector that no
    // longer exists.
    GameLogManager::Default().OnErrorCallback = [&](std::string_view text) { errors.emplace_back(text); };
    const std::string emblem = "Icons/ClanEmblems/clan_emblem_1";

    const PictureRef picture = UiResourcesHelper::Load(emblem, CacheType::Battle);
    // A missing file also yields a picture, the invalid one. Both checks are needed, or the
    // comparisons below could pass with nothing loaded.
    ASSERT_TRUE(picture);
    ASSERT_NE(picture, UiResourcesHelper::InvalidImage());
    // This load adds the extension and names no group, yet it finds the same entry, so both
    // spellings share one place in the cache.
    EXPECT_EQ(UiResourcesHelper::Load(emblem + ".png"), picture);
    // Steps the engine until the load is done, for at most 100 frames, so a load that hangs fails
    // the test and does not block it. Result is read only once the load is done; otherwise null is
    // returned.
    const auto loadAsync = [&](const std::string& basePath) {
        auto later = UiResourcesHelper::LoadAsync(basePath);
        for (int frame = 0; frame < 100 && !later.IsDone(); ++frame) engine.Step();
        EXPECT_TRUE(later.IsDone()) << basePath;
        return later.IsDone() ? later.Result() : nullptr;
    };
    EXPECT_EQ(loadAsync(emblem), picture);

    EXPECT_TRUE(UiResourcesHelper::IsCached(emblem));
    // Dropping None or City must leave an entry of Battle alone. The later loads of the same path
    // named no group and have not moved it out of Battle, since dropping that group is what
    // forgets it.
    UiResourcesHelper::ClearCache(CacheType::None);
    UiResourcesHelper::ClearCache(CacheType::City);
    EXPECT_TRUE(UiResourcesHelper::IsCached(emblem));
    UiResourcesHelper::ClearCache(CacheType::Battle);
    EXPECT_FALSE(UiResourcesHelper::IsCached(emblem));

    // The transparent picture is kept on its own, in no group, so no drop forgets it.
    const PictureRef transparent = UiResourcesHelper::TransparentSprite();
    ASSERT_NE(transparent, UiResourcesHelper::InvalidImage());
    EXPECT_FALSE(UiResourcesHelper::IsCached("UiGraphics/Transparent"));
    UiResourcesHelper::ClearCache(CacheType::AllTime);
    EXPECT_EQ(UiResourcesHelper::TransparentSprite(), transparent);

    // A missing picture is logged once, and its path then stands for the invalid image.
    EXPECT_THAT(errors, testing::IsEmpty());
    // The second load of the same missing path gives the invalid image again without a second
    // message, as the exact list of one error shows. The message names the full path with the
    // folder and the extension added.
    EXPECT_EQ(UiResourcesHelper::Load("Icons/Nowhere", CacheType::AllTime), UiResourcesHelper::InvalidImage());
    EXPECT_EQ(UiResourcesHelper::Load("Icons/Nowhere"), UiResourcesHelper::InvalidImage());
    EXPECT_THAT(errors, ElementsAre("Can't find <color=brown>Picture</color> by path: "
                                    "<color=brown>Assets/UI/Icons/Nowhere.png</color>"));

    // The asynchronous load takes a base path, and adds the extension even after a dot near the end.
    EXPECT_EQ(loadAsync(emblem + ".png"), UiResourcesHelper::InvalidImage());
    // The wildcard stands for the error of the earlier missing picture. The new one ends in
    // ".png.png", because the asynchronous form appends its extension to whatever it is given.
    EXPECT_THAT(errors, ElementsAre(testing::_, testing::EndsWith("clan_emblem_1.png.png</color>")));
    errors.clear();

    // Game data names the pictures: a path that climbs out of the folder finds nothing.
    EXPECT_EQ(UiResourcesHelper::Load("../UI/" + emblem), UiResourcesHelper::InvalidImage());
    // This path would lead back to an existing picture if its dots were resolved. It is refused
    // all the same, so a step upwards is not accepted even when it ends inside the folder.
    EXPECT_EQ(UiResourcesHelper::Load("Icons/../" + emblem), UiResourcesHelper::InvalidImage());
    GameLogManager::Default().OnErrorCallback = nullptr;
    engine.TakeLog();
}

// The item has an id and no icon names. The request then goes through the ordinary load with the
// path of the invalid image, so it is cached and logged like any other picture.
TEST(UiResourcesTest, AnItemWithoutItsIconsAsksForTheInvalidImageInTheBattleGroup) {
    TestEngine engine;
    engine::Assets::Current().MountFolder(BuildPath("shipped/Linux"));
    std::vector<std::string> errors;
    GameLogManager::Default().OnErrorCallback = [&](std::string_view text) { errors.emplace_back(text); };
    ItemTemplate item;
    item.Id = "Bare";

    for (const auto& load : {UiIconHelper::GetSmallIcon(&item), UiIconHelper::GetBigIcon(&item)}) {
        // The elements of a braced list are constant, so each load is copied before it is waited
        // for.
        auto loading = load;
        for (int frame = 0; frame < 100 && !loading.IsDone(); ++frame) engine.Step();
        ASSERT_TRUE(loading.IsDone());
        EXPECT_EQ(loading.Result(), UiResourcesHelper::InvalidImage());
    }
    EXPECT_TRUE(UiResourcesHelper::IsCached(UiResourcesHelper::IconNotFoundSource));
    // Contains is used and not an exact list, so further messages from the two loads do not matter
    // here.
    EXPECT_THAT(errors, testing::Contains("Can't find <color=brown>Picture</color> by path: "
                                          "<color=brown>Assets/UI/InvalidImage.png</color>"));
    // That the entry goes with this group shows where the icon loads had placed it.
    UiResourcesHelper::ClearCache(CacheType::Battle);
    EXPECT_FALSE(UiResourcesHelper::IsCached(UiResourcesHelper::IconNotFoundSource));
    GameLogManager::Default().OnErrorCallback = nullptr;
    engine.TakeLog();
}

TEST(UiResourcesTest, EachKindOfCaseContentHasItsOwnSmallPicture) {
    TestEngine engine;
    engine::Assets::Current().MountFolder(BuildPath("shipped/Linux"));
    using Loader = PictureLoad (*)();
    // The file names are spelled out because they do not follow from the loaders' names: weapons
    // use "Gun", money "Dollars" and utility items "Consumables".
    const std::vector<std::pair<Loader, std::string>> cases{
        {&UiContentIcons::LoadPlaycardsIcon, "Playcards"},
        {&UiContentIcons::LoadWeaponsIcon, "Gun"},
        {&UiContentIcons::LoadWeaponPartsIcon, "WeaponParts"},
        {&UiContentIcons::LoadMoneyIcon, "Dollars"},
        {&UiContentIcons::LoadGoldIcon, "Gold"},
        {&UiContentIcons::LoadCarIcon, "Cars"},
        {&UiContentIcons::LoadTalentsIcon, "Talent"},
        {&UiContentIcons::LoadWeaponsModificationIcon, "WeaponsModification"},
        {&UiContentIcons::LoadUtilityItemIcon, "Consumables"},
        {&UiContentIcons::LoadTournamentPointIcon, "Tournament_points"},
        {&UiContentIcons::LoadSkinIcon, "Skin"},
    };
    for (const auto& [load, file] : cases) {
        auto loading = load();
        for (int frame = 0; frame < 100 && !loading.IsDone(); ++frame) engine.Step();
        ASSERT_TRUE(loading.IsDone()) << file;
        const PictureRef expected = UiResourcesHelper::Load("Icons/Items/" + file + "_content_icon_small");
        // Without this check a missing file would let a loader that also found nothing pass, as
        // both sides would be the invalid image.
        ASSERT_NE(expected, UiResourcesHelper::InvalidImage()) << file;
        EXPECT_EQ(loading.Result()->Name, expected->Name) << file;
    }
    // A kind without a picture of its own throws and does not fall back to some other icon.
    EXPECT_THROW(UiContentIcons::LoadIcon(CaseDropType::PlaycardEquipment), ArgumentOutOfRangeException);
    engine.TakeLog();
}

TEST(UiTimeHelperTest, DurationsReadAsTheScreensShowThem) {
    const GameData& gameData = ShippedGameData();
    const auto span = [](int hours, int minutes, int seconds) {
        return TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) + TimeSpan::FromSeconds(seconds);
    };
    struct Case {
        TimeSpan Time;
        const char* Compact;
        const char* Sized;  // with the unit words in size 20
        const char* Refresh;
    };
    // Leading and trailing units of zero are left out, but one in the middle stays: 1:00:05 gives
    // "1h00m05s" and 2:00:00 gives "2h". Units after the first have two digits, and hours run on
    // past a day, as in "26h". Parts of a second are cut off. Minus five minutes reads "0s" but
    // minus five seconds "-5s", while the refresh form stops at zero for both.
    for (const Case& test : std::initializer_list<Case>{
             {span(0, 0, 0), "0s", "", "0:00:00"},
             {span(1, 0, 5), "1h00m05s", "1<size=20>h</size> 00<size=20>m</size> 05<size=20>s</size>", "1:00:05"},
             {span(2, 0, 0), "2h", "2<size=20>h</size>", "2:00:00"},
             {span(1, 2, 0), "1h02m", "1<size=20>h</size> 02<size=20>m</size>", "1:02:00"},
             {span(0, 7, 5), "7m05s", "7<size=20>m</size> 05<size=20>s</size>", "0:07:05"},
             {span(0, 1, 0), "1m", "1<size=20>m</size>", "0:01:00"},
             {span(0, 0, 59), "59s", "59<size=20>s</size>", "0:00:59"},
             {span(26, 3, 9), "26h03m09s", "26<size=20>h</size> 03<size=20>m</size> 09<size=20>s</size>", "26:03:09"},
             {TimeSpan::FromMilliseconds(999), "0s", "", "0:00:00"},
             {span(0, -5, 0), "0s", "", "0:00:00"},
             {span(0, 0, -5), "-5s", "", "0:00:00"},
         }) {
        SCOPED_TRACE(test.Refresh + std::string(" ") + test.Compact);
        EXPECT_EQ(UiTimeHelper::ParseProcessTime(test.Time, gameData), test.Compact);
        // With a size given, a time that has no positive unit becomes an empty text, where the
        // compact form says "0s".
        EXPECT_EQ(UiTimeHelper::ParseProcessTime(test.Time, gameData, 20), test.Sized);
        EXPECT_EQ(UiTimeHelper::ParseTimeToRefresh(test.Time), test.Refresh);
    }

    const auto ultraShort = [&](TimeSpan time) { return UiTimeHelper::GetUltraShortTime(time, gameData); };
    // The largest unit alone is shown, rounded down. Months count as 30 days but begin only above
    // 30: 60 days are 2 months, 59 are 1, 31 are 1, and exactly 30 are still days.
    EXPECT_EQ(ultraShort(TimeSpan::FromDays(60)), "2 mo");
    EXPECT_EQ(ultraShort(TimeSpan::FromDays(59)), "1 mo");
    EXPECT_EQ(ultraShort(TimeSpan::FromDays(31)), "1 mo");
    EXPECT_EQ(ultraShort(TimeSpan::FromDays(30)), "30 d");
    EXPECT_EQ(ultraShort(span(25, 0, 0)), "1 d");
    EXPECT_EQ(ultraShort(span(23, 59, 0)), "23 h");
    EXPECT_EQ(ultraShort(span(0, 59, 59)), "59 m");
    EXPECT_EQ(ultraShort(span(0, 0, 0)), "0 s");
}

TEST(UiColorHelperTest, CodesReadInEachOfTheirFormsAndEveryByteIsWrittenAsItWasRead) {
    using namespace UiColorHelper;
    const engine::Color red = GetColorByHexCode("d01818");
    EXPECT_EQ(red, UiColor::DamageColor);
    // A leading "#" or "0x", a trailing alpha, either letter case and words around the code all
    // lead to the same colour.
    for (const char* code : {"#d01818", "0xd01818", "D01818FF", "tint: #D01818;"}) {
        EXPECT_EQ(GetColorByHexCode(code), red) << code;
    }
    // Eight digits put the alpha last: 5a is 90, and 90 / 255 is about 0.35.
    EXPECT_EQ(GetColorByHexCode("0000005a"), UiColor::TransparencyBlack35);
    EXPECT_EQ(GetColorByHexCode("#00DE5AFF"), UiColor::HealColor);
    // Caught by hand because the text of the exception is checked as well; it repeats the whole
    // code as it was given. If nothing is thrown, the line after the call reports the failure.
    try {
        GetColorByHexCode("#d0181");
        ADD_FAILURE() << "five digits are no colour";
    } catch (const Exception& failure) {
        EXPECT_STREQ(failure.what(), "ColorCode #d0181 is not valid colorCode");
    }

    // Each byte goes through a floating-point channel and back, so cutting off the fraction when
    // writing could lose one step for some values. All 256 are tried for that reason.
    for (int value = 0; value < 256; ++value) {
        const auto code = fmt::format("{0:02X}{0:02X}{0:02X}", value);
        EXPECT_EQ(GetRgbHexCode(GetColorByHexCode(code)), code);
    }
    // 0.5 * 255 is 127.5, which is written as 128, or 80 in hexadecimal.
    EXPECT_EQ(GetRgbHexCode({0.5f, 1, 0}, "#"), "#80FF00") << "127.5 rounds up";
    EXPECT_EQ(AddHtmlColorCode(-7, red), "<color=#D01818>-7</color>");
}

TEST(LanguageHelperTest, CodesAndCulturesConvertByTheirFirstTwoLettersAndExactly) {
    struct Case {
        const char* Given;
        const char* Code;
        const char* Culture;
    };
    // The code is the first two letters as they stand, and a shorter text is kept whole. The
    // culture is then looked up by exact case, so "ru" finds ru-RU while "RU" falls back to en-US.
    // The region given is not kept: zh-TW becomes zh-CN.
    for (const Case& test : std::initializer_list<Case>{
             {"en-US", "en", "en-US"},
             {"pt_BR", "pt", "pt-BR"},
             {"ru", "ru", "ru-RU"},
             {"zh-TW", "zh", "zh-CN"},
             {"zh_HK", "zh", "zh-CN"},
             {"ar", "ar", "en-US"},
             {"ar-AE", "ar", "en-US"},
             {"EN", "EN", "en-US"},
             {"RU", "RU", "en-US"},
             {"e", "e", "en-US"},
             {"", "", "en-US"},
         }) {
        SCOPED_TRACE(test.Given);
        EXPECT_EQ(LanguageHelper::LanguageConvertation(test.Given), test.Code);
        EXPECT_EQ(LanguageHelper::ConvertLanguageToGameDataFormat(test.Given), test.Culture);
    }
}

class LanguageTest : public UiFixture {
protected:
    // The client is started first, since the language helper is reached through its services.
    LanguageTest() { Start(); }

    LanguageHelper& Languages() const { return Core().UiService.UiHelper<LanguageHelper>(); }
    // Reads the stored preference itself, so the tests can tell what was kept from what the helper
    // answers.
    static std::string OnDevice() {
        return engine::Device::Current().GetPreferences().GetString(LanguageHelper::GetLanguageKey());
    }
};

TEST_F(LanguageTest, ADeviceWithoutASavedLanguageReadsInTheLanguageItsOwnIsKeyedTo) {
    using enum LanguageHelper::LanguageKey;
    const auto& keys = LanguageHelper::LanguageKeys();
    EXPECT_EQ(keys.size(), 12u);
    EXPECT_FALSE(keys.contains(Arabic));
    EXPECT_EQ(keys.at(Portuguese), "pt");
    EXPECT_EQ(keys.at(Chinese), "zh");

    // A saved language would win over the one of the device, so it is removed before the
    // environment is tried.
    engine::Device::Current().GetPreferences().DeleteKey(LanguageHelper::GetLanguageKey());
    // Copied into a string because the pointer from getenv need not stay valid once setenv has
    // changed the variable.
    const std::string kept = getenv("LANGUAGE") ? getenv("LANGUAGE") : "";
    // The region is ignored, as in de_AT. Belarusian and Ukrainian are keyed to Russian, and a
    // language with no key, such as Arabic or Swedish, gives English.
    for (const auto& [device, code] : std::initializer_list<std::pair<const char*, const char*>>{{"be", "ru"},
                                                                                                 {"uk_UA", "ru"},
                                                                                                 {"ru", "ru"},
                                                                                                 {"de_AT", "de"},
                                                                                                 {"zh_TW", "zh"},
                                                                                                 {"ar", "en"},
                                                                                                 {"sv", "en"}}) {
        SCOPED_TRACE(device);
        setenv("LANGUAGE", device, 1);
        EXPECT_EQ(LanguageHelper::GetSystemLanguage(), code);
    }
    kept.empty() ? unsetenv("LANGUAGE") : setenv("LANGUAGE", kept.c_str(), 1);
}

TEST_F(LanguageTest, TheChoiceIsKeptAsACultureWithTheAccountAndAsACodeOnTheDevice) {
    // A saved code is returned as it is by both calls, ahead of the language of the device.
    engine::Device::Current().GetPreferences().SetString(LanguageHelper::GetLanguageKey(), "pt");
    EXPECT_EQ(LanguageHelper::GetSavedLanguage(), "pt");
    EXPECT_EQ(LanguageHelper::GetSystemLanguage(), "pt");
    engine::Device::Current().GetPreferences().SetString(LanguageHelper::GetLanguageKey(), "sv");
    EXPECT_EQ(LanguageHelper::GetSystemLanguage(), "en") << "a saved code that the game has no texts for";

    // A language that the game data lacks falls back, on a device signed in to its game service, to the device's own
    // code, which is then kept as it is.
    engine::Device::Current().GetPreferences().SetString(LanguageHelper::GetLanguageKey(), "fr");
    struct Case {
        const char* Given;
        const char* Current;
        const char* Device;
    };
    // The order of the rows matters. The first needs the saved "fr": the game data has no pt-BR,
    // so "fr" is taken as the current language without being made into a culture. From the second
    // row on, what is kept on the device has been replaced by the row's own result.
    for (const Case& test : std::initializer_list<Case>{
             {"pt_BR", "fr", "fr"},
             {"ru", "ru-RU", "ru"},
             {"ar-AE", "en-US", "en"},
             {"RU", "en-US", "en"},
         }) {
        SCOPED_TRACE(test.Given);
        Languages().SetCurrentLanguage(test.Given, true);
        EXPECT_EQ(Languages().CurrentLanguage, test.Current);
        // The account keeps the same text as CurrentLanguage, for example ru-RU, while the device
        // keeps the two letters "ru".
        EXPECT_EQ(Core().CustomState.GetString(CustomStateKey::Language), test.Current);
        EXPECT_EQ(OnDevice(), test.Device);
    }
    // With false the current language changes but the device still holds "en" from the last row of
    // the table.
    Languages().SetCurrentLanguage("ru", false);
    EXPECT_EQ(Languages().CurrentLanguage, "ru-RU");
    EXPECT_EQ(OnDevice(), "en") << "nothing is kept without being asked";
    Languages().SetCurrentLanguage("en-US", false);  // the texts compiled into the program are the process's
}

}  // namespace
}  // namespace scorvex::test

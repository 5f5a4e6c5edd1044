/*
 * Checks what the field tables of enums and records provide: text, equality, hashes, deep copies
 * and access to fields by name. The sample types come from sample_records.h. A field added to
 * Dossier has to be added to the expected text of an empty one below, which is compared as a
 * whole.
 */
#include "base/record.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/base/sample_records.h"

namespace scorvex::test {
namespace {

TEST(Enums, NamesAndFlagsGoToTextAndBack) {
    EXPECT_EQ(EnumName(Mood::Angry), "Angry");
    EXPECT_EQ(EnumName(static_cast<Mood>(3)), "3");
    EXPECT_EQ(EnumName(Marks::None), "None");
    // Flags are listed in an order of their own, not in that of the expression.
    EXPECT_EQ(EnumName(Marks::Hidden | Marks::Burning), "Burning, Hidden");
    // A value that the named flags do not make up exactly is shown as a number.
    EXPECT_EQ(EnumName(static_cast<Marks>(5)), "5");

    EXPECT_EQ(ParseEnum<Marks>("Frozen , Burning"), Marks::Burning | Marks::Frozen);
    EXPECT_EQ(ParseEnum<Mood>("-1"), Mood::Lost);
    EXPECT_EQ(ParseEnum<Mood>("angry", LetterCase::Ignore), Mood::Angry);
    EXPECT_THROW(ParseEnum<Mood>("angry"), ArgumentException);
    EXPECT_FALSE(TryParseEnum<Mood>(""));
}

TEST(Record, TextFormListsTheFields) {
    EXPECT_EQ(TextOf(Dossier{}),
              "Dossier, Name: , Score: 0, Luck: 0, IsWanted: False, Temper: Calm, Status: None, Sentence: 00:00:00, "
              "Seen: 01/01/0001 00:00:00, Build: , Cells: <null>, Aliases: , Slots: , Next: , News: , Extra: ");
    const auto text = TextOf(FullDossier());
    for (const auto* part :
         {"Luck: 0.35,", "Sentence: 00:01:30,", "Cells: 3, -40000,", "MoveOrder, Priority: 1, Steps: 200"}) {
        EXPECT_TRUE(Contains(text, part)) << text;
    }
}

// Lists and orders held by pointer are equal only if they are the same object, while a Rumour is
// compared by its fields, with case. An absent Name differs from an empty one, though both print
// alike.
TEST(Record, EqualityAndHashAgree) {
    const SharedList<std::int32_t> cells = std::vector{1};
    const struct {
        Dossier A, B;
        bool AreEqual;
    } cases[] = {
        {{.Name = ""}, {}, false},
        {{.Luck = NAN}, {.Luck = -NAN}, true},
        {{.Luck = -0.0f}, {}, true},
        {{.Seen = {5, DateTimeKind::Utc}}, {.Seen = {5}}, true},
        {{.Cells = cells}, {.Cells = cells}, true},
        {{.Cells = cells}, {.Cells = *cells}, false},
        {{.Next = std::make_shared<MoveOrder>()}, {.Next = std::make_shared<MoveOrder>()}, false},
        {{.News = Rumour{.Source = "a"}}, {.News = Rumour{.Source = "a"}}, true},
        {{.News = Rumour{.Source = "a"}}, {.News = Rumour{.Source = "A"}}, false},
        {{.Extra = 1}, {.Extra = "1"}, false},
    };
    for (const auto& [a, b, areEqual] : cases) {
        EXPECT_EQ(ValuesEqual(a, b), areEqual) << TextOf(a);
        // Equal values must hash alike even where their bits differ, as with 0 and -0 or two NaNs
        // of opposite sign.
        if (areEqual) EXPECT_EQ(HashOf(a), HashOf(b)) << TextOf(a);
    }
    EXPECT_EQ(HashOf(Dossier{}), 0);
    // The 64-bit Score folds its halves together with exclusive or, 3 ^ 1 = 2; the flag adds 1 and
    // Mood::Angry adds 2.
    EXPECT_EQ(HashOf(Dossier{.Score = 0x3'0000'0001, .IsWanted = true, .Temper = Mood::Angry}), 2 + 1 + 2);
}

TEST(Record, DeepCopySharesNothing) {
    const auto original = FullDossier();
    const auto before = TextOf(original);
    const auto copy = DeepCopy(original);
    EXPECT_EQ(TextOf(copy), before);

    // The constness of the copy does not reach through its pointers, so each nested part can be
    // changed here. Any part still shared would change the original's text.
    copy.Cells->clear();
    copy.Next->Priority = 9;
    copy.News.Get<Rumour>().Origin->Source = "changed";
    copy.Extra.Find("z")->Get<ValueList>().clear();
    EXPECT_EQ(TextOf(original), before);
}

TEST(Record, AnyRecordKnowsTheActualClass) {
    const std::shared_ptr<Order> order = std::make_shared<MoveOrder>();
    const AnyRecord record = order;
    EXPECT_EQ(record.GetTable().Name(), "MoveOrder");
    EXPECT_EQ(record.As<Order>(), order.get());
    EXPECT_FALSE(record.Is<INews>());
    EXPECT_THROW(record.Get<Rumour>(), InvalidCastException);
    EXPECT_THROW(AnyOf<INews>{record}, InvalidCastException);
    EXPECT_THROW(Order::Table().Create(), InvalidOperationException);
    // Dereferencing an empty Shared throws, where a plain null pointer would be undefined
    // behaviour.
    EXPECT_THROW(*Shared<Rumour>(), NullReferenceException);
}

TEST(Record, FieldsAreReachedByName) {
    Dossier dossier;
    const Ref record = MutableRefTo(dossier);
    SetField(record, "Temper", "Angry");
    // Values are converted to the type of the field: 2.5 becomes the integer 2, and in the list
    // below the text "2" becomes a number.
    SetField(record, "Score", 2.5);
    SetField(record, "Cells", ValueList{1, "2"});
    EXPECT_EQ(GetField(record, "Temper"), Value(2));
    EXPECT_EQ(dossier.Score, 2);
    EXPECT_EQ(*dossier.Cells, (std::vector{1, 2}));

    EXPECT_THROW(GetField(record, "temper"), KeyNotFoundException);
    // A number that the field's type cannot hold is refused, not cut to fit.
    EXPECT_THROW(SetField(record, "Status", -1), OverflowException);
    EXPECT_THROW(SetField(record, "Luck", 1e300), OverflowException);
    EXPECT_THROW(SetField(record, "Score", nullptr), InvalidCastException);
}

}  // namespace
}  // namespace scorvex::test

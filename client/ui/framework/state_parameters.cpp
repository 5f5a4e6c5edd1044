/*
 * Turns the values that states and canvases hand to each other into texts and back, and builds the
 * object that holds them. The codecs are stateless classes whose static functions CodecOf packs
 * into a parameter as function pointers. When a Decode defined here fails, it returns false but
 * has still overwritten its output, with a default or with what it parsed, so callers must go by
 * the result. The constructor fills the list that lookup by name and the announcements walk.
 */
#include "client/ui/framework/state_parameters.h"

#include <algorithm>

#include "base/number_text.h"
#include "client/core/core_service.h"
#include "client/net/bus/screen_events.h"
#include "client/ui/framework/card_links.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {
namespace {

// A codec is a class with `Encode` and `Decode`; see `UiStateParameter::Codec`.

using Services = const IServiceProvider&;

/// Stores what was parsed, or else `fallback`, and says which.
template <class T>
bool Take(std::optional<T> parsed, T& value, T fallback = {}) {
    value = parsed.value_or(fallback);
    return parsed.has_value();
}

// Stands for a game data record by its id; `Find` is the GameData member function that looks it
// up. No record encodes as an empty text, and a lookup that gives null decodes as false.
template <auto Find>
struct ById {
    static Text Encode(const auto& record) { return record ? record->Id : ""; }
    static bool Decode(std::string_view text, Services services, auto& record) {
        record = (services.Get<GameData>().*Find)(text);
        return record != nullptr;
    }
};

/// For values that have no text form.
struct Opaque {
    static Text Encode(const auto&) { return ""; }
    static bool Decode(std::string_view, Services, auto& value) {
        value = nullptr;
        return false;
    }
};
// Behaves as `Opaque`, but CodecOf recognises the type and lets an empty text through: TryDecode
// then returns false where it would throw for `Opaque`.
struct OpaqueUnchecked : Opaque {};

struct Verbatim {
    static Text Encode(const auto& value) { return value; }
    static bool Decode(std::string_view text, Services, auto& value) {
        value = std::string(text);
        return true;
    }
};

struct ByName {
    static Text Encode(const auto& value) { return EnumName(value); }
    // One member or a number: these enums are no flag sets, so a list of names such as "Gold,Bucks" is no value.
    template <class E>
    static bool Decode(std::string_view text, Services, E& value) {
        const auto number =
            text.find(',') != std::string_view::npos ? std::nullopt : DescribeEnum(value).TryParse(text);
        // The parsed number may be wider than the enum. With a signed 8-bit enum, "300" fails here
        // instead of being cut down to 44, and the value becomes 0.
        const bool fits = number && std::in_range<std::underlying_type_t<E>>(*number);
        value = static_cast<E>(fits ? *number : 0);
        return fits;
    }
};

// Writes the name but reads only digits: "3" gives the member with value 3, while a name gives
// value 0 and false.
struct NamedButReadAsNumber : ByName {
    static bool Decode(std::string_view text, Services, ItemType& value) {
        const auto number = TryParseNumber<std::int32_t>(text);
        value = static_cast<ItemType>(number.value_or(0));
        return number.has_value();
    }
};

struct NamedButNeverRead : ByName {
    static bool Decode(std::string_view, Services, BattleActionType& value) {
        value = BattleActionType::Spectator;
        return false;
    }
};

struct Number {
    static Text Encode(const std::int32_t& value) { return std::to_string(value); }
    static bool Decode(std::string_view text, Services, std::int32_t& value) {
        return Take(TryParseNumber<std::int32_t>(text), value);
    }
};

struct PositiveNumber : Number {
    static bool Decode(std::string_view text, Services, std::int32_t& value) {
        // Take must come first, as it stores the number that the second test reads. "7" gives 7
        // and true, "0" gives 0 and false, "abc" gives -1 and false.
        return Take(TryParseNumber<std::int32_t>(text), value, -1) && value > 0;
    }
};

struct Boolean {
    static Text Encode(const bool& value) { return BooleanText(value); }
    static bool Decode(std::string_view text, Services, bool& value) { return Take(TryParseBoolean(text), value); }
};

struct Cell {
    static Text Encode(const Point& value) { return fmt::format("({},{})", value.X, value.Y); }
    static bool Decode(std::string_view text, Services, Point& value) {
        auto pieces = SplitAny(text, ",() ", SplitOptions::RemoveEmptyEntries);
        // Makes both indexes below valid and drops surplus pieces: "(3,7)" and "(3,7,9)" both give
        // the point 3, 7. If either number fails, neither is kept.
        pieces.resize(2);
        const auto x = TryParseNumber<std::int32_t>(pieces[0]);
        const auto y = TryParseNumber<std::int32_t>(pieces[1]);
        value = x && y ? Point{*x, *y} : Point{};
        return x && y;
    }
};

// The ids a and b give "/a/b/". A null list and an empty one both give "/", which decodes to an
// empty list.
struct TokenList {
    using Tokens = SharedList<const UpgradeTokenTemplate*>;

    static Text Encode(const Tokens& tokens) {
        std::string text = "/";
        if (!tokens) return text;
        for (const auto* token : *tokens) text += token->Id + "/";
        return text;
    }
    static bool Decode(std::string_view text, Services services, Tokens& tokens) {
        tokens = Tokens::element_type();
        for (const auto& id : Split(text, '/', SplitOptions::RemoveEmptyEntries)) {
            // Ids without a template are skipped, and the result is true even so.
            if (const auto* token = services.Get<GameData>().FindUpgradeTokenTemplate(id)) tokens->push_back(token);
        }
        return true;
    }
};

struct Process {
    static Text Encode(const Shared<ProcessComponent>& process) { return process ? std::to_string(process->Id) : ""; }
    static bool Decode(std::string_view text, Services services, Shared<ProcessComponent>& process) {
        const auto id = TryParseNumber<std::int32_t>(text);
        process =
            id ? services.Get<GameWorld>().Strategy().Processes.Get(*id).GetComponent<ProcessComponent>() : nullptr;
        return static_cast<bool>(process);
    }
};

struct BattlePlaycard {
    static Text Encode(const BattleEntityRef& entity) {
        return entity && entity->Playcard() ? OrEmpty(entity->Playcard()->TemplateId) : "";
    }
    static bool Decode(std::string_view text, Services services, BattleEntityRef& entity) {
        entity = nullptr;
        const auto world = services.Get<TacticalGameService>().GameWorld;
        if (!world) return false;
        // The text names a template, not one entity: if two playcards share it, the first in the
        // list is taken, even when the other was encoded.
        for (const BattleEntity& playcard : world->Tactical().Playcards.List()) {
            if (playcard.Playcard()->TemplateId != text) continue;
            entity = playcard;
            return true;
        }
        return false;
    }
};

// Encodes the entity's own template, and no entity as no text rather than an empty one. Decoding
// is inherited, so it searches the playcards only.
struct BattleTarget : BattlePlaycard {
    static Text Encode(const BattleEntityRef& entity) { return entity ? Text(entity->TemplateId()) : std::nullopt; }
};

using card_links::ItemCard;
using card_links::PlaycardCard;
using card_links::Squad;

template <class Value, class Codec>
typename UiStateParameter<Value>::Codec CodecOf() {
    return {&Codec::Encode, &Codec::Decode, std::is_same_v<Codec, OpaqueUnchecked>};
}

}  // namespace

// clang-format off
StateParameters::StateParameters()
    : all_{}
// Each entry expands with a leading comma, so an initialiser has to stand before the first.
#define SCORVEX_PARAMETER(member, Value, Codec) , member(CodecOf<Value, Codec>())
#include "client/ui/framework/state_parameters.def"
#undef SCORVEX_PARAMETER
{
// The list keeps addresses of this object's own members, so the object must stay where it was
// built.
#define SCORVEX_PARAMETER(member, ...) all_.emplace_back(&member)->TypeName = #member "StateParameter";
#include "client/ui/framework/state_parameters.def"
#undef SCORVEX_PARAMETER
}
// clang-format on

std::vector<std::string> StateParameters::TypeNames() {
    return {
#define SCORVEX_PARAMETER(member, ...) #member "StateParameter",
#include "client/ui/framework/state_parameters.def"
#undef SCORVEX_PARAMETER
    };
}

const IUiStateParameter* StateParameters::Find(std::string_view typeName) const {
    const auto found = std::ranges::find(all_, typeName, &IUiStateParameter::TypeName);
    return found == all_.end() ? nullptr : *found;
}

void StateParameters::SubscribeAll() {
    for (const IUiStateParameter* parameter : all_) {
        // Watch calls its handler at once, so the loop itself publishes one event per parameter. A
        // second call would add another set of subscriptions and announce each change twice.
        announcements_ += parameter->Watch(
            [parameter] { MessageBroker::Ui.Publish(UiStateParameterIsChangedEvent{.parameter = parameter}); });
    }
}

}  // namespace scorvex

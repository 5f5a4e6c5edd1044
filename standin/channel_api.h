/*
 * Declares the class whose one entry point, Receive, leads to handlers in two steps: Route picks
 * one by destination, and that one picks the work by message type or, for a service, by method and
 * action. The object keeps no state of its own between messages: joined rooms are in the session,
 * and the rest is in the objects it refers to. A handler returns its answer or throws, and Receive
 * deals with both.
 */
#pragma once

#include "shared/server_api/web_api_messages.h"
#include "standin/game/matchmaker.h"
#include "standin/game/promo_codes.h"
#include "standin/game/tournaments.h"

namespace scorvex::standin {

/// What arrives over the channel: it finds the room or service that an envelope is for, and answers every request.
class ChannelApi {
public:
    ChannelApi(Realm& realm, Players& players, Battles& battles, Matchmaker& matchmaker, Tournaments& tournaments,
               const PromoCodes& promoCodes)
        : realm_(realm),
          players_(players),
          battles_(battles),
          matchmaker_(matchmaker),
          tournaments_(tournaments),
          promoCodes_(promoCodes) {}

    void Receive(Session& session, const api::MessageEnvelope& envelope);

private:
    AnyRecord Route(Session& session, const std::string& destination, const AnyRecord& message);
    AnyRecord OnRooms(Session& session, const AnyRecord& message);
    AnyRecord OnPlayerRoom(Session& session, const AnyRecord& message);
    AnyRecord OnMatchmaker(const std::string& accountId, const AnyRecord& message);
    AnyRecord OnService(const std::string& accountId, const std::string& service, const api::WebApiRequest& request);

    bool MayJoin(const std::string& accountId, const std::string& roomId) const;
    void LoadWorld(Session& session, const Text& lastKnownRevision);
    AnyRecord Rename(const std::string& accountId, const std::string& name);
    void SetCustomState(const std::string& accountId, const ValueMap& customState);
    AnyRecord Delete(const std::string& accountId);
    AnyRecord AttachKey(const DeviceKey& key);
    AnyRecord ActivatePromoCode(const std::string& accountId, const std::string& code);

    // These six are held by reference and not owned, so they must outlive this object.
    Realm& realm_;
    Players& players_;
    Battles& battles_;
    Matchmaker& matchmaker_;
    Tournaments& tournaments_;
    const PromoCodes& promoCodes_;
};

}  // namespace scorvex::standin

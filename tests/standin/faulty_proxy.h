/*
 * Relays bytes between a loopback listener and a target port, and moves them only inside Step,
 * which its owner has to keep calling. Step takes in new connections and then carries both
 * directions of each link; when either direction ends, both sockets go. Choices come from one
 * seeded generator, so they repeat only if the data arrives in the same pieces and order.
 */
#pragma once

#include <list>
#include <random>
#include <string>

#include "base/clock.h"
#include "tests/standin/loopback_socket.h"

namespace scorvex::test {

/// Passes connections on to a port and, once it is faulty, cuts, stalls and refuses them at seeded random points.
class FaultyProxy {
public:
    FaultyProxy(std::uint16_t target, unsigned seed) : target_(target), random_(seed) {}

    bool IsFaulty = false;
    int Cuts = 0;
    int Stalls = 0;
    int Refusals = 0;

    std::uint16_t Port() const { return listener_.Port(); }

    void Step() {
        while (auto client = listener_.Accept()) {
            if (Happens(0.25)) {
                ++Refusals;
            } else {
                links_.push_back({std::move(*client), LoopbackSocket::Connect(target_)});
            }
        }
        links_.remove_if([this](Link& link) {
            return !Carry(link.Client, link.Server, link.Upward) || !Carry(link.Server, link.Client, link.Downward);
        });
    }

    /// Ends every connection at once, faulty or not.
    void CutAll() {
        Cuts += static_cast<int>(links_.size());
        links_.clear();
    }

private:
    struct Lane {
        // Bytes received but not yet passed on. Nothing more is received until they are gone,
        // which keeps their order.
        std::string Held;
        TimeSpan StalledUntil;
    };

    struct Link {
        LoopbackSocket Client;
        LoopbackSocket Server;
        Lane Upward;
        Lane Downward;
    };

    // No random number is drawn before the proxy is faulty, so quiet traffic does not shift the
    // sequence.
    bool Happens(double chance) { return IsFaulty && std::bernoulli_distribution(chance)(random_); }

    /// False ends the link.
    bool Carry(const LoopbackSocket& from, const LoopbackSocket& to, Lane& lane) {
        if (Clock::Monotonic() < lane.StalledUntil) return true;
        if (lane.Held.empty()) {
            if (!from.Receive(lane.Held)) return false;
            if (lane.Held.empty()) return true;
            if (Happens(0.04)) {
                ++Cuts;
                // Passes on a random beginning: of 10 bytes, 0 to 10.
                to.Send(lane.Held.substr(0, random_() % (lane.Held.size() + 1)));
                return false;
            }
            if (Happens(0.04)) {
                // Some stalls outlast the client's patience.
                ++Stalls;
                // Lasts 1 to 40 seconds. The held bytes follow afterwards without another draw.
                lane.StalledUntil = Clock::Monotonic() + TimeSpan::FromSeconds(static_cast<double>(1 + random_() % 40));
                return true;
            }
        }
        // Whatever the socket did not take stays for the next step.
        lane.Held.erase(0, to.Send(lane.Held));
        return true;
    }

    LoopbackSocket listener_ = LoopbackSocket::Listen();
    std::uint16_t target_;
    std::mt19937 random_;
    std::list<Link> links_;
};

}  // namespace scorvex::test

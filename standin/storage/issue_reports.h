#pragma once

#include <deque>
#include <filesystem>
#include <map>

#include "standin/web/web_server.h"

namespace scorvex::standin {

/// Keeps a posted report as a new folder, with "report.txt" and its attachments, and answers the folder's name.
/// Nothing that the sender has written takes part in a file's name.
std::string SaveIssueReport(const std::filesystem::path& reportsFolder, const HttpRequest& request);

/// How much may be reported in an hour, so that a peer cannot fill the disk. A report signed with a player's token
/// counts against that account and against all signed reports together. One without, which the client sends before
/// it has signed in, counts against the account that its reporter names (the text before "@"), against the address
/// that it comes from and against all unsigned reports together, so that unsigned reports never use up what signed
/// ones may send. The client's largest report, its description with the lines of this run and of the previous one,
/// fits several times into each. Every player of a local server comes from the loopback network, and a peer may take
/// any of its addresses: the count of all is what 32 addresses must use up, not a handful. Only a report that is
/// taken is remembered, so the quota holds at most `MostOfAll` entries of each kind.
class IssueReportQuota {
public:
    static constexpr TimeSpan Period = TimeSpan::FromHours(1);
    static constexpr std::size_t MostOfAccount = 8;
    static constexpr std::size_t MostBytesOfAccount = 32 << 20;
    static constexpr std::size_t MostOfAddress = 16;
    static constexpr std::size_t MostBytesOfAddress = 64 << 20;
    static constexpr std::size_t MostOfAll = 512;
    static constexpr std::size_t MostBytesOfAll = 128 << 20;

    /// Counts a report, signed by the account `signer` or by none when it is empty, or throws `RefusalException` when
    /// it would go beyond a quota.
    void Spend(const HttpRequest& report, const std::string& signer = {});

private:
    struct Usage {
        std::size_t Reports = 0;
        std::size_t Bytes = 0;
    };
    /// A report that has been taken, until its period is over.
    struct Taken {
        TimeSpan Time;
        std::string Account;
        std::string Address;
        std::size_t Bytes = 0;
        bool IsSigned = false;
    };

    void Expire();

    std::deque<Taken> taken_;  // the oldest first
    Usage all_;
    Usage allSigned_;
    std::map<std::string, Usage, std::less<>> accounts_;  // a signed account's id and a reporter's name alike
    std::map<std::string, Usage, std::less<>> addresses_;
};

}  // namespace scorvex::standin

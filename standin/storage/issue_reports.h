#pragma once

#include <filesystem>
#include <map>

#include "standin/web/web_server.h"

namespace scorvex::standin {

/// Keeps a posted report as a new folder, with "report.txt" and its attachments, and answers the folder's name.
/// Nothing that the sender has written takes part in a file's name.
std::string SaveIssueReport(const std::filesystem::path& reportsFolder, const HttpRequest& request);

/// How much may be reported in an hour, so that a peer, which needs no token to report, cannot fill the disk. A report
/// counts against the account that its reporter names (the text before "@") and against the address that it comes
/// from. The client's largest report, its description with the lines of this run and of the previous one, fits
/// several times into each.
class IssueReportQuota {
public:
    static constexpr TimeSpan Period = TimeSpan::FromHours(1);
    static constexpr std::size_t MostOfAccount = 8;
    static constexpr std::size_t MostBytesOfAccount = 32 << 20;
    static constexpr std::size_t MostOfAddress = 16;
    static constexpr std::size_t MostBytesOfAddress = 64 << 20;

    /// Counts a report of `size` bytes, or throws `RefusalException` when it would go beyond a quota.
    void Spend(const HttpRequest& report);

private:
    struct Usage {
        TimeSpan Start;
        std::size_t Reports = 0;
        std::size_t Bytes = 0;
    };

    std::map<std::string, Usage, std::less<>> accounts_;
    std::map<std::string, Usage, std::less<>> addresses_;
};

}  // namespace scorvex::standin

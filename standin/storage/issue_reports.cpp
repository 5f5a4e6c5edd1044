/*
 * Splits a problem report posted as a multipart body into files in a folder of its own, and
 * separately counts how much each sender has reported lately. The quota keeps a queue of accepted
 * reports beside running totals: a report enters both together and leaves both once its period is
 * over. Neither half calls the other, so a caller that wants saving limited has to spend from the
 * quota itself.
 */
#include "standin/storage/issue_reports.h"

#include <fstream>

#include "base/clock.h"
#include "base/encoding.h"
#include "base/failures.h"
#include "base/guid.h"
#include "standin/game/hosted_world.h"
#include "standin/storage/shown_text.h"

namespace scorvex::standin {
namespace {

constexpr std::string_view LineBreak = "\r\n";
constexpr std::string_view EmptyLine = "\r\n\r\n";
constexpr std::size_t MostParts = 32;

struct Part {
    std::string Headers;
    std::string Content;
};

std::string BoundaryOf(std::string_view contentType) {
    constexpr std::string_view name = "boundary=";
    for (const auto& parameter : Split(contentType, ';')) {
        if (TrimView(parameter).starts_with(name)) return Trim(TrimView(parameter).substr(name.size()), "\"");
    }
    throw InvalidDataException("The report is not a multipart body.");
}

/// The body, after a line break, so that the first delimiter has one as every other has.
std::string BodyOf(const HttpRequest& request) {
    std::string body(LineBreak);
    if (request.BodyFile.empty()) return body + request.Body;
    std::ifstream file(request.BodyFile, std::ios::binary);
    // The resize leaves the line break in place and the file is read in behind it; a file shorter
    // than its stated size fails the read.
    body.resize(LineBreak.size() + request.BodySize());
    if (!file.read(body.data() + LineBreak.size(), static_cast<std::streamsize>(body.size() - LineBreak.size())))
        throw IOException("The report cannot be read.");
    return body;
}

// With a boundary B, each part follows a line break and --B. Splitting there takes that break away
// too, so a content ends with its own last byte.
std::vector<Part> ReadParts(const HttpRequest& request) {
    // The closing delimiter has one line break more before it than the others.
    const auto delimiter = fmt::format("{}--{}", LineBreak, BoundaryOf(request.Header("Content-Type")));
    const auto body = BodyOf(request);
    const auto end = body.rfind(fmt::format("{}{}--", LineBreak, delimiter));
    if (end == body.npos) throw InvalidDataException("The report is cut short.");

    std::vector<Part> parts;
    // The first delimiter stands at the very start, so the piece before it is empty and must be
    // dropped, or it would count as malformed.
    for (const auto& text : Split(std::string_view(body).substr(0, end), delimiter, SplitOptions::RemoveEmptyEntries)) {
        const auto gap = text.find(EmptyLine);
        if (gap == text.npos || parts.size() == MostParts) throw InvalidDataException("The report is malformed.");
        parts.push_back({Trim(text.substr(0, gap)), text.substr(gap + EmptyLine.size())});
    }
    return parts;
}

/// The usage of a key, or none.
template <class Map>
typename Map::mapped_type Find(const Map& usages, std::string_view key) {
    // Looks without inserting: the subscript operator would leave an entry of zero for a report
    // that is then refused.
    const auto found = usages.find(key);
    return found == usages.end() ? typename Map::mapped_type{} : found->second;
}

void Write(const std::filesystem::path& path, std::string_view content) {
    std::ofstream file(path, std::ios::binary);
    // The flush makes a full disk fail here; a failure in the destructor would go unnoticed.
    if (!(file << content << std::flush)) throw IOException("The report cannot be written.");
}

}  // namespace

std::string SaveIssueReport(const std::filesystem::path& reportsFolder, const HttpRequest& request) {
    // Parsed before the folder is made, so a malformed body leaves nothing on the disk.
    const auto parts = ReadParts(request);
    const auto id = Clock::UtcNow().ToString("yyyyMMdd-HHmmss-") + Guid::NewGuid().ToString("N").substr(0, 8);
    const auto folder = reportsFolder / id;
    std::filesystem::create_directories(folder);

    auto report = fmt::format("Reporter: {}\nType: {}\n", OnOneLine(request.Parameter("reporter")),
                              OnOneLine(request.Parameter("type")));
    for (int number = 0; const auto& part : parts) {
        // The headers must end in this name: a part with a file name or another header after it is
        // kept as an attachment.
        if (part.Headers.ends_with("; name=\"description\"")) {
            report += fmt::format("\n{}\n", UnescapeUriData(part.Content));
        } else {
            const auto name = fmt::format("attachment-{}", ++number);
            report += fmt::format("\n{}:\n{}\n", name, Replace(part.Headers, LineBreak, "\n"));
            Write(folder / name, part.Content);
        }
    }
    Write(folder / "report.txt", report);
    return id;
}

void IssueReportQuota::Spend(const HttpRequest& report, const std::string& signer) {
    Expire();
    // The reporter "ann@host" gives the key "@ann"; a name without "@" is taken whole.
    const auto reporter = report.Parameter("reporter");
    // A signed report's account cannot be named by another's; a reporter's name is only a name.
    const auto account = signer.empty() ? "@" + reporter.substr(0, reporter.find('@')) : signer;
    const auto size = report.BodySize();
    // The new report is not yet in the usage: with 8 of 8 taken the next is refused, while bytes
    // may reach the limit exactly, such as 20 MiB and then 12 of 32.
    const auto isFull = [&](const Usage& usage, std::size_t most, std::size_t mostBytes) {
        return usage.Reports >= most || usage.Bytes + size > mostBytes;
    };
    if (isFull(Find(accounts_, account), MostOfAccount, MostBytesOfAccount)) {
        throw RefusalException("The account has sent too many reports. Try again in an hour.");
    }
    if (signer.empty() && isFull(Find(addresses_, report.RemoteAddress), MostOfAddress, MostBytesOfAddress)) {
        throw RefusalException("This address has sent too many reports. Try again in an hour.");
    }
    if (isFull(signer.empty() ? all_ : allSigned_, MostOfAll, MostBytesOfAll)) {
        throw RefusalException("The server has taken too many reports. Try again in an hour.");
    }
    // Keeps the very keys and size that are counted below, for Expire to give back the same.
    auto& taken = taken_.emplace_back(Clock::Monotonic(), account, report.RemoteAddress, size, !signer.empty());
    std::vector<Usage*> usages{&accounts_[taken.Account], signer.empty() ? &all_ : &allSigned_};
    if (signer.empty()) usages.push_back(&addresses_[taken.Address]);
    for (auto* usage : usages) {
        ++usage->Reports;
        usage->Bytes += size;
    }
}

/// Gives back what the reports whose period is over have taken.
void IssueReportQuota::Expire() {
    const auto now = Clock::Monotonic();
    // The entry is there, because Spend made it for this record and it goes only with its last
    // report. Erasing it then keeps the maps no larger than the queue.
    const auto giveBack = [](auto& usages, const std::string& key, std::size_t bytes) {
        const auto usage = usages.find(key);
        usage->second.Bytes -= bytes;
        if (--usage->second.Reports == 0) usages.erase(usage);
    };
    // Times rise along the queue, so the first record still within its period ends the loop.
    for (; !taken_.empty() && now - taken_.front().Time >= Period; taken_.pop_front()) {
        const auto& old = taken_.front();
        giveBack(accounts_, old.Account, old.Bytes);
        auto& all = old.IsSigned ? allSigned_ : all_;
        if (!old.IsSigned) giveBack(addresses_, old.Address, old.Bytes);
        --all.Reports;
        all.Bytes -= old.Bytes;
    }
}

}  // namespace scorvex::standin

#pragma once

#include <filesystem>

#include "standin/web/web_server.h"

namespace scorvex::standin {

/// Keeps a posted report as a new folder, with "report.txt" and its attachments, and answers the folder's name.
/// Nothing that the sender has written takes part in a file's name.
std::string SaveIssueReport(const std::filesystem::path& reportsFolder, const HttpRequest& request);

}  // namespace scorvex::standin

/*
 * Links the engine to a Linux desktop: folders, facts about the machine, network state, clipboard,
 * web links and notifications. Facts come from environment variables, system files and library
 * calls, with fallbacks where a source is missing. Links and notifications go out through Launch,
 * at first Spawn, which starts a helper program and leaves a detached thread to wait for its end.
 * A scheduled notification is a task that waits and then launches; scheduled_ holds it so that it
 * can be listed or cancelled.
 */
#include "engine/device/device.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <thread>

#include <SDL.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/clock.h"
#include "base/guid.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/files.h"
#include "engine/tasks/waits.h"

namespace scorvex::engine {
namespace {

namespace fs = std::filesystem;

// An unset variable reads as empty, since a string cannot be built from a null pointer.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A relative or empty value is passed over, as the XDG rules ask. With XDG_DATA_HOME unset and
// HOME at /home/me, ".local/share" gives /home/me/.local/share; without HOME the user database
// supplies the home folder.
fs::path XdgFolder(const char* variable, std::string_view underHome) {
    if (const fs::path given = Environment(variable); given.is_absolute()) return given;
    if (const fs::path home = Environment("HOME"); home.is_absolute()) return home / underHome;
    if (const passwd* user = getpwuid(getuid())) return fs::path(user->pw_dir) / underHome;
    throw IOException("The user has no home folder.");
}

/// The rest of the first line of a system file that starts with `prefix`, without separators and quotes.
std::string SystemFact(const char* file, std::string_view prefix, std::string_view fallback) {
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        // For the prefix "PRETTY_NAME", the line PRETTY_NAME="Some Linux" gives Some Linux. An
        // empty prefix matches the first line, whatever it holds; a file that cannot be read has
        // no lines and gives the fallback.
        if (line.starts_with(prefix)) return Trim(line.substr(prefix.size()), " \t:=\"");
    }
    return std::string(fallback);
}

// True means that the program was started, not that it succeeded.
bool Spawn(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    // The pointers lead into the strings of `command`, which must stay unchanged until the spawn
    // call returns.
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    // The helper must not keep our sockets and files open.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    // Looks the program up in PATH, and returns the error number itself rather than setting errno.
    const int error = posix_spawnp(&child, arguments.front(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    if (error != 0) {
        WriteLog(LogKind::Warning, fmt::format("Unable to start {}: {}.", command.front(), std::strerror(error)));
        return false;
    }
    // The helper tells of a failure only by how it ends.
    std::thread([child, name = command.front()] {
        // Waiting also reaps the child, which would otherwise stay a zombie while this process
        // runs. The name is captured by value because `command` may be gone by then.
        int status = 0;
        if (waitpid(child, &status, 0) != child || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return;
        WriteLog(LogKind::Warning, WIFEXITED(status)
                                       ? fmt::format("{} failed with exit code {}.", name, WEXITSTATUS(status))
                                       : fmt::format("{} was ended by signal {}.", name, WTERMSIG(status)));
    }).detach();
    return true;
}

bool IsWebAddress(std::string_view url) {
    const bool hasScheme = StartsWithIgnoreCase(url, "http://") || StartsWithIgnoreCase(url, "https://");
    // Taken as unsigned, since a UTF-8 byte such as 0xC3 would be negative in a signed char and
    // pass for a control character.
    const auto isControl = [](unsigned char c) { return c < ' ' || c == 0x7f; };
    return hasScheme && !url.ends_with("://") && std::ranges::none_of(url, isControl);
}

}  // namespace

DeviceFolders DeviceFolders::ForApplication(std::string_view name) {
    return {XdgFolder("XDG_CONFIG_HOME", ".config") / name, XdgFolder("XDG_DATA_HOME", ".local/share") / name};
}

// Looks the device up without making one, so it must have been added with its folders beforehand.
Device& Device::Current() {
    Device* device = Engine::Current().FindService<Device>();
    if (!device) throw InvalidOperationException("No device has been added to the engine.");
    return *device;
}

// The paths of preferences_ and keys_ are built from folders_, so folders_ must stay declared
// before them: members are initialised in order of declaration.
Device::Device(DeviceFolders folders)
    : Launch(Spawn),
      folders_(std::move(folders)),
      preferences_(folders_.Config / "preferences.json"),
      keys_(folders_.Data / "keys") {
    std::error_code error;
    // A folder that already exists is no error here.
    fs::create_directories(folders_.Data, error);
    if (error) throw IOException(fmt::format("Unable to make '{}': {}.", folders_.Data.string(), error.message()));
}

SystemInfo Device::DescribeSystem() {
    // Zeroed first, so that the names read as empty strings should uname fail.
    utsname kernel{};
    uname(&kernel);
    const std::string distribution = SystemFact("/etc/os-release", "PRETTY_NAME", kernel.sysname);
    return {
        .Model = SystemFact("/sys/class/dmi/id/product_name", "", "PC"),
        .Name = kernel.nodename,
        .OperatingSystem = fmt::format("{} ({} {} {})", distribution, kernel.sysname, kernel.release, kernel.machine),
        .Processor = SystemFact("/proc/cpuinfo", "model name", kernel.machine),
        .ProcessorCount = SDL_GetCPUCount(),
        .MemoryMegabytes = SDL_GetSystemRAM()};
}

// Looks in memory, then in the file, and makes a new identifier when the file is missing or does
// not parse. The member is set last, so that if writing throws, the next call tries again.
const std::string& Device::UniqueIdentifier() {
    if (!identifier_.empty()) return identifier_;
    const fs::path file = folders_.Data / "device-id";
    std::optional<Guid> identifier = Guid::TryParse(SystemFact(file.c_str(), "", ""));
    if (!identifier) {
        identifier = Guid::NewGuid();
        WriteFileAtomically(file, identifier->ToString("N"), FileAccess::UserOnly);
    }
    return identifier_ = identifier->ToString("N");
}

std::string Device::SystemLanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string locale = Environment(variable);
        // Cuts "de_DE.UTF-8" to "de", and a list such as "fr:de" to its first entry, "fr".
        // "C.UTF-8" becomes "C" and so counts as English. If nothing is left, the next variable is
        // tried.
        const std::string language = locale.substr(0, locale.find_first_of("_.@:"));
        if (!language.empty()) return language == "C" || language == "POSIX" ? "en" : ToLower(language);
    }
    return "en";
}

Reachability Device::GetReachability() {
    ifaddrs* first = nullptr;
    // Where the system will not tell, trying to connect is the better test.
    if (getifaddrs(&first) != 0) return Reachability::LocalArea;
    // Frees the list on every way out of the function.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> interfaces(first, &freeifaddrs);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // An interface may have no address, in which case the pointer is null.
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        if ((entry->ifa_flags & IFF_UP) && (family == AF_INET || family == AF_INET6)) return Reachability::LocalArea;
    }
    return Reachability::None;
}

// The address is not logged, since it may carry a token.
bool Device::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        WriteLog(LogKind::Warning, "Refused to open an address that is not http or https.");
        return false;
    }
    // Started directly, with the address as one argument, so that no shell reads it. A failure is logged by `Launch`.
    return Launch({"xdg-open", Replace(url, " ", "%20")});
}

std::string Device::ClipboardText() const {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return clipboard_;
    // SDL allocates this text, so it must go back through SDL_free.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    return text ? text.get() : "";
}

void Device::SetClipboardText(std::string text) {
    // The own copy is what ClipboardText returns while SDL's video is not initialised.
    clipboard_ = std::move(text);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(clipboard_.c_str());
}

void Device::ScheduleNotification(Notification notification) {
    // Finished deliveries are dropped here, so that the list does not grow with each notification
    // ever sent.
    std::erase_if(scheduled_, [](const Scheduled& entry) { return entry.Delivery.IsDone(); });
    // Deliver takes the notification by value, because its coroutine goes on after this call and a
    // reference to the parameter would dangle.
    scheduled_.push_back({notification, Deliver(notification)});
}

// By the calendar clock, since frame time stands still while the machine sleeps.
Task<> Device::Deliver(Notification notification) {
    // The start is read once, as the lambda is made. A delay of 60 ends when the clock reads 60
    // seconds past it, so setting the clock forward ends the wait sooner.
    co_await WaitUntil([start = Clock::UtcNow(), delay = notification.DelaySeconds] {
        return (Clock::UtcNow() - start).TotalSeconds() >= delay;
    });
    std::vector<std::string> command{"notify-send"};
    if (!notification.Icon.empty()) command.push_back("--icon=" + notification.Icon);
    if (notification.IsSilent) command.push_back("--hint=boolean:suppress-sound:true");
    // The "--" ends the options, so that a title starting with a dash is read as text.
    command.insert(command.end(), {"--", notification.Title, notification.Message});
    if (!Launch(command)) WriteLog(LogKind::Info, "A notification is dropped: notify-send is not installed.");
}

void Device::CancelScheduledNotifications() {
    // The list is emptied before the first task stops, so that cleanup which comes back to this
    // device cannot change the list being walked.
    for (const Scheduled& entry : std::exchange(scheduled_, {})) entry.Delivery.Stop();
}

std::vector<Notification> Device::ScheduledNotifications() const {
    std::vector<Notification> waiting;
    for (const Scheduled& entry : scheduled_) {
        // Deliveries that are over stay listed until the next call of ScheduleNotification, so
        // they are passed over here.
        if (entry.Delivery.IsPending()) waiting.push_back(entry.Content);
    }
    return waiting;
}

}  // namespace scorvex::engine

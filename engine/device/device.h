#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/key_store.h"
#include "engine/device/preferences.h"
#include "engine/tasks/task.h"

namespace scorvex::engine {

inline constexpr std::string_view EngineVersion = "1.0";

/// Where a program keeps its files.
struct DeviceFolders {
    /// `name` under the user's XDG directories.
    static DeviceFolders ForApplication(std::string_view name);
    /// Everything in one folder.
    static DeviceFolders In(const std::filesystem::path& folder) { return {folder, folder}; }

    std::filesystem::path Config;
    std::filesystem::path Data;
};

struct SystemInfo {
    std::string Model;
    std::string Name;
    std::string OperatingSystem;
    std::string Processor;
    int ProcessorCount = 0;
    int MemoryMegabytes = 0;
};

/// What the window knows of the screen and the graphics card; empty without a window.
struct DisplayInfo {
    int Width = 0;
    int Height = 0;
    float Dpi = 0;
    std::string GraphicsName;
    std::int32_t GraphicsId = 0;
    std::int32_t GraphicsVendorId = 0;
};

enum class Reachability { None, CarrierData, LocalArea };

struct Notification {
    double DelaySeconds = 0;
    std::string Title;
    std::string Message;
    std::string Icon;
    bool IsSilent = false;
};

/// The engine service for the machine and the desktop. The program adds it at start-up, with its folders.
class Device final : public Owner {
public:
    /// Fails when none has been added.
    static Device& Current();

    explicit Device(DeviceFolders folders);

    const std::filesystem::path& DataFolder() const { return folders_.Data; }
    Preferences& GetPreferences() { return preferences_; }
    KeyStore& GetKeyStore() { return keys_; }

    static SystemInfo DescribeSystem();
    DisplayInfo Display;
    /// Drawn at random once for this data folder, so that it tells nothing of the machine.
    const std::string& UniqueIdentifier();
    /// The user's language as a lower-case code such as "ru"; "en" when none is set.
    static std::string SystemLanguage();
    /// Loopback counts, since the game server may run on this machine.
    static Reachability GetReachability();

    /// Opens a web page in the browser. Returns false, after a warning, for anything but an http or https address,
    /// and when there is no browser to start.
    bool OpenUrl(std::string_view url);

    /// Without a window the clipboard is private to the program.
    std::string ClipboardText() const;
    void SetClipboardText(std::string text);

    /// Shows a desktop notification after its delay, if the program still runs by then.
    void ScheduleNotification(Notification notification);
    void CancelScheduledNotifications();
    std::vector<Notification> ScheduledNotifications() const;

    /// Starts a helper program, given its name and arguments, without a shell. Tests replace it.
    std::function<bool(const std::vector<std::string>& command)> Launch;

private:
    struct Scheduled {
        Notification Content;
        Task<> Delivery;
    };

    Task<> Deliver(Notification notification);

    DeviceFolders folders_;
    Preferences preferences_;
    KeyStore keys_;
    std::string identifier_;
    std::string clipboard_;
    std::vector<Scheduled> scheduled_;
};

}  // namespace scorvex::engine

/*
 * Collects facts about the machine, its screen and the engine into one map, which a registration
 * can send as its body. The map is built as a whole inside a guarded call, so the caller gets
 * either all the entries or an absent map, never a partly filled one.
 */
#include "client/net/rest/device_information.h"

#include "engine/core/log.h"
#include "engine/device/device.h"

namespace scorvex::DeviceInformation {
namespace {

// The server only files these numbers away.
constexpr std::int32_t LinuxPlatform = 0;
constexpr std::int32_t SleepAsTheSystemIsSet = -2;
// The values are sent as numbers by position: Other is 0, English 1, Russian 2. A new language
// belongs at the end, or the numbers already in use change their meaning.
enum class Language : std::int32_t { Other, English, Russian };

// Whole codes are compared: "ru" gives 2, while "de" falls through both tests and gives 0.
Language SystemLanguage() {
    const auto code = engine::Device::SystemLanguage();
    return code == "en" ? Language::English : code == "ru" ? Language::Russian : Language::Other;
}

}  // namespace

Shared<ValueMap> GatherDeviceInformation() {
    Shared<ValueMap> information;
    engine::RunGuarded("gathering the device's information", [&] {
        auto& device = engine::Device::Current();
        const auto system = engine::Device::DescribeSystem();
        information = ValueMap{
            {"DeviceModel", system.Model},
            {"DeviceName", system.Name},
            {"DeviceUniqueIdentifier", device.UniqueIdentifier()},
            {"OperatingSystem", system.OperatingSystem},
            {"GraphicsDeviceName", device.Display.GraphicsName},
            {"GraphicsDeviceId", device.Display.GraphicsId},
            {"GraphicsDeviceVendorId", device.Display.GraphicsVendorId},
            {"ProcessorName", system.Processor},
            {"ProcessorCount", system.ProcessorCount},
            {"ProcessorType", system.Processor},
            {"EngineVersion", engine::EngineVersion},
            {"InternetReachability", static_cast<std::int32_t>(engine::Device::GetReachability())},
            {"Platform", LinuxPlatform},
            {"SystemLanguage", static_cast<std::int32_t>(SystemLanguage())},
            {"ScreenResolutionWidth", device.Display.Width},
            {"ScreenResolutionHeight", device.Display.Height},
            {"ScreenDpi", device.Display.Dpi},
            {"ScreenSleepTimeout", SleepAsTheSystemIsSet},
        };
    });
    return information;
}

}  // namespace scorvex::DeviceInformation

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/value.h"
#include "engine/core/handle.h"

// The five outside services, as much of each as the adapters use. A parameter is a text or a number.
namespace scorvex {

class MobileAnalyticsHelper;
class SocialAppEventsHelper;

class IEngineAnalyticsService {
public:
    virtual ~IEngineAnalyticsService() = default;
    virtual void CustomEvent(const std::string& name, const ValueMap& parameters) = 0;
};

class IProductAnalyticsService {
public:
    virtual ~IProductAnalyticsService() = default;
    /// Switches on the service's own log and its automatic session events.
    virtual void EnableLoggingAndSessions() = 0;
    virtual void Init(const std::string& apiKey, const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& key, const std::string& value, bool once) = 0;
    virtual void LogEvent(const std::string& name, const ValueMap& parameters) = 0;
    virtual void LogRevenue(const std::string& productId, int quantity, double price) = 0;
};

class IMobileAnalyticsService {
public:
    static constexpr int DependenciesAvailable = 0;

    virtual ~IMobileAnalyticsService() = default;
    /// May answer on any thread.
    virtual void CheckAndFixDependencies(std::function<void(int status)> completion) = 0;
    virtual std::string DefaultAppName() const = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const ValueMap& parameters) = 0;
};

struct FeedShare {
    std::string RecipientId;
    std::string Link;
    std::string LinkName;
    std::string LinkCaption;
    std::string LinkDescription;
    std::string Picture;
    std::string MediaSource;
};

class ISocialAppEventsService {
public:
    virtual ~ISocialAppEventsService() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> completion) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> value, const ValueMap& parameters) = 0;
    virtual void LogPurchase(float amount, const std::string& currency) = 0;
    virtual void Share(const FeedShare& share) = 0;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    /// Tells where the installation came from, as a JSON text, whenever it learns of it.
    virtual void Start(const std::string& devKey, const std::string& appId,
                       std::function<void(const std::string& conversionData)> receiver) = 0;
    virtual std::string DeviceId() const = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void TrackRichEvent(const std::string& name, const ValueMap& values) = 0;
};

struct AdvertisingIdentifier {
    std::string Id;
    bool TrackingEnabled = false;
    std::string Error;
};

/// The engine service that says which services the adapters talk to.
struct AnalyticsServices {
    /// On first use, the local services with the file "analytics.jsonl" in the data folder.
    static AnalyticsServices& Current();

    /// Services that send nothing off the machine: each call becomes one line of JSON for `write`.
    explicit AnalyticsServices(std::function<void(const std::string& line)> write);

    /// A test build reports next to nothing.
    bool IsTestBuild;

    std::shared_ptr<IEngineAnalyticsService> Engine;
    std::shared_ptr<IProductAnalyticsService> Product;
    std::shared_ptr<IMobileAnalyticsService> Mobile;
    std::shared_ptr<ISocialAppEventsService> Social;
    std::shared_ptr<IAttributionService> Attribution;
    std::function<void(std::function<void(const AdvertisingIdentifier&)>)> RequestAdvertisingIdentifier;

    // The single instances of the adapters that are components.
    engine::Handle<MobileAnalyticsHelper> MobileHelper;
    engine::Handle<SocialAppEventsHelper> SocialHelper;
};

}  // namespace scorvex

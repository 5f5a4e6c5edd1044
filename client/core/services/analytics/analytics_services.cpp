/*
 * Supplies local versions of the five analytics services, whose recorded calls end up as lines of
 * JSON. A call on one of the Local structs goes through Recorder, which puts the service and call
 * names before the arguments, and on to the writer given to the constructor, by default
 * AppendToFile. Calls that take a callback answer it before they return, so start-up code runs
 * through without a network. AnalyticsServices::Current builds the set once and leaves it with the
 * engine.
 */
#include "client/core/services/analytics/analytics_services.h"

#include <filesystem>
#include <fstream>

#include "base/build_parameters.h"
#include "base/wire.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"

namespace scorvex {
namespace {

namespace fs = std::filesystem;
using LineWriter = std::function<void(const std::string&)>;

/// Appends to a file, which it starts afresh once it has grown large.
void AppendToFile(const fs::path& file, const std::string& line) {
    // 1 << 20 is 1,048,576 bytes. The size is checked before the write, so the last line added may
    // carry the file past it.
    constexpr std::uintmax_t MaxSize = 1 << 20;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // When file_size fails, as for a file that does not exist yet, it returns the largest possible
    // number, so error must be tested after the comparison. The rename replaces an earlier ".old"
    // file, so at most one old file is kept.
    if (fs::file_size(file, error) > MaxSize && !error) fs::rename(file, fs::path(file) += ".old", error);
    // The stream is closed at the end of this statement, so no line waits in a buffer between
    // calls. If the file cannot be opened, the line is dropped without an exception.
    std::ofstream(file, std::ios::app) << line << '\n';
}

/// Writes calls down as `["service", "call", arguments...]`. Keys are left out.
class Recorder {
public:
    Recorder(const char* service, LineWriter write) : service_(service), write_(std::move(write)) {}

protected:
    template <class... Arguments>
    void Record(const char* call, const Arguments&... arguments) const {
        // For example, LogRevenue("pack", 2, 0.5) on the product service is written as
        // ["product","revenue","pack",2,0.5].
        write_(ToJson(Value(ValueList{service_, call, Value(arguments)...})));
    }

private:
    const char* service_;
    LineWriter write_;
};

struct LocalEngineAnalytics final : IEngineAnalyticsService, Recorder {
    using Recorder::Recorder;
    void CustomEvent(const std::string& name, const ValueMap& parameters) override {
        Record("event", name, parameters);
    }
};

struct LocalProductAnalytics final : IProductAnalyticsService, Recorder {
    using Recorder::Recorder;
    void EnableLoggingAndSessions() override { Record("sessions"); }
    void Init(const std::string&, const std::string& userId) override { Record("user", userId); }
    void SetUserProperty(const std::string& key, const std::string& value, bool once) override {
        Record(once ? "setOnce" : "set", key, value);
    }
    void LogEvent(const std::string& name, const ValueMap& parameters) override { Record("event", name, parameters); }
    void LogRevenue(const std::string& productId, int quantity, double price) override {
        Record("revenue", productId, quantity, price);
    }
};

struct LocalMobileAnalytics final : IMobileAnalyticsService, Recorder {
    using Recorder::Recorder;
    void CheckAndFixDependencies(std::function<void(int)> completion) override { completion(DependenciesAvailable); }
    std::string DefaultAppName() const override { return "local"; }
    void SetUserId(const std::string& userId) override { Record("user", userId); }
    void SetCollectionEnabled(bool enabled) override { Record("collect", enabled); }
    void LogEvent(const std::string& name, const ValueMap& parameters) override { Record("event", name, parameters); }
};

struct LocalSocialAppEvents final : ISocialAppEventsService, Recorder {
    using Recorder::Recorder;
    bool IsInitialized() const override { return isInitialized; }
    void Init(std::function<void()> completion) override {
        // Set before completion runs, so that a completion which asks IsInitialized gets true.
        isInitialized = true;
        completion();
    }
    void ActivateApp() override { Record("activate"); }
    void LogAppEvent(const std::string& name, std::optional<float> value, const ValueMap& parameters) override {
        Record("event", name, value, parameters);
    }
    void LogPurchase(float amount, const std::string& currency) override { Record("purchase", amount, currency); }
    void Share(const FeedShare& share) override {
        // RecipientId is the one member of the share that is not written down.
        Record("share", share.Link, share.LinkName, share.LinkCaption, share.LinkDescription, share.Picture,
               share.MediaSource);
    }

    bool isInitialized = false;
};

struct LocalAttribution final : IAttributionService, Recorder {
    using Recorder::Recorder;
    void Start(const std::string&, const std::string&, std::function<void(const std::string&)> receiver) override {
        // The receiver runs inside Start, so whatever it uses must be ready before the call. The
        // text has only af_status; a reader finds no other member in it.
        receiver(R"({"af_status": "Organic"})");
    }
    std::string DeviceId() const override { return engine::Device::Current().UniqueIdentifier(); }
    void SetCustomerUserId(const std::string& userId) override { Record("user", userId); }
    void TrackRichEvent(const std::string& name, const ValueMap& values) override { Record("event", name, values); }
};

}  // namespace

AnalyticsServices& AnalyticsServices::Current() {
    engine::Engine& engine = engine::Engine::Current();
    if (auto* services = engine.FindService<AnalyticsServices>()) return *services;
    const fs::path file = engine::Device::Current().DataFolder() / "analytics.jsonl";
    // The path is captured by value because the writer outlives this function.
    return engine.AddService<AnalyticsServices>([file](const std::string& line) { AppendToFile(file, line); });
}

// Each recorder holds its own copy of write, so state that the five are to share must be held by
// pointer or reference.
AnalyticsServices::AnalyticsServices(std::function<void(const std::string&)> write)
    : IsTestBuild(BuildParameters::IsTestBuild),
      Engine(std::make_shared<LocalEngineAnalytics>("engine", write)),
      Product(std::make_shared<LocalProductAnalytics>("product", write)),
      Mobile(std::make_shared<LocalMobileAnalytics>("mobile", write)),
      Social(std::make_shared<LocalSocialAppEvents>("social", write)),
      Attribution(std::make_shared<LocalAttribution>("attribution", write)),
      // A desktop has none.
      RequestAdvertisingIdentifier([](const auto& answer) { answer(AdvertisingIdentifier{}); }) {}

}  // namespace scorvex

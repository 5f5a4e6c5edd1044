/*
 * Serves assets by key from a zip archive or from entries held in memory, behind one interface.
 * Each constructor fills `name_` and `keys_` once, and the key list must end up sorted because
 * `Contains` does a binary search on it. Reads then go to the archive or the map, and a key that
 * is not found or cannot be read ends in `Fail`, which throws. The zip variant locks around its
 * archive calls after construction; the memory variant needs no lock, since its map no longer
 * changes by then.
 */
#include "engine/assets/bundle.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <fmt/format.h>
#include <zip.h>

#include "base/text.h"
#include "engine/tasks/workers.h"
#include "engine/templates/setting.h"

namespace scorvex::engine {
namespace {

constexpr zip_uint64_t MaxAssetSize = 256 << 20;

/// Each entry's comment names its source.
class ZipBundle final : public Bundle {
public:
    // `name_` is set before the archive is opened because `FailToOpen` puts it in the message. An
    // entry whose name cannot be had is left out of the keys.
    ZipBundle(const std::filesystem::path& file, std::string name) {
        name_ = std::move(name);
        int code = 0;
        archive_.reset(zip_open(file.c_str(), ZIP_RDONLY, &code));
        if (!archive_) FailToOpen(file, code);
        for (zip_int64_t i = 0, count = zip_get_num_entries(archive_.get(), 0); i < count; ++i) {
            if (const char* key = zip_get_name(archive_.get(), static_cast<zip_uint64_t>(i), 0)) keys_.push_back(key);
        }
        std::ranges::sort(keys_);
    }

    // The declared size is checked before the buffer is allocated, so an absurd one costs no
    // memory; exactly 268435456 bytes still passes. `file` is declared after `lock`, so it is
    // closed while the lock is still held.
    std::string Read(const std::string& key) const override {
        const std::scoped_lock lock(mutex_);
        zip_stat_t entry;
        if (zip_stat(archive_.get(), key.c_str(), 0, &entry) != 0) Fail(key, "there is no such asset");
        if (entry.size > MaxAssetSize) Fail(key, "it is too large");
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_.get(), entry.index, 0),
                                                                      &zip_fclose);
        if (!file) Fail(key, zip_strerror(archive_.get()));

        std::string bytes(entry.size, '\0');
        // Reading on past the end is what makes the checksum be compared.
        char extra = 0;
        if (zip_fread(file.get(), bytes.data(), entry.size) != static_cast<zip_int64_t>(entry.size) ||
            zip_fread(file.get(), &extra, 1) != 0) {
            Fail(key, "it is damaged");
        }
        return bytes;
    }

    std::string SourceOf(const std::string& key) const override {
        const std::scoped_lock lock(mutex_);
        const zip_int64_t index = zip_name_locate(archive_.get(), key.c_str(), 0);
        const char* source =
            index < 0 ? nullptr : zip_file_get_comment(archive_.get(), static_cast<zip_uint64_t>(index), nullptr, 0);
        // The comment's text belongs to the archive, so it is copied into the returned string
        // before the lock is released.
        return source && *source ? source : key;
    }

private:
    [[noreturn]] void FailToOpen(const std::filesystem::path& file, int code) const {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // The text may live inside `error`, so it is copied before `zip_error_fini` frees it.
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ContentException(fmt::format("{}: unable to open the bundle '{}': {}", file.string(), name_, reason));
    }

    std::unique_ptr<zip_t, decltype(&zip_discard)> archive_{nullptr, &zip_discard};
    mutable std::mutex mutex_;
};

class MemoryBundle final : public Bundle {
public:
    MemoryBundle(std::string name, std::vector<BundleEntry> entries) {
        name_ = std::move(name);
        for (BundleEntry& entry : entries) {
            std::string key = ToLower(entry.Key);
            // When two entries differ only in case, such as "UI/Hub" and "ui/hub", the later one
            // replaces the earlier.
            entries_.insert_or_assign(std::move(key), std::move(entry));
        }
        // A map is walked in key order, so `keys_` comes out sorted without a separate step.
        for (const auto& [key, entry] : entries_) keys_.push_back(key);
    }

    std::string Read(const std::string& key) const override { return Entry(key).Bytes; }
    std::string SourceOf(const std::string& key) const override {
        return Entry(key).Source.empty() ? Entry(key).Key : Entry(key).Source;
    }

private:
    const BundleEntry& Entry(const std::string& key) const {
        const auto found = entries_.find(key);
        if (found == entries_.end()) Fail(key, "there is no such asset");
        return found->second;
    }

    std::map<std::string, BundleEntry> entries_;
};

}  // namespace

std::shared_ptr<const Bundle> Bundle::Open(const std::filesystem::path& file, std::string name) {
    return std::make_shared<ZipBundle>(file, std::move(name));
}

Task<std::shared_ptr<const Bundle>> Bundle::OpenAsync(std::filesystem::path file, std::string name) {
    // The job and this coroutine both own the slot, so the job has somewhere valid to write
    // whichever of them ends first. It is read only after the await.
    const auto opened = std::make_shared<std::shared_ptr<const Bundle>>();
    co_await RunInBackground([=] { *opened = Open(file, name); });
    co_return *opened;
}

std::shared_ptr<const Bundle> Bundle::FromMemory(std::string name, std::vector<BundleEntry> entries) {
    return std::make_shared<MemoryBundle>(std::move(name), std::move(entries));
}

bool Bundle::Contains(std::string_view key) const { return std::binary_search(keys_.begin(), keys_.end(), key); }

void Bundle::Fail(std::string_view key, std::string_view reason) const {
    throw ContentException(fmt::format("{}: unable to read it from the bundle '{}': {}", key, name_, reason));
}

}  // namespace scorvex::engine

/*
 * Builds a zip archive in memory with libzip and returns its bytes. `AddEntry` only registers
 * content, and libzip reads it in `zip_close`, so the entries' bytes must stay alive and unchanged
 * until then. `ReadAll` then takes the finished file out of the source that the archive was
 * written to.
 */
#include "tools/content/assets/zip_writer.h"

#include <zip.h>

#include "base/failures.h"

namespace scorvex::content {
namespace {

// The DOS date format holds the day in bits 0 to 4, the month from bit 5 and the years since 1980
// from bit 9: 1 * 32 + 1 = 33.
constexpr zip_uint16_t FirstOfJanuary1980 = 1 << 5 | 1;

void Require(bool succeeded, zip_error_t* error) {
    if (!succeeded) throw IOException(std::string("Unable to write a bundle: ") + zip_error_strerror(error));
}

void AddEntry(zip_t* archive, const engine::BundleEntry& entry) {
    zip_source_t* content = zip_source_buffer(archive, entry.Bytes.data(), entry.Bytes.size(), 0);
    const zip_int64_t added = content ? zip_file_add(archive, entry.Key.c_str(), content, ZIP_FL_ENC_UTF_8) : -1;
    // The archive owns the source once it is added; after a failure it is still ours to free.
    if (added < 0) zip_source_free(content);
    Require(added >= 0, zip_get_error(archive));

    // Pictures are compressed already, and sounds gain too little for the time it takes.
    const bool isText = !entry.Key.ends_with(".png") && !entry.Key.ends_with(".wav");
    const auto index = static_cast<zip_uint64_t>(added);
    Require(zip_set_file_compression(archive, index, isText ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0 &&
                zip_file_set_dostime(archive, index, 0, FirstOfJanuary1980, 0) == 0 &&
                zip_file_set_comment(archive, index, entry.Source.data(),
                                     static_cast<zip_uint16_t>(entry.Source.size()), ZIP_FL_ENC_UTF_8) == 0,
            zip_get_error(archive));
}

std::string ReadAll(zip_source_t* file) {
    zip_stat_t facts;
    Require(zip_source_stat(file, &facts) == 0 && zip_source_open(file) == 0, zip_source_error(file));
    std::string bytes(facts.size, '\0');
    const zip_int64_t count = zip_source_read(file, bytes.data(), bytes.size());
    zip_source_close(file);
    Require(count == static_cast<zip_int64_t>(bytes.size()), zip_source_error(file));
    return bytes;
}

}  // namespace

std::string WriteZip(std::span<const engine::BundleEntry> entries) {
    // The library writes no file for no entries, so this is the bare end record.
    if (entries.empty()) return std::string("PK\5\6").append(18, '\0');

    zip_error_t error;
    zip_error_init(&error);
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> file(
        zip_source_buffer_create(nullptr, 0, 0, &error), &zip_source_free);
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        file ? zip_open_from_source(file.get(), ZIP_TRUNCATE, &error) : nullptr, &zip_discard);
    Require(archive != nullptr, &error);
    // The opened archive has taken over one reference to the source, and `file` needs another to
    // read it after closing. When opening fails nothing is taken over, so this comes after the
    // check.
    zip_source_keep(file.get());

    for (const engine::BundleEntry& entry : entries) AddEntry(archive.get(), entry);
    zip_t* const closing = archive.release();
    if (zip_close(closing) != 0) {
        // `zip_close` frees the archive when it succeeds but not when it fails, so a failed one
        // goes back to its owner, to be discarded as the exception leaves.
        archive.reset(closing);
        Require(false, zip_get_error(closing));
    }
    return ReadAll(file.get());
}

}  // namespace scorvex::content

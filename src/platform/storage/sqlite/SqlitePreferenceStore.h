#pragma once

#include "platform/storage/PreferenceStore.h"

#include <filesystem>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The preference store in one SQLite file. Unsaved changes sit in an open transaction that
// Save() commits; closing the store saves, a crash rolls them back. A file that is not a
// readable database is moved aside (see setAsideFile()) and a fresh store is started.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    explicit SqlitePreferenceStore(std::filesystem::path file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) override;

    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;

    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override;

    const std::filesystem::path& file() const { return file_; }
    // Where an unreadable file found at open was moved; nullopt when the file was sound.
    const std::optional<std::filesystem::path>& setAsideFile() const { return setAsideFile_; }

private:
    class Statement;

    void openDatabase();
    bool databaseIsSound();
    void closeDatabase() noexcept;
    void execute(const char* sql);
    void beginChange();
    // Runs the lookup of key; calls read with the statement when a row was found.
    template <typename Read>
    bool lookUp(const std::string& key, Read&& read);
    // Writes key with the value that bindValue binds as the second parameter.
    template <typename Bind>
    void store(const std::string& key, Bind&& bindValue);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> select_;
    std::unique_ptr<Statement> upsert_;
    std::unique_ptr<Statement> remove_;
    bool inTransaction_ = false;
    std::optional<std::filesystem::path> setAsideFile_;
};

} // namespace platform

/*
 * Stores preferences as key-value rows of one SQLite table and keeps changes pending until they
 * are saved. The constructor opens the file, checks it, swaps a bad one for a fresh database and
 * then prepares the three statements that later calls reuse. The setters and deletions go through
 * beginChange(), which opens a transaction on the first change; Save() commits it and the next
 * change opens another. Reads use the same connection, so they see changes that are not yet
 * committed. The getters fall back to the caller's default when the key is missing or its stored
 * type differs.
 */
#include "platform/storage/sqlite/SqlitePreferenceStore.h"

#include "platform/storage/FileDescriptor.h"
#include "platform/storage/StorageError.h"

#include <limits>
#include <sqlite3.h>
#include <system_error>

namespace platform {

namespace {

constexpr int kBusyTimeoutMilliseconds = 2000;

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw StorageError("preference store: " + what + ": " +
                       (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

// Moves file (and a journal that belongs to it) to the first free "<file>.corrupt-N".
std::filesystem::path moveAside(const std::filesystem::path& file) {
    // The database must be closed before this runs, and a failed rename of the main file throws. A
    // failure to move the journal is ignored.
    const std::filesystem::path aside = asideName(file, "corrupt");
    std::filesystem::rename(file, aside);
    std::filesystem::path journal = file;
    journal += "-journal";
    std::error_code ignored;
    // SQLite pairs a journal with its database by name, so one left behind would be taken as
    // belonging to the fresh file.
    if (std::filesystem::exists(journal, ignored)) {
        std::filesystem::path asideJournal = aside;
        asideJournal += "-journal";
        std::filesystem::rename(journal, asideJournal, ignored);
    }
    return aside;
}

} // namespace

// One prepared statement, reset and unbound after every use.
class SqlitePreferenceStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // When preparing fails, SQLite leaves the pointer null, so throwing from the constructor
        // leaves no statement to finalize.
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            fail(db, "cannot prepare a statement");
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }

    void bindText(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call.
        // The explicit length keeps any embedded zero bytes.
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
    }
    void bindInt(int index, std::int64_t value) { check(sqlite3_bind_int64(statement_, index, value)); }
    void bindDouble(int index, double value) { check(sqlite3_bind_double(statement_, index, value)); }

    // Steps once; true when a row is ready.
    bool step() {
        int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) fail(db_, "statement failed");
        return false;
    }
    void reset() {
        // The result is ignored because sqlite3_reset repeats the error of the last step, which
        // step() has already thrown. The reset has to come before the next binding, since SQLite
        // refuses to bind to a statement that is still running.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    void check(int result) {
        if (result != SQLITE_OK) fail(db_, "cannot bind a value");
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

namespace {

// Resets a statement when the scope using it ends, also on an exception.
template <typename S>
struct ResetOnExit {
    S& statement;
    ~ResetOnExit() { statement.reset(); }
};

} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    openDatabase();
    // Opening does not read the file's content, so damage first shows in this check. The handle is
    // closed before the move, so that no connection still points at the renamed file.
    if (!databaseIsSound()) {
        closeDatabase();
        setAsideFile_ = moveAside(file_);
        openDatabase();
    }
    // The value column has no declared type, so SQLite keeps each value in the type it was bound
    // with; the getters' type checks rely on this. The table must exist before the statements
    // below can be prepared.
    execute("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value)");
    select_ = std::make_unique<Statement>(db_, "SELECT value FROM preferences WHERE key = ?1");
    // The primary key on key makes this replace an existing row, even one holding another type.
    upsert_ = std::make_unique<Statement>(
        db_, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
    remove_ = std::make_unique<Statement>(db_, "DELETE FROM preferences WHERE key = ?1");
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    try {
        // An exception must not leave the destructor. If the commit fails and the transaction is
        // still open, closing the connection rolls it back.
        Save();
    } catch (const StorageError&) {
        // Nothing to report to at shutdown; the last saved values stay in the file.
    }
    closeDatabase();
}

void SqlitePreferenceStore::openDatabase() {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails. The message belongs to that
        // handle, so it is copied before the handle is closed.
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        closeDatabase();
        throw StorageError("preference store: cannot open " + file_.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
}

bool SqlitePreferenceStore::databaseIsSound() {
    // A rollback journal keeps the store in one file between commits; FULL sync makes a
    // commit durable before it returns.
    if (sqlite3_exec(db_, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr,
                     nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return false;
    // quick_check answers with a single row "ok" when it finds no problem; otherwise its rows
    // describe the damage.
    bool sound = sqlite3_step(check) == SQLITE_ROW &&
                 std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    return sound;
}

void SqlitePreferenceStore::closeDatabase() noexcept {
    // The statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    select_.reset();
    upsert_.reset();
    remove_.reset();
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
    inTransaction_ = false;
}

void SqlitePreferenceStore::execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_, sql);
}

void SqlitePreferenceStore::beginChange() {
    if (inTransaction_) return;
    // IMMEDIATE takes the write lock now, so a conflict with another connection shows at the first
    // change, after waiting up to the busy timeout. The flag is set only on success, so a failed
    // BEGIN is tried again by the next change.
    execute("BEGIN IMMEDIATE");
    inTransaction_ = true;
}

template <typename Read>
bool SqlitePreferenceStore::lookUp(const std::string& key, Read&& read) {
    // Declared before the binding, so the statement is reset even if binding, stepping or read
    // throws. A select left unreset would also keep its read lock.
    ResetOnExit resetter{*select_};
    select_->bindText(1, key);
    if (!select_->step()) return false;
    return read(select_->get());
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    std::string value = defaultValue;
    lookUp(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        value.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        return true;
    });
    return value;
}

std::int32_t SqlitePreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) {
    std::int32_t value = defaultValue;
    lookUp(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return false;
        sqlite3_int64 stored = sqlite3_column_int64(row, 0);
        // A stored integer outside the 32-bit range, such as 2147483648, yields the default
        // instead of a truncated number.
        if (stored < std::numeric_limits<std::int32_t>::min() ||
            stored > std::numeric_limits<std::int32_t>::max())
            return false;
        value = static_cast<std::int32_t>(stored);
        return true;
    });
    return value;
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    float value = defaultValue;
    lookUp(key, [&](sqlite3_stmt* row) {
        // An integer written by SetInt is not converted, so reading it here gives the default.
        if (sqlite3_column_type(row, 0) != SQLITE_FLOAT) return false;
        value = static_cast<float>(sqlite3_column_double(row, 0));
        return true;
    });
    return value;
}

template <typename Bind>
void SqlitePreferenceStore::store(const std::string& key, Bind&& bindValue) {
    beginChange();
    ResetOnExit resetter{*upsert_};
    upsert_->bindText(1, key);
    bindValue(*upsert_);
    upsert_->step();
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    store(key, [&](Statement& statement) { statement.bindText(2, value); });
}

void SqlitePreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    store(key, [&](Statement& statement) { statement.bindInt(2, value); });
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    // Widening to double is exact, so GetFloat gets the same float back.
    store(key, [&](Statement& statement) { statement.bindDouble(2, static_cast<double>(value)); });
}

bool SqlitePreferenceStore::HasKey(const std::string& key) {
    // True for a stored value of any type, so a key can exist while a getter of another type still
    // returns its default.
    return lookUp(key, [](sqlite3_stmt*) { return true; });
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    beginChange();
    ResetOnExit resetter{*remove_};
    remove_->bindText(1, key);
    remove_->step();
}

void SqlitePreferenceStore::DeleteAll() {
    beginChange();
    execute("DELETE FROM preferences");
}

void SqlitePreferenceStore::Save() {
    // SQLite reports an error for COMMIT without a transaction, so saving with nothing pending
    // stops here.
    if (!inTransaction_) return;
    int result = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    // A failed COMMIT either keeps the transaction open (busy) or has rolled it back.
    inTransaction_ = sqlite3_get_autocommit(db_) == 0;
    // Thrown after the flag is refreshed, so a later Save() retries a commit that is still open
    // and does nothing after a rollback.
    if (result != SQLITE_OK) fail(db_, "cannot save");
}

} // namespace platform

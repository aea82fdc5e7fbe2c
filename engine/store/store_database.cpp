/*
 * Keeps the store's values in one SQLite table and turns result codes into the faults the owner
 * decides on. Create builds a new file under a draft name and renames it into place. Open then
 * connects, runs Check and, on a writable connection, Configure, which prepares the statements
 * that Put, Begin and Commit reuse. A failure after connecting ends in Close, so a connection
 * stays open only when Open returned None. Put, Begin and Commit need such a writable connection,
 * while Load also works on a read-only one.
 */
#include "engine/store/store_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/store/store_files.h"

namespace engine {

namespace {

// Marks our files apart from every other program's SQLite database ("KVS1").
constexpr int kApplicationId = 0x4B565331;
// Check wants an exact match with the file's user_version, so raising this number alone turns
// every existing store into a Foreign one.
constexpr int kFormatVersion = 1;

// The checks make a wrong bind fail loudly instead of storing a NULL or a stray type.
constexpr const char* kSchema =
    "CREATE TABLE progress(key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL, "
    "CHECK (typeof(key) = 'text' AND CASE "
    "WHEN kind = 2 THEN typeof(value) = 'blob' "
    "WHEN kind IN (0, 1) THEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647 "
    "ELSE 0 END)) WITHOUT ROWID";

// The index is the StoreKind number, which Put uses to pick a statement. The same number stands as
// a literal in the SQL, in the schema's CHECK and in Load's switch, so all four must change
// together. Updating kind along with value lets a key change from, say, an integer to a text.
constexpr const char* kUpsert[3] = {
    "INSERT INTO progress(key, kind, value) VALUES (?1, 0, ?2) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "INSERT INTO progress(key, kind, value) VALUES (?1, 1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "INSERT INTO progress(key, kind, value) VALUES (?1, 2, ?2) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
};

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff gives 11, SQLITE_CORRUPT. Codes not listed, such as a full disk or a busy file, count as
// Unavailable, so they are never mistaken for damage.
StoreFault FaultOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT: return StoreFault::Damaged;
        default: return StoreFault::Unavailable;
    }
}

// Runs a statement that yields at most one row and hands over its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // No row is not an error here: the caller gets an empty text, which then fails its
        // comparison with the expected value.
        out.clear();
        rc = SQLITE_OK;
    }
    // The column's text belongs to the statement, so it has been copied into `out` before this.
    sqlite3_finalize(s);
    return rc;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// "file:" URI of a path that opens without locks or a log index: for reading a store in a
// folder where SQLite cannot make its -shm file, which is only safe while no log exists.
std::string ImmutableUri(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Characters such as '?', '#' and '%' have a meaning in a URI and would cut or change the
    // path. A space (0x20) becomes %20. The unsigned type keeps bytes above 127 valid for isalnum
    // and for the index into `hex`.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

// Closes without folding, so a log that holds a transaction stays beside the file for the next
// open.
StoreDatabase::~StoreDatabase() { Close(); }

// Call it before closing the connection, which owns the message. Without a connection only the
// general text for the code is left.
StoreFault StoreDatabase::Fail(int rc, std::string& why) const {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return FaultOf(rc);
}

bool StoreDatabase::Create(const std::string& path, std::string& why) {
    // The half-made store of an earlier crash holds nothing anyone was told was saved.
    std::string draft = path + ".new";
    std::error_code ec;
    // The draft is written in SQLite's default journal mode, hence the -journal name. Each name is
    // checked before it is removed, so a link or folder put there is refused, not deleted.
    for (const std::string& stale : {draft, draft + "-journal", WalPath(draft), ShmPath(draft)}) {
        if (!IsRegularOrMissing(stale)) {
            why = stale + " is in the way and is not a regular file";
            return false;
        }
        std::filesystem::remove(stale, ec);
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(draft.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Table, application id and format version go into one transaction, and FULL has SQLite sync
    // it to disk before the rename below gives the file its real name.
    std::string script = std::string("PRAGMA synchronous = FULL; BEGIN; ") + kSchema + "; PRAGMA application_id = " +
                         std::to_string(kApplicationId) + "; PRAGMA user_version = " + std::to_string(kFormatVersion) +
                         "; COMMIT;";
    if (rc == SQLITE_OK) rc = Exec(db, script.c_str());
    if (rc != SQLITE_OK) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // SQLite may hand back a connection even when opening failed, so it is closed on both paths;
    // closing null does nothing. The message was taken above because it goes with the connection.
    int closed = sqlite3_close(db);
    if (rc == SQLITE_OK && closed != SQLITE_OK) {
        rc = closed;
        why = sqlite3_errstr(closed);
    }
    if (rc == SQLITE_OK && !RenameNoReplace(draft, path)) {
        why = "cannot rename " + draft + ": " + std::strerror(errno);
        // The code only marks the failure, so that the cleanup below removes the draft.
        rc = SQLITE_CANTOPEN;
    }
    if (rc != SQLITE_OK) {
        std::filesystem::remove(draft, ec);
        return false;
    }
    // The new name itself outlives a power cut only once its folder is synced.
    SyncDirectory(std::filesystem::path(path).parent_path().string());
    return true;
}

StoreFault StoreDatabase::Open(const std::string& path, bool readOnly, std::string& why) {
    Close();
    path_ = path;
    std::error_code ec;
    auto logSize = std::filesystem::file_size(WalPath(path), ec);
    // A missing log sets `ec`, and an empty one has nothing to replay; both allow the immutable
    // open. A log with content needs the normal read-only open, since an immutable one would
    // ignore its commits.
    bool immutable = readOnly && (ec || logSize == 0);
    int rc = immutable ? sqlite3_open_v2(ImmutableUri(path).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                       : sqlite3_open_v2(path.c_str(), &db_, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                                         nullptr);
    if (rc != SQLITE_OK) {
        // The message must be read before Close frees the failed connection.
        StoreFault fault = Fail(rc, why);
        Close();
        return fault;
    }
    // From here on codes may carry detail above the low byte, which FaultOf masks off.
    sqlite3_extended_result_codes(db_, 1);
    // SQLite quietly falls back to reading when the file cannot be opened for writing.
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file cannot be written";
        Close();
        return StoreFault::Unavailable;
    }
    // Check only reads and must come before Configure, whose switch to WAL mode writes to the
    // file: another program's database has to be turned away unchanged.
    StoreFault fault = Check(why);
    if (fault == StoreFault::None) {
        // A sound file is a whole number of pages. With 4096-byte pages, 40960 bytes pass, while
        // 41000 leave a remainder of 40 and count as Damaged. If either size cannot be read, the
        // test is skipped and not taken as damage.
        auto size = std::filesystem::file_size(path, ec);
        std::string pageSize;
        if (!ec && QueryText(db_, "PRAGMA page_size", pageSize) == SQLITE_OK && !pageSize.empty() &&
            size % std::stoull(pageSize) != 0) {
            why = "the file is cut short";
            fault = StoreFault::Damaged;
        }
    }
    if (fault == StoreFault::None && !readOnly) fault = Configure(why);
    if (fault != StoreFault::None) Close();
    return fault;
}

// The id is tested first, so another program's database is reported as Foreign without a scan of
// its pages. A file that is no database at all already fails this first query, and FaultOf makes
// that Damaged.
StoreFault StoreDatabase::Check(std::string& why) {
    std::string text;
    if (int rc = QueryText(db_, "PRAGMA application_id", text); rc != SQLITE_OK) return Fail(rc, why);
    if (text != std::to_string(kApplicationId)) {
        why = "another program's database";
        return StoreFault::Foreign;
    }
    // A sound file gives the single row "ok"; otherwise the rows are problems, and QueryText keeps
    // the first for the message.
    if (int rc = QueryText(db_, "PRAGMA quick_check", text); rc != SQLITE_OK) return Fail(rc, why);
    if (text != "ok") {
        why = "damaged: " + text;
        return StoreFault::Damaged;
    }
    if (int rc = QueryText(db_, "PRAGMA user_version", text); rc != SQLITE_OK) return Fail(rc, why);
    if (text != std::to_string(kFormatVersion)) {
        why = "a store of unknown format " + text;
        return StoreFault::Foreign;
    }
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_schema", -1, &s, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why);
    int tables = 0;
    bool ours = true;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++tables;
        auto column = [&](int i) {
            const unsigned char* t = sqlite3_column_text(s, i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        // SQLite keeps the text of CREATE TABLE, so any edit to kSchema, even to its spacing,
        // makes existing files Foreign. The key of a WITHOUT ROWID table adds no index row here,
        // so a store has exactly one row.
        ours = ours && column(0) == "table" && column(1) == "progress" && column(2) == kSchema;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return Fail(rc, why);
    // The count also catches a schema with no rows, where the loop never ran and `ours` is still
    // true.
    if (tables != 1 || !ours) {
        why = "a database with other tables";
        return StoreFault::Foreign;
    }
    return StoreFault::None;
}

StoreFault StoreDatabase::Configure(std::string& why) {
    std::string mode;
    if (int rc = QueryText(db_, "PRAGMA journal_mode = WAL", mode); rc != SQLITE_OK) return Fail(rc, why);
    if (mode != "wal") {
        why = "cannot use a write-ahead log here (journal mode " + mode + ")";
        return StoreFault::Unavailable;
    }
    // Debian's SQLite defaults to FULL even in WAL mode, which fsyncs every commit.
    if (int rc = Exec(db_, "PRAGMA synchronous = NORMAL"); rc != SQLITE_OK) return Fail(rc, why);
    if (int rc = sqlite3_wal_autocheckpoint(db_, 0); rc != SQLITE_OK) return Fail(rc, why);
    // These compile against the table, so Check must have passed. If one fails, Open calls Close,
    // which frees those already made.
    for (int kind = 0; kind < 3; ++kind)
        if (int rc = sqlite3_prepare_v3(db_, kUpsert[kind], -1, SQLITE_PREPARE_PERSISTENT, &upsert_[kind], nullptr);
            rc != SQLITE_OK)
            return Fail(rc, why);
    // IMMEDIATE takes the write lock at once, so a lock conflict shows up in Begin and not at the
    // first Put of a batch.
    if (int rc = sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr);
        rc != SQLITE_OK)
        return Fail(rc, why);
    if (int rc = sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr); rc != SQLITE_OK)
        return Fail(rc, why);
    return StoreFault::None;
}

void StoreDatabase::Close(bool foldLog) {
    // Folding the log in as SQLite closes changes the file: only a close the owner prepared
    // for may do that, never one on the way out of a failed open. An empty log may go.
    if (db_ && !foldLog && LogHoldsTransaction(WalPath(path_)))
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // sqlite3_close refuses while statements are alive, so they go first. Finalizing null does
    // nothing, and the pointers are cleared, so Close may run after a half-finished Configure or
    // twice in a row.
    for (auto*& s : upsert_) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    begin_ = commit_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Rows go to `take` as they are read, so a false result can follow after some of them were already
// handed over.
bool StoreDatabase::Load(const std::function<void(std::string key, StoreValue value)>& take, std::string& why) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM progress", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc, why);
        return false;
    }
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // The length is asked for after the text, so it counts the bytes of that same form.
        // Building the name from it keeps zero bytes inside a key.
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string name(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        StoreValue value;
        switch (sqlite3_column_int(s, 1)) {
            case 0: value = StoreValue::Int(sqlite3_column_int(s, 2)); break;
            case 1: value = StoreValue::Float(std::bit_cast<float>(sqlite3_column_int(s, 2))); break;
            default: {
                // SQLite returns a null pointer for an empty blob, which stands for an empty text
                // here.
                const char* bytes = static_cast<const char*>(sqlite3_column_blob(s, 2));
                value = StoreValue::Text(std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s, 2))));
            }
        }
        take(std::move(name), std::move(value));
    }
    if (rc != SQLITE_DONE) Fail(rc, why);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

StoreFault StoreDatabase::Put(std::string_view key, const StoreValue& value, std::string& why) {
    sqlite3_stmt* s = upsert_[static_cast<int>(value.kind)];
    // An empty view may carry no pointer, and a null pointer would bind NULL.
    const char* keyBytes = key.data() ? key.data() : "";
    // SQLITE_STATIC means SQLite does not copy the bytes: key and value must stay alive until the
    // bindings are cleared below.
    int rc = sqlite3_bind_text64(s, 1, keyBytes, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) {
        switch (value.kind) {
            case StoreKind::Int: rc = sqlite3_bind_int(s, 2, value.i); break;
            // 1.0f is stored as 1065353216 and -0.0f as -2147483648, the lowest value the schema's
            // CHECK admits.
            case StoreKind::Float: rc = sqlite3_bind_int(s, 2, std::bit_cast<int32_t>(value.f)); break;
            case StoreKind::Text: rc = sqlite3_bind_blob64(s, 2, value.text.data(), value.text.size(), SQLITE_STATIC); break;
        }
    }
    if (rc == SQLITE_OK) {
        int stepped = sqlite3_step(s);
        rc = stepped == SQLITE_DONE ? SQLITE_OK : stepped;
    }
    StoreFault fault = rc == SQLITE_OK ? StoreFault::None : Fail(rc, why);
    // The reset readies the statement for the next Put, as a running one takes no new bindings.
    // Clearing drops the pointers into the caller's bytes.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return fault;
}

StoreFault StoreDatabase::Begin(std::string& why) {
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    return rc == SQLITE_DONE ? StoreFault::None : Fail(rc, why);
}

// A failed COMMIT can leave the transaction open; Rollback ends it.
StoreFault StoreDatabase::Commit(std::string& why) {
    int rc = sqlite3_step(commit_);
    StoreFault fault = rc == SQLITE_DONE ? StoreFault::None : Fail(rc, why);
    sqlite3_reset(commit_);
    return fault;
}

void StoreDatabase::Rollback() {
    // Some errors, such as a full disk, make SQLite roll back by itself. Autocommit is then on
    // again, and a second ROLLBACK would only fail.
    if (db_ && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
}

// True does not promise an empty log: a PASSIVE checkpoint leaves behind the frames that a reader
// still holds back, and reports success.
bool StoreDatabase::Checkpoint(std::string& why) {
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(rc, why);
    return rc == SQLITE_OK;
}

std::string StoreDatabase::IntegrityCheck() {
    if (!db_) return "not open";
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &s, nullptr);
    if (rc != SQLITE_OK) return sqlite3_errmsg(db_);
    std::string found;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        if (!found.empty()) found += "; ";
        found += t ? reinterpret_cast<const char*>(t) : "";
    }
    // If the check itself breaks off, its error replaces the findings gathered so far.
    if (rc != SQLITE_DONE) found = sqlite3_errmsg(db_);
    sqlite3_finalize(s);
    return found;
}

}  // namespace engine

#pragma once
// The saved-progress store: text keys (case-sensitive, any bytes) with integer, float or text
// values. Every key is kept in memory, so reads never touch the disk; every write goes
// through to an SQLite file before it returns, so a write that returned true survives the
// process being killed.
//
// When the disk refuses a write (full, read-only, I/O error) the value stays in memory, where
// reads see it, and is kept pending; later writes and checkpoints retry every pending value,
// so nothing is lost once saving works again. The player is told once per outage.
//
// Used from the main loop only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/store/store_database.h"
#include "engine/store/store_lock.h"
#include "engine/store/store_log_ledger.h"
#include "engine/store/store_value.h"

namespace engine {

class KeyValueStore {
public:
    enum class OpenResult {
        Opened,          // the file was sound (or new)
        Replaced,        // the file was not a sound store: kept under another name, a new one begun
        NotSaving,       // running from memory: see the message
        AlreadyRunning,  // another process holds the store
    };
    struct OpenStatus {
        OpenResult result = OpenResult::Opened;
        std::string message;  // one line for the player; empty when all is well
    };

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Creates the folder when missing. The message also goes to the reporter.
    OpenStatus Open(std::string path);
    // Tries once more to save what is pending, then lets go of the file and its lock.
    void Close();

    int32_t ReadInt(std::string_view key) const;    // 0 when missing or not an integer
    float ReadFloat(std::string_view key) const;    // 0 when missing or not a float
    std::string ReadText(std::string_view key) const;  // "" when missing or not a text
    bool Contains(std::string_view key) const;      // true for a value of any kind
    const StoreValue* Find(std::string_view key) const;

    // True once the value is committed to the file; false when it is only in memory so far.
    bool WriteInt(std::string_view key, int32_t value);
    bool WriteFloat(std::string_view key, float value);
    bool WriteText(std::string_view key, std::string_view value);

    // Writes between these two are committed together, or not at all.
    void BeginBatch();
    bool CommitBatch();

    // Retries pending values, then folds the log into the file (PASSIVE: never waits). Call it
    // where a pause does not show, never amid a frame's writes.
    bool Checkpoint();

    std::vector<StoreEntry> Entries() const;  // every entry, ordered by key bytes
    uint64_t writeCount() const { return writes_; }    // Write* calls since construction
    uint64_t commitCount() const { return commits_; }  // transactions committed
    size_t pendingCount() const { return pending_.size(); }
    bool saving() const { return state_ == State::Saving && pending_.empty(); }
    const std::string& path() const { return path_; }  // the real file, links resolved
    std::string IntegrityCheck() { return db_.IntegrityCheck(); }

    // Where the store's one-line messages go; standard error unless set.
    void SetReporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }

private:
    enum class State {
        Memory,    // never opened, or closed: nothing is saved
        Saving,    // the file is open for writing
        Detached,  // the file cannot be written now; memory holds all it held, retried later
        Sealed,    // the file exists but could not be read: never written this run
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    bool Write(std::string_view key, StoreValue value);
    // Opens the file for writing and loads what memory lacks; false leaves `why` set.
    StoreFault Attach(OpenStatus& status, std::string& why);
    OpenStatus LoadReadOnly(const std::string& why);
    bool Flush();
    bool Reconnect();
    void Report(const std::string& line) const;
    void NoteFailure(const std::string& why);
    // Whose log lies beside the file, before SQLite replays it; false with `why` set.
    bool CheckLog(OpenStatus& status, std::string& why, const std::function<bool(const std::string&)>& setLogAside);
    void NoteStore(bool checkpointing);
    void AfterCommit();

    std::string given_;  // the path as the caller named it
    std::string path_;   // the real file
    bool untouchable_ = false;     // the path holds something not ours to open, move or remove
    bool logMayRestart_ = false;   // SQLite may begin the log afresh (new salts) at the next commit
    LogLedger ledger_;
    State state_ = State::Memory;
    StoreDatabase db_;
    StoreLock lock_;
    std::unordered_map<std::string, StoreValue, KeyHash, std::equal_to<>> values_;
    std::set<std::string, std::less<>> pending_;
    int batchDepth_ = 0;
    bool failing_ = false;  // told the player that saving stopped
    std::chrono::steady_clock::time_point lastAttach_{};
    uint64_t writes_ = 0;
    uint64_t commits_ = 0;
    std::function<void(const std::string&)> reporter_;
};

}  // namespace engine

/*
 * Keeps the values in memory, where reads are answered, and writes changes through to a SQLite
 * file. Open attaches to the file or settles for a lesser state: Detached holds changes in
 * pending_ and tries to attach again later, while Memory and Sealed save nothing. A write goes
 * straight to the database or waits in pending_ for Flush, which puts several changes down in one
 * transaction. A ledger, written through the lock, ties the write-ahead log to its store and is
 * renewed when the store is attached, checkpointed or closed.
 */
#include "engine/store/key_value_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/terminal_text.h"
#include "engine/store/store_files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The shortest time between attempts to attach that Write makes while Detached; Flush, Checkpoint
// and Close do not wait for it.
constexpr auto kRetryInterval = std::chrono::seconds(1);
// Open cuts this off by its length when it joins two messages, so messages from LoadReadOnly must
// begin with it.
constexpr const char* kPrefix = "saved progress: ";

// SQLite's findings can run over several lines; the player gets one.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

// Closing makes a last attempt to save what is pending.
KeyValueStore::~KeyValueStore() { Close(); }

// Gives a usable store whatever happens to the file; the status says whether it saves. The old
// store is closed first, while path_ and pending_ still belong to it.
KeyValueStore::OpenStatus KeyValueStore::Open(std::string path) {
    Close();
    given_ = std::move(path);
    path_ = given_;
    untouchable_ = false;
    values_.clear();
    pending_.clear();
    failing_ = false;
    OpenStatus status;
    std::string why;
    if (Attach(status, why) != StoreFault::None) {
        // Another process holds the store, so its file is not even read: this run keeps its values
        // in memory and does not try to attach again.
        if (status.result == OpenResult::AlreadyRunning) {
            state_ = State::Memory;
        } else {
            std::string moved = status.message;  // a bad file may have gone aside before the failure
            status = LoadReadOnly(why);
            // Both facts reach the player in one line: the file that was moved, then why saving
            // still fails, with the second prefix dropped.
            if (!moved.empty()) status.message = moved + "; but " + status.message.substr(std::strlen(kPrefix));
            failing_ = true;  // so that the first successful save says that saving works again
        }
    }
    status.message = OneLine(std::move(status.message));
    if (!status.message.empty()) Report(status.message);
    return status;
}

// Used by Open and again by Reconnect, so values_ may already hold newer values than the file. The
// state becomes Saving only at the very end; any earlier return leaves it as it was, with the
// reason in why or, for a running game, in status.
StoreFault KeyValueStore::Attach(OpenStatus& status, std::string& why) {
    std::error_code ec;
    fs::path folder = fs::path(given_).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            why = "cannot make the folder " + folder.string() + ": " + ec.message();
            return StoreFault::Unavailable;
        }
    }
    if (!ResolveStorePath(given_, path_, why)) {
        // Keeps LoadReadOnly from opening this path at all, which leads to Sealed, a state that
        // never attaches again.
        untouchable_ = true;
        return StoreFault::Unavailable;
    }
    if (std::string odd = FirstNotOurOwn(path_); !odd.empty()) {
        untouchable_ = true;
        why = odd + " is not a regular file";
        return StoreFault::Unavailable;
    }
    // The lock comes before any look at the store's contents, since the steps below may move,
    // replace or create files that another process could be using.
    switch (lock_.Acquire(path_, why)) {
        case StoreLock::Result::Held: break;
        case StoreLock::Result::Busy:
            status.result = OpenResult::AlreadyRunning;
            status.message = kPrefix + std::string("the game is already running (") + path_ +
                             " is in use by another process)";
            return StoreFault::Unavailable;
        case StoreLock::Result::Failed: return StoreFault::Unavailable;
    }

    // A damaged log goes first, before SQLite reads (and rewrites) its index; if the store
    // itself then proves bad too, it joins its log under the same name.
    std::string aside;
    // Moves the store, its log or both aside and records that in status. The name is chosen once,
    // by the first reason: a log moved as "corrupt" keeps that word in the name even if the store
    // then proves foreign. On failure it fills why and leaves status alone, so Open can still tell
    // of an earlier move.
    auto moveAside = [&](const char* reason, AsideParts parts, const std::string& what, const char* then) {
        if (aside.empty()) aside = AsideName(path_, reason);
        std::string moveWhy;
        if (!MoveAside(path_, aside, parts, moveWhy)) {
            why = what + ", and it cannot be moved aside: " + moveWhy;
            return false;
        }
        status.result = OpenResult::Replaced;
        status.message = kPrefix + what + "; kept it as " +
                         fs::path(parts == AsideParts::Whole ? aside : WalPath(aside)).filename().string() + " and " +
                         then;
        return true;
    };
    constexpr const char* kFresh = "began a new store";

    bool exists = fs::exists(path_, ec);
    // An empty file would pass for a new database in SQLite, so it is set aside before anything
    // opens it.
    if (exists && fs::file_size(path_, ec) == 0 && !ec) {
        if (!moveAside("empty", AsideParts::Whole, path_ + " was an empty file, not a saved-progress store", kFresh))
            return StoreFault::Unavailable;
        exists = false;
    }
    // Looked up after the empty file has been moved, so it tells what still lies beside the path.
    // It matters only when there is no store there.
    bool logBeside = fs::exists(WalPath(path_), ec) || fs::exists(ShmPath(path_), ec);
    if (exists && !WalHeaderSound(WalPath(path_)) &&
        !moveAside("corrupt", AsideParts::LogOnly, "the write-ahead log of " + path_ + " was damaged",
                   "went on with the progress saved before it"))
        return StoreFault::Unavailable;
    // This must come before db_.Open, because SQLite replays a log it finds as it opens the store.
    if (exists && !CheckLog(status, why, [&](const std::string& what) {
            return moveAside("foreign-log", AsideParts::LogOnly, what, "went on with the store as it was, without that log");
        }))
        return StoreFault::Unavailable;
    if (exists) {
        StoreFault fault = db_.Open(path_, false, why);
        // A store that cannot be reached now may still be good, so it stays in place. Other faults
        // concern what the file holds, and only those move it aside.
        if (fault == StoreFault::Unavailable) return fault;
        if (fault != StoreFault::None) {
            if (!moveAside(fault == StoreFault::Foreign ? "foreign" : "corrupt", AsideParts::Whole,
                           path_ + " was not a saved-progress store (" + why + ")", kFresh))
                return StoreFault::Unavailable;
            exists = false;
        }
    } else if (logBeside &&
               !moveAside("orphan", AsideParts::LogOnly, "a write-ahead log without its store was beside " + path_,
                          kFresh)) {
        // SQLite would replay another store's log into the new one.
        return StoreFault::Unavailable;
    }
    // Reached with no store at the path, either from the start or because the checks above moved
    // it away.
    if (!exists) {
        if (!StoreDatabase::Create(path_, why)) return StoreFault::Unavailable;
        if (StoreFault fault = db_.Open(path_, false, why); fault != StoreFault::None) return fault;
    }
    // try_emplace keeps a value that memory already has: after a time Detached, a key changed to 5
    // in memory stays 5 though the file says 3, and its pending entry then writes the 5.
    if (!db_.Load([&](std::string key, StoreValue value) { values_.try_emplace(std::move(key), std::move(value)); },
                  why)) {
        db_.Close();
        return StoreFault::Unavailable;
    }
    // A new file holds none of what memory holds (from an earlier read-only load, or from
    // writes made while the folder could not be written).
    if (!exists)
        for (auto& entry : values_) pending_.insert(entry.first);
    state_ = State::Saving;
    NoteStore(false);
    return StoreFault::None;
}

// Decides whether the log beside the store may be replayed into it. False stops the attaching,
// with why filled in; true means that the log is absent, accepted or moved aside.
bool KeyValueStore::CheckLog(OpenStatus& status, std::string& why,
                             const std::function<bool(const std::string&)>& setLogAside) {
    LogSalts salts;
    if (!ReadLogSalts(WalPath(path_), salts)) return true;  // no log: nothing to replay
    switch (WhoseLog(path_, lock_.ReadNote())) {
        case LogOwner::Own: return true;
        case LogOwner::Foreign:
            return setLogAside("the write-ahead log beside " + path_ +
                               " was written for another copy of it (a store put back from a backup?)");
        case LogOwner::Unknown: break;
    }
    // No ledger says whose log this is: replay it, as after a crash, but keep the file first.
    std::string copy = AsideName(path_, "before-log"), copyWhy;
    // The copy is made before SQLite opens the store, while the file still lacks the log's
    // changes. Without a copy nothing is replayed.
    if (!CopyNoReplace(path_, copy, copyWhy)) {
        why = "a write-ahead log that nothing ties to " + path_ + " lies beside it, and the store cannot be kept "
              "before replaying it (" + copyWhy + ")";
        return false;
    }
    // The result stays as it was, since the store itself was not replaced; only the message tells
    // of the replay.
    status.message = kPrefix + std::string("replayed a write-ahead log that nothing ties to ") + path_ +
                     "; kept the store as it was before as " + fs::path(copy).filename().string();
    return true;
}

// With true, marks the ledger before SQLite starts copying the log into the file, keeping the
// stamp and salts noted so far. With false, builds the ledger anew from the files as they stand,
// which also clears the mark.
void KeyValueStore::NoteStore(bool checkpointing) {
    if (checkpointing) {
        ledger_.checkpointing = true;
    } else {
        LogLedger fresh;
        StampStoreFile(path_, fresh.store);
        // A log that holds no transaction is SQLite's to begin afresh, under new salts when it
        // was never restarted: noting its salts would make the next commit's log look foreign.
        fresh.hasLog = LogHoldsTransaction(WalPath(path_)) && ReadLogSalts(WalPath(path_), fresh.log);
        ledger_ = fresh;
        // SQLite may begin the log again under new salts at the next write, so the next commit has
        // to compare them.
        logMayRestart_ = true;
    }
    lock_.WriteNote(ledger_.Text());
}

// Brings the ledger up to date after a commit. The log is read only until its salts have been seen
// once since NoteStore; later commits return at the flag and cost no extra file access.
void KeyValueStore::AfterCommit() {
    ++commits_;
    if (!logMayRestart_) return;
    LogSalts salts;
    // The flag stays set when the salts cannot be read, so the next commit tries again.
    if (!ReadLogSalts(WalPath(path_), salts)) return;
    logMayRestart_ = false;
    if (ledger_.hasLog && salts == ledger_.log) return;
    ledger_.log = salts;
    ledger_.hasLog = true;
    lock_.WriteNote(ledger_.Text());
}

// The fallback when Attach fails for a reason other than a running game. If the old values can be
// read, or there is no file to read, the store becomes Detached and may save later; otherwise it
// is Sealed, so that an empty store never overwrites progress it could not read.
KeyValueStore::OpenStatus KeyValueStore::LoadReadOnly(const std::string& why) {
    OpenStatus status;
    status.result = OpenResult::NotSaving;
    std::error_code ec;
    std::string readWhy;
    // A missing file counts as loaded: there is no old progress to lose by saving later.
    bool loaded = !untouchable_ && !fs::exists(path_, ec);
    if (!loaded && !untouchable_ && db_.Open(path_, true, readWhy) == StoreFault::None)
        loaded = db_.Load([&](std::string key, StoreValue value) { values_.try_emplace(std::move(key), std::move(value)); },
                          readWhy);
    db_.Close();
    if (loaded) {
        state_ = State::Detached;
        // The failed attempt in Open counts too, so the first write does not try again at once.
        lastAttach_ = std::chrono::steady_clock::now();
        status.message = kPrefix + std::string("cannot save to ") + path_ + " (" + why +
                         "); progress is kept in memory and saved once that is possible";
    } else {
        state_ = State::Sealed;
        // A load that failed part way may have left some values behind.
        values_.clear();
        // The reading error is added only when the first reason does not already contain it.
        bool toldAlready = readWhy.empty() || why.find(readWhy) != std::string::npos;
        status.message = kPrefix + std::string("cannot use ") + path_ + " (" + why + (toldAlready ? "" : "; " + readWhy) +
                         "); this run starts from an empty store and saves nothing, so the file stays as it was";
    }
    return status;
}

void KeyValueStore::Close() {
    // Flush refuses to write inside a batch, so a batch still open is ended here and its changes
    // are saved too.
    batchDepth_ = 0;
    // From Detached this makes one more attempt to attach, however recent the last one was.
    if (state_ == State::Saving || state_ == State::Detached) Flush();
    if (!pending_.empty())
        Report(kPrefix + std::string("closing with ") + std::to_string(pending_.size()) +
               (pending_.size() == 1 ? " change" : " changes") + " not saved to " + path_);
    pending_.clear();
    // SQLite folds the log into the file as it closes: a kill then leaves a file part way to it.
    bool fold = state_ == State::Saving;
    // The note goes out before the database closes and before the lock, through which it is
    // written, is released.
    if (fold) NoteStore(true);
    db_.Close(fold);
    lock_.Release();
    state_ = State::Memory;
}

// Null for a missing key. The pointer leads into values_, so a later Write to the key changes what
// it shows, and Open, which clears the values, ends its use.
const StoreValue* KeyValueStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool KeyValueStore::Contains(std::string_view key) const { return values_.find(key) != values_.end(); }

// Nothing is converted: a key holding the float 2.5 reads as 0 here, just like a missing key.
// Contains tells a missing key from a stored 0.
int32_t KeyValueStore::ReadInt(std::string_view key) const {
    const StoreValue* v = Find(key);
    return v && v->kind == StoreKind::Int ? v->i : 0;
}

float KeyValueStore::ReadFloat(std::string_view key) const {
    const StoreValue* v = Find(key);
    return v && v->kind == StoreKind::Float ? v->f : 0.0f;
}

std::string KeyValueStore::ReadText(std::string_view key) const {
    const StoreValue* v = Find(key);
    return v && v->kind == StoreKind::Text ? v->text : std::string();
}

bool KeyValueStore::WriteInt(std::string_view key, int32_t value) { return Write(key, StoreValue::Int(value)); }
bool KeyValueStore::WriteFloat(std::string_view key, float value) { return Write(key, StoreValue::Float(value)); }
bool KeyValueStore::WriteText(std::string_view key, std::string_view value) {
    return Write(key, StoreValue::Text(std::string(value)));
}

// Memory takes the value first, whatever the state, so a read sees it even when this returns
// false. True means that the database took it; false can also mean that it waits in a batch or for
// a store that cannot be reached.
bool KeyValueStore::Write(std::string_view key, StoreValue value) {
    ++writes_;
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    if (state_ == State::Memory || state_ == State::Sealed) return false;
    // The direct way is only for when nothing waits. With older changes pending, the new one joins
    // them and Flush writes them together.
    if (state_ == State::Saving && pending_.empty() && batchDepth_ == 0) {
        std::string why;
        if (db_.Put(key, it->second, why) == StoreFault::None) {
            AfterCommit();
            return true;
        }
        pending_.emplace(key);
        NoteFailure(why);
        return false;
    }
    pending_.emplace(key);
    if (batchDepth_ > 0) return false;
    // If the last attempt was at 10.0 s, a write at 10.4 s only joins the pending keys, and one at
    // 11.0 s tries to attach again.
    if (state_ == State::Detached && std::chrono::steady_clock::now() - lastAttach_ < kRetryInterval) return false;
    return Flush();
}

void KeyValueStore::BeginBatch() { ++batchDepth_; }

// Batches nest: after two BeginBatch calls the first commit takes the depth from 2 to 1 and
// returns false, and the second reaches 0 and flushes. A commit without a batch returns false and
// leaves the depth at 0.
bool KeyValueStore::CommitBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return false;
    return Flush();
}

// Returns true once nothing is left to save. After a failure the keys stay in pending_ for the
// next attempt.
bool KeyValueStore::Flush() {
    // Attaching comes before the look at pending_, because Attach adds every key to it when it had
    // to create a new file.
    if (state_ == State::Detached && !Reconnect()) return false;
    if (state_ != State::Saving || batchDepth_ > 0) return false;
    if (pending_.empty()) return true;
    std::string why;
    StoreFault fault;
    if (pending_.size() == 1) {
        fault = db_.Put(*pending_.begin(), values_.find(*pending_.begin())->second, why);
    } else {
        // Several changes go down together or not at all. Each pending key must be in values_,
        // which holds because Write and Attach take keys from there; the value written is the
        // latest one.
        fault = db_.Begin(why);
        for (auto it = pending_.begin(); fault == StoreFault::None && it != pending_.end(); ++it)
            fault = db_.Put(*it, values_.find(*it)->second, why);
        if (fault == StoreFault::None) fault = db_.Commit(why);
        if (fault != StoreFault::None) db_.Rollback();
    }
    if (fault != StoreFault::None) {
        NoteFailure(why);
        return false;
    }
    AfterCommit();
    // Counts keys, not writes: five writes to one key while saving failed are one change here.
    size_t written = pending_.size();
    pending_.clear();
    if (failing_) {
        failing_ = false;
        Report(kPrefix + std::string("saving again; ") + std::to_string(written) + " kept changes written to " + path_);
    }
    return true;
}

bool KeyValueStore::Reconnect() {
    // Stamped before the attempt, so a failed one also starts the wait that Write keeps to.
    lastAttach_ = std::chrono::steady_clock::now();
    OpenStatus status;
    std::string why;
    bool attached = Attach(status, why) == StoreFault::None;
    // A store turned away as already running is retried quietly; a file moved aside is news.
    if (status.result == OpenResult::Replaced) Report(status.message);
    // Attach can fail with the database already open; it is closed so that the next attempt starts
    // afresh.
    if (!attached) db_.Close();
    return attached;
}

// Folds the log into the store file. An open batch keeps Flush from writing, and the log is then
// folded all the same, but the result is false because changes are still waiting.
bool KeyValueStore::Checkpoint() {
    if (state_ == State::Detached && !Reconnect()) return false;
    bool flushed = Flush();
    if (state_ != State::Saving) return false;
    std::string why;
    // Should the checkpoint be cut short, the file holds part of the log: the ledger says so.
    NoteStore(true);
    bool folded = db_.Checkpoint(why);
    // Runs whether or not the folding worked, so the ledger describes the files as they now are.
    NoteStore(false);
    return folded && flushed;
}

// Copies of what memory holds, unsaved changes included, sorted by key so that the order does not
// depend on the container.
std::vector<StoreEntry> KeyValueStore::Entries() const {
    std::vector<StoreEntry> out;
    out.reserve(values_.size());
    for (auto& [key, value] : values_) out.push_back({key, value});
    std::sort(out.begin(), out.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return out;
}

void KeyValueStore::NoteFailure(const std::string& why) {
    // Reports the first failure of a row only; the flag stays set until Flush writes something,
    // and that reports the recovery once.
    if (failing_) return;
    failing_ = true;
    Report(kPrefix + std::string("cannot save to ") + path_ + " (" + why +
           "); progress is kept in memory and saved once that is possible");
}

void KeyValueStore::Report(const std::string& line) const {
    std::string shown = OneLine(line);
    if (reporter_)
        reporter_(shown);
    else
        std::fprintf(stderr, "%s\n", ForTerminal(shown).c_str());
}

}  // namespace engine

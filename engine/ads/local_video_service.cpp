/*
 * Simulates a rewarded-video network with local clips. A zone moves from requested to ready to
 * playing: Initialize must accept a key first, a request marks the zone ready, ShowAd uses that
 * mark up and starts a clip, and Advance or Close ends it through End. One clip plays at a time
 * across all zones. Callbacks are made directly, inside the call that causes them.
 */
#include "engine/ads/local_video_service.h"

#include "engine/ads/ad_settings.h"
#include "engine/data/json.h"

namespace engine {

bool LoadLocalVideos(const std::string& path, std::vector<LocalVideo>& out, std::string& error) {
    Value doc;
    if (!LoadJsonFile(path, doc, error)) return false;
    const Value* videos = doc.IsObject() ? doc.Find("videos") : nullptr;
    if (!videos || !videos->IsArray()) {
        error = path + ": \"videos\" must be a list";
        return false;
    }
    // Cleared only once the list itself is found, so earlier failures leave the caller's clips
    // alone. A bad entry further on returns false with the entries before it already in the list.
    out.clear();
    for (size_t i = 0; i < videos->items().size(); ++i) {
        const Value& v = videos->items()[i];
        std::string where = path + ": videos[" + std::to_string(i) + "]";
        LocalVideo clip;
        for (auto [name, field] : {std::pair{"title", &clip.title}, {"line", &clip.line}, {"picture", &clip.picture}}) {
            // An entry that is not an object gives no text here and fails on "title", so the paint
            // lookup below only sees objects.
            const Value* text = v.IsObject() ? v.Find(name) : nullptr;
            if (!text || !text->IsString()) {
                error = where + ": \"" + name + "\" must be a string";
                return false;
            }
            *field = text->AsString();
        }
        if (const Value* paint = v.Find("paint")) {
            const auto& c = paint->items();
            // Exactly three numbers are needed before c is indexed. For example, [0.9, 0.3, 1.2]
            // is refused because 1.2 is above 1. Without "paint" the clip keeps its default
            // colour.
            bool ok = paint->IsArray() && c.size() == 3;
            for (const Value& n : c) ok = ok && n.IsNumber() && n.AsNumber() >= 0 && n.AsNumber() <= 1;
            if (!ok) {
                error = where + ": \"paint\" must be [r, g, b] between 0 and 1";
                return false;
            }
            clip.paint = {float(c[0].AsNumber()), float(c[1].AsNumber()), float(c[2].AsNumber()), 1};
        }
        out.push_back(std::move(clip));
    }
    return true;
}

// An unknown word returns false and leaves out unchanged.
bool ParseAdOutcome(const std::string& word, AdOutcome& out) {
    static const std::pair<const char*, AdOutcome> kWords[] = {{"rewarded", AdOutcome::Rewarded},
                                                               {"closed", AdOutcome::Closed},
                                                               {"error", AdOutcome::Error},
                                                               {"request-error", AdOutcome::RequestError}};
    for (auto& [name, outcome] : kWords)
        if (word == name) {
            out = outcome;
            return true;
        }
    return false;
}

// Requests and shows have separate slots, so one outcome of each sort can wait at once; a second
// of the same sort replaces the first.
void LocalVideoService::SetNextOutcome(AdOutcome outcome) {
    if (outcome == AdOutcome::RequestError) nextRequest_ = outcome;
    else nextShow_ = outcome;
}

void LocalVideoService::Initialize(const std::string& applicationKey) {
    // Each call decides afresh: a malformed key after a good one makes later requests fail.
    initialised_ = IsApplicationKey(applicationKey);
}

void LocalVideoService::RequestRewardedVideo(const std::string& zoneId, AdRequestCallbacks callbacks) {
    std::string problem;
    // The first problem that applies is the one reported.
    if (!initialised_) problem = "the advertising service has not been initialised with a valid application key";
    else if (!IsZoneId(zoneId)) problem = "no such zone";
    else if (videos_.empty()) problem = "no video is available";
    else if (nextRequest_) problem = "no video is available right now";
    // Used up even when the request failed for another reason.
    nextRequest_.reset();
    // A new request replaces whatever the zone had ready: if it fails, nothing is.
    ready_.erase(zoneId);
    if (!problem.empty()) {
        if (callbacks.onRequestError) callbacks.onRequestError({zoneId, problem});
        return;
    }
    ready_.insert(zoneId);
    if (callbacks.onResponse) callbacks.onResponse(zoneId);
}

void LocalVideoService::ShowAd(const std::string& zoneId, AdShowCallbacks callbacks) {
    // Taken and cleared before the checks, so a refused show also uses up the scripted outcome.
    std::optional<AdOutcome> outcome = std::exchange(nextShow_, std::nullopt);
    std::string problem;
    // These refusals return before the zone's ready mark is erased, so a clip fetched for it can
    // still be shown later.
    if (playing_) problem = "a video is already playing";
    else if (!ready_.count(zoneId)) problem = "no video has been fetched for this zone";
    else if (outcome == AdOutcome::Error) problem = "the video could not be played";
    if (!problem.empty()) {
        if (callbacks.onError) callbacks.onError({zoneId, problem});
        return;
    }
    ready_.erase(zoneId);
    Playing p;
    p.zoneId = zoneId;
    // Clips take turns across all zones: with three clips the indexes run 0, 1, 2, 0.
    p.video = videos_[nextVideo_++ % videos_.size()];
    p.closeAtClosable = outcome == AdOutcome::Closed;
    p.callbacks = std::move(callbacks);
    playing_ = std::move(p);
    // Called after playing_ is set, so the clip already counts as playing inside the callback.
    if (playing_->callbacks.onOpened) playing_->callbacks.onOpened(zoneId);
}

void LocalVideoService::Advance(double realSeconds) {
    if (!playing_) return;
    playing_->elapsed += realSeconds;
    // The scripted close is tested first, so a long frame that takes elapsed from 4 to 11 seconds
    // still closes without reward.
    if (playing_->closeAtClosable && CanClose()) End(false);
    else if (playing_->elapsed >= kLength) End(true);
}

void LocalVideoService::Close() {
    // Before the closable time, or with nothing playing, this does nothing and makes no callback.
    if (CanClose()) End(false);
}

// Needs a clip in playing_, which both callers check. The clip is moved out and cleared before the
// callbacks, so one of them may start another show. The reward is reported before the close.
void LocalVideoService::End(bool rewarded) {
    Playing ended = std::move(*playing_);
    playing_.reset();
    if (rewarded && ended.callbacks.onRewarded) ended.callbacks.onRewarded(ended.zoneId);
    if (ended.callbacks.onClosed) ended.callbacks.onClosed(ended.zoneId);
}

}  // namespace engine

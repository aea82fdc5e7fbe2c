#include "game/modes/end_race.h"

#include "game/core/car_tags.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/modes/car_spawn.h"

namespace game {

namespace {

// "You got nothing", in presentation forms and display order.
constexpr const char* kNothingMessage =
    "\xef\xba\xaa\xef\xbb\xa3\xef\xbb\xae\xef\xaf\xbf\xef\xbb\xa7 \xef\xba\x95\xef\xba\xae\xef\xaf\xbf\xef\xae\x94 "
    "\xef\xaf\xbd\xef\xad\xbd\xef\xaf\xbf\xef\xbb\xab";

struct Payout {
    int place;
    int money;
};
constexpr Payout kPayouts[] = {{1, 500}, {2, 300}, {3, 200}};

}  // namespace

void EndRace::OnTriggerEnter(const engine::Collision& other) {
    SetShown(mainRacePanel, true);
    // A car that has not been half way round has not raced, and a car that is back at the
    // line (spun, or put back on the road) has arrived already: neither is an arrival.
    engine::GameObject* car = other.body ? other.body : other.gameObject;
    if (halfway && !halfway->Passed(car)) return;
    for (const auto& earlier : arrived_)
        if (earlier.Get() == car) return;
    if (other.CompareTag(kRacerTag) || other.CompareTag(kBodyTag)) arrived_.emplace_back(car);
    if (other.CompareTag(kRacerTag)) {
        ++Racerate;
    } else if (other.CompareTag(kBodyTag)) {
        ++Racerate;
        SetShown(EndRacePanel, true);
        Rank(Racerate);
    }
}

// Only the player's first arrival is ranked and paid: driving back through the finish would
// otherwise pay the next place again (each car arrives once, see above; this guards a second
// player's car too).
void EndRace::Rank(int place) {
    if (paid_) return;
    paid_ = true;
    std::string reward = kNothingMessage;
    for (const Payout& p : kPayouts) {
        if (p.place != place) continue;
        Store().WriteInt(key::Money, Store().ReadInt(key::Money) + p.money);
        if (static_cast<size_t>(place) < ScoreForEnd.size()) reward = std::to_string(ScoreForEnd[static_cast<size_t>(place)]);
        const int level = Store().ReadInt(key::RacingLevel);
        if (Store().ReadInt(key::RaceLevellock) < level + 1) Store().WriteInt(key::RaceLevellock, level + 1);
    }
    if (ScoreShow) ScoreShow->text = reward;
    if (RateShow) RateShow->text = std::to_string(place);
}

void EndRace::Endrace() {
    SetShown(OpenWorldPanel, true);
    SetShown(mainRacePanel, false);
    SetShown(DriftPanel, false);
    if (engine::GameObject* mode = engine().Find("RacingMode")) mode->SetActive(false);
    Store().WriteText(key::Mode, "OpenWorld");
    for (auto* level : engine().FindGameObjectsWithTag(kLevelTag)) level->SetActive(false);
    SetShown(ThingswillBeBack, true);
    engine::Ref<GameMenu> none;
    GameMenu* controller = Traffic ? nullptr : LevelController(engine(), none);
    if (engine::Slider* traffic = Traffic ? Traffic.Get() : controller ? controller->TrafficKey.Get() : nullptr)
        traffic->SetValue(static_cast<float>(Store().ReadInt(key::Trafficrace)));
    SetShown(OpenworldMode, true);
}

void EndRace::Restart() { LoadScene("Loading"); }

void EndRace::MainMenu() {
    Store().WriteText(key::Place, "Main Menu");
    LoadScene("Loading");
}

void EndRace::Describe(engine::Schema<EndRace>& s) {
    s.Doc("a race's finish: ranks the player by the opponents ahead and pays the first three places");
    s.State("Racerate", &EndRace::Racerate, "arrivals counted so far");
    s.Field("OpenWorldPanel", &EndRace::OpenWorldPanel, "the open world's panel, shown on the way back to it");
    s.Field("DriftPanel", &EndRace::DriftPanel, "the drift level's panel, hidden on the way back");
    s.Field("mainRacePanel", &EndRace::mainRacePanel, "the race's main panel");
    s.Field("EndRacePanel", &EndRace::EndRacePanel, "the result panel");
    s.Field("ThingswillBeBack", &EndRace::ThingswillBeBack, "shown on the way back to the open world");
    s.Field("OpenworldMode", &EndRace::OpenworldMode, "the object of the open world's mode controller");
    s.Field("ScoreShow", &EndRace::ScoreShow, "the result panel's reward line");
    s.Field("RateShow", &EndRace::RateShow, "the result panel's place line");
    s.Field("ScoreForEnd", &EndRace::ScoreForEnd, "rewards shown for places 1, 2 and 3 at those indices");
    s.Field("Traffic", &EndRace::Traffic, "the traffic slider, put back after the race");
    s.Field("halfway", &EndRace::halfway, "the line half way round that an arrival must have passed; none: every arrival counts");
    s.Handler("Endrace", &EndRace::Endrace);
    s.Handler("Restart", &EndRace::Restart);
    s.Handler("MainMenu", &EndRace::MainMenu);
}

}  // namespace game

/*
 * Fills one row of the speed race from a player record and passes its button presses on to
 * listeners in code and in scripts. ReadFields supplies sprite names and object paths, Start
 * connects the fixed buttons, and InitItemData copies a record and updates the row's parts from
 * it. The copy stays behind because later button presses read the rank and clan from it. The
 * reward box's button is connected separately, when a finished player's box is shown, and
 * OnDestroy disconnects both groups.
 */
#include "world/speedrace/PlayerItemUIInit.h"

#include "app/resources/AssetObjects.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "ui/tags/PassUserTagEffect.h"
#include "ui/tags/UIShiny.h"
#include "ui/tags/UserTag.h"

#include <fmt/format.h>

#include <cmath>

namespace Speedrace::Airship {

namespace {

constexpr std::size_t kMaxEffects = 16;

// Works on a copy of the current names and returns it, so a bad entry throws before the caller has
// changed anything. A missing key returns the current names; a list that is present must replace
// all three.
std::array<std::string, 3> readThree(const nlohmann::json& fields, const std::string& key, std::array<std::string, 3> current) {
    const auto it = fields.find(key);
    if (it == fields.end()) return current;
    if (!it->is_array() || it->size() != 3)
        throw platform::SceneError("field \"" + key + "\" must list three sprite names");
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(*it)[i].is_string()) throw platform::SceneError("field \"" + key + "\" must list three sprite names");
        current[i] = (*it)[i].get<std::string>();
    }
    return current;
}

// The rank's entry of a three, or null outside 1 to 3.
const std::string* ofRank(const std::array<const std::string*, 3>& three, int32_t rank) {
    // Ranks count from 1 and the array from 0: rank 3 reads index 2, while ranks 0 and 4 give
    // null.
    return rank >= 1 && rank <= 3 ? three[static_cast<std::size_t>(rank - 1)] : nullptr;
}

// Leaves the target alone when the key is absent, which is not an error, and also when the
// conversion throws, which clears the shared flag. The flag is never set back to true here, so one
// bad member is remembered through the whole list. Numbers convert among themselves without
// throwing: 2.7 read into an int32_t becomes 2.
template <typename T>
void readMember(const nlohmann::json& entry, const char* key, T& target, bool& typed) {
    const auto it = entry.find(key);
    if (it == entry.end()) return;
    try {
        target = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        typed = false;
    }
}

}  // namespace

std::vector<PlayerItemData> PlayerItemData::ReadList(const std::string& text) {
    std::vector<PlayerItemData> records;
    // With exceptions turned off, unreadable text comes back as a discarded value, which the test
    // below catches.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    const auto players = doc.is_object() ? doc.find("players") : doc.end();
    // The order of these tests matters: the iterator is dereferenced last, once it is known to
    // point at a member.
    if (doc.is_discarded() || !doc.is_object() || players == doc.end() || !players->is_array()) {
        Log::LogWarning("[Airship] the race data is not a {\"players\": [...]} object");
        return records;
    }
    bool typed = true;
    for (const auto& entry : *players) {
        // Counts the records made, not the entries read, so entries skipped as non-objects do not
        // use up the limit.
        if (records.size() == MaxRecords) {
            Log::LogWarning(fmt::format("[Airship] the race lists more than {0} players; the rest are left out", MaxRecords));
            break;
        }
        if (!entry.is_object()) {
            typed = false;
            continue;
        }
        PlayerItemData data;
        readMember(entry, "name", data.name, typed);
        readMember(entry, "avatar", data.avatar, typed);
        readMember(entry, "clanId", data.clanId, typed);
        readMember(entry, "clanname", data.clanname, typed);
        readMember(entry, "rank", data.rank, typed);
        readMember(entry, "userTag", data.userTag, typed);
        readMember(entry, "lastScore", data.lastScore, typed);
        readMember(entry, "curScore", data.curScore, typed);
        readMember(entry, "maxScore", data.maxScore, typed);
        readMember(entry, "isSelf", data.isSelf, typed);
        records.push_back(std::move(data));
    }
    if (!typed) Log::LogWarning("[Airship] some race entries or members have the wrong type; their defaults are shown");
    return records;
}

// An empty path means the row has no such part. Callers test for null, so a row may leave out
// parts without stopping the rest from being filled.
platform::GameObject* PlayerItemUIInit::FindObject(const std::string& path) const {
    return path.empty() ? nullptr : gameObject()->FindChild(path);
}

template <typename T>
T* PlayerItemUIInit::Find(const std::string& path) const {
    platform::GameObject* object = FindObject(path);
    return object ? object->GetComponent<T>() : nullptr;
}

// The image keeps its present sprite when the name is empty or the asset cannot be had.
void PlayerItemUIInit::SetSprite(platform::Image* image, const std::string& spriteName) const {
    if (!image || spriteName.empty()) return;
    ResourceMgr* resources = GameApp::App().ResMgr();
    if (!resources) return;
    if (const auto asset = resources->GetSprite(spriteName); asset && asset->sprite()) image->SetSprite(asset->sprite());
}

void PlayerItemUIInit::InitItemData(const PlayerItemData* record) {
    if (!record) {
        Log::LogError("[Airship] PlayerItemData is null!");
        return;
    }
    playerItemData = *record;
    const PlayerItemData* data = &*playerItemData;
    // An avatar of "7" asks for icon_head_7, and an empty one for icon_head_0.
    SetSprite(Find<platform::Image>(paths_.playerIcon), fmt::format("icon_head_{0}", data->avatar.empty() ? "0" : data->avatar));
    // Names come from other players: shown as typed, never read as markup.
    if (auto* name = Find<platform::Text>(paths_.playerName)) {
        name->SetSupportRichText(false);
        name->SetText(data->name);
    }
    if (auto* clan = Find<platform::Text>(paths_.clanName)) {
        // Being in a clan is decided by the id, not the name. Without an id the label is hidden
        // and its old text is left in place.
        clan->gameObject()->SetActive(!data->clanId.empty());
        clan->SetSupportRichText(false);
        if (!data->clanId.empty()) clan->SetText(data->clanname);
    }
    if (platform::GameObject* selfFinish = FindObject(paths_.selfFinish)) selfFinish->SetActive(data->isSelf);
    // Two scores give two finish tests. With maxScore 100, lastScore 80 and curScore 100, the
    // player had not finished before but has now: the endline medal stays for ranks 1 to 3, the
    // box is shown, and the bar starts at 80 until UpdateScore is called with a newer value.
    const bool lastFinished = data->lastScore >= data->maxScore;
    UpdateEndlineMedal(lastFinished, data->rank);
    UpdataEndlineBox(lastFinished, data->curScore >= data->maxScore, data->rank, data->isSelf);
    // The range is set before UpdateScore sets the value, so the value is applied against this
    // record's range. A negative maximum becomes 0, which keeps the range from running backwards.
    if (auto* slider = Find<platform::Slider>(paths_.center)) slider->SetRange(0.0f, static_cast<float>(std::max(data->maxScore, 0)));
    UpdateScore(static_cast<float>(data->lastScore));
    if (auto* look = Find<PassUserTagEffect>(paths_.passUserTagEffect)) look->SetVisible(UserTag::IsPassUser(data->userTag));
    if (auto* airship = Find<platform::SkeletonGraphic>(paths_.airship); airship && airship->valid())
        airship->SetSkin(data->isSelf ? "yellow" : "red");
    // Moves the player's own row to the first place among its siblings; other rows keep their
    // order.
    if (data->isSelf) gameObject()->SetSiblingIndex(0);
}

// The medal marks a prize still ahead, so it shows only for ranks 1 to 3 and only while isFinished
// is false. InitItemData passes the result of the last score here, not the current one.
void PlayerItemUIInit::UpdateEndlineMedal(bool isFinished, int32_t rank) {
    auto* endline = Find<platform::Image>(paths_.endlineRank);
    if (!endline) return;
    const std::string* medal = ofRank({&medals.medal_1st, &medals.medal_2st, &medals.medal_3st}, rank);
    endline->gameObject()->SetActive(!isFinished && medal);
    if (!isFinished && medal) SetSprite(endline, *medal);
}

// Switches both boxes on every call, so a row filled again with another record cannot keep the
// wrong one. At most one is active: claim for the player's own row, preview for the others, and
// neither before the finish.
void PlayerItemUIInit::UpdataEndlineBox(bool isLastFinished, bool isNowFinished, int32_t rank, bool isSelf) {
    platform::GameObject* claim = FindObject(paths_.claimbox);
    platform::GameObject* preview = FindObject(paths_.previewbox);
    if (claim) claim->SetActive(isNowFinished && isSelf);
    if (preview) preview->SetActive(isNowFinished && !isSelf);
    if (!isNowFinished) return;
    platform::GameObject* shown = isSelf ? claim : preview;
    if (!shown) return;
    const std::string* medal = ofRank({&medals.medal_1st, &medals.medal_2st, &medals.medal_3st}, rank);
    const std::string* box = ofRank({&boxs.box_1st, &boxs.box_2st, &boxs.box_3st}, rank);
    platform::GameObject* boxObject = shown->FindChild("box");
    if (medal) {
        if (platform::GameObject* icon = shown->FindChild("medalicon")) SetSprite(icon->GetComponent<platform::Image>(), *medal);
        // The box name needs no null test of its own: it is picked with the same rank as the
        // medal, so both are null or neither is.
        if (boxObject) SetSprite(boxObject->GetComponent<platform::Image>(), *box);
    }
    // Effects are matched by position, index 0 for rank 1. Rank 2 turns on the second and turns
    // off the others, and a rank beyond the list turns all of them off.
    for (std::size_t i = 0; i < paths_.fxs.size(); ++i)
        if (platform::GameObject* fx = FindObject(paths_.fxs[i])) fx->SetActive(static_cast<int32_t>(i) + 1 == rank);
    // One press handler for the box, however often the box is shown again.
    if (platform::Button* old = rewardBox.Get(); old && rewardBoxListener_ != 0) old->onClick.RemoveListener(rewardBoxListener_);
    // Zero stands for no connected handler, so the id is cleared before the new button is known; a
    // box without a button then leaves nothing to remove.
    rewardBoxListener_ = 0;
    platform::Button* button = boxObject ? boxObject->GetComponent<platform::Button>() : nullptr;
    rewardBox = button;
    if (button) {
        // The handler holds object references and tests them at each press, because the row or the
        // button may be gone by then.
        const platform::ObjectRef<PlayerItemUIInit> self(this);
        const platform::ObjectRef<platform::Button> pressed(button);
        rewardBoxListener_ = button->onClick.AddListener([self, pressed] {
            if (PlayerItemUIInit* row = self.Get()) row->ShowRankReward(pressed.Get());
        });
    }
    // A player who had already finished at the last score needs no progress bar, so the bar is
    // hidden and the box's parent moves to local x 0, keeping its y and z.
    if (isLastFinished) {
        if (auto* slider = Find<platform::Slider>(paths_.center)) slider->gameObject()->SetActive(false);
        if (platform::GameObject* holder = shown->parent()) {
            platform::Vector3 at = holder->transform().localPosition();
            at.x = 0.0f;
            holder->transform().SetLocalPosition(at);
        }
    }
}

void PlayerItemUIInit::UpdateScore(float newScore) {
    // Infinity and NaN have no int64_t value, and converting them below would be undefined, so
    // they leave the row unchanged.
    if (!std::isfinite(newScore)) return;
    if (auto* slider = Find<platform::Slider>(paths_.center)) slider->SetValue(newScore);
    if (auto* score = Find<platform::Text>(paths_.score)) {
        // The bar takes the exact value while the text rounds up: 12.2 reads as 13. Zero gives
        // empty text, and so does -0.4, whose ceiling is negative zero and compares equal to 0.0.
        const double shown = std::ceil(static_cast<double>(newScore));
        score->SetText(shown == 0.0 ? std::string() : fmt::format("{0}", static_cast<int64_t>(shown)));
    }
}

// Shared by the reward box and the medal icon. The rank comes from the stored record, so a press
// before the first InitItemData does nothing; the button serves only to give the position. The
// code listener is called before the script callback.
void PlayerItemUIInit::ShowRankReward(platform::Button* pressed) {
    if (!playerItemData || !pressed) return;
    const platform::Vector3 placement = pressed->transform().position();
    if (showRankRewardListener) showRankRewardListener(playerItemData->rank, placement);
    if (onShowRankReward_) onShowRankReward_.tryCall(playerItemData->rank, placement);
}

// Keeps the listener id beside its button, as OnDestroy needs the pair to disconnect it. Handlers
// connected by any other route must be removed separately, as the reward box's is.
void PlayerItemUIInit::Listen(platform::Button* button, std::function<void()> handler) {
    if (!button) return;
    listeners_.emplace_back(button, button->onClick.AddListener(std::move(handler)));
}

void PlayerItemUIInit::Start() {
    // The handlers below read the record when pressed, not when connected, so Start may run before
    // or after InitItemData.
    const platform::ObjectRef<PlayerItemUIInit> self(this);
    if (auto* viewTeam = Find<platform::Button>(paths_.viewTeam)) {
        const platform::ObjectRef<platform::Button> pressed(viewTeam);
        Listen(viewTeam, [self, pressed] {
            PlayerItemUIInit* row = self.Get();
            platform::Button* button = pressed.Get();
            if (!row || !button || !row->playerItemData || row->playerItemData->clanId.empty()) return;
            const platform::Vector3 placement = button->transform().position();
            // Looked up at the time of the press and may be null, which is passed on to the
            // listeners as it is.
            platform::GameObject* top = row->FindObject(row->paths_.toplayer);
            if (row->viewTeamListener) row->viewTeamListener(row->playerItemData->clanId, placement, top);
            if (row->onViewTeam_) row->onViewTeam_.tryCall(row->playerItemData->clanId, placement, top);
        });
    }
    if (auto* medalIcon = Find<platform::Button>(paths_.medalIcon)) {
        const platform::ObjectRef<platform::Button> pressed(medalIcon);
        Listen(medalIcon, [self, pressed] {
            if (PlayerItemUIInit* row = self.Get()) row->ShowRankReward(pressed.Get());
        });
    }
    if (auto* reward = Find<platform::Button>(paths_.rewardBtn)) {
        Listen(reward, [self] {
            PlayerItemUIInit* row = self.Get();
            if (!row) return;
            if (row->claimRewardListener) row->claimRewardListener();
            if (row->onClaimReward_) row->onClaimReward_.tryCall();
        });
    }
}

void PlayerItemUIInit::OnDestroy() {
    // The script callbacks are let go first, then the handlers are taken off the buttons that
    // still exist.
    onViewTeam_.release();
    onShowRankReward_.release();
    onClaimReward_.release();
    for (const auto& [button, id] : listeners_)
        if (platform::Button* b = button.Get()) b->onClick.RemoveListener(id);
    listeners_.clear();
    if (platform::Button* box = rewardBox.Get(); box && rewardBoxListener_ != 0) box->onClick.RemoveListener(rewardBoxListener_);
    rewardBoxListener_ = 0;
}

void PlayerItemUIInit::ReadFields(const nlohmann::json& fields) {
    auto medalNames = readThree(fields, "medals", {medals.medal_1st, medals.medal_2st, medals.medal_3st});
    medals = {medalNames[0], medalNames[1], medalNames[2]};
    auto boxNames = readThree(fields, "boxs", {boxs.box_1st, boxs.box_2st, boxs.box_3st});
    boxs = {boxNames[0], boxNames[1], boxNames[2]};
    // The current path is handed over as the fallback for a key that is absent.
    const auto path = [&fields](const char* key, std::string& target) { target = platform::readSceneField(fields, key, target); };
    path("playerIcon", paths_.playerIcon);
    path("playerName", paths_.playerName);
    path("clanName", paths_.clanName);
    path("claimbox", paths_.claimbox);
    path("previewbox", paths_.previewbox);
    path("endlineRank", paths_.endlineRank);
    path("selfFinish", paths_.selfFinish);
    path("center", paths_.center);
    path("score", paths_.score);
    path("viewTeam", paths_.viewTeam);
    path("medalIcon", paths_.medalIcon);
    path("rewardBtn", paths_.rewardBtn);
    path("toplayer", paths_.toplayer);
    path("passUserTagEffect", paths_.passUserTagEffect);
    path("airship", paths_.airship);
    paths_.fxs = platform::readSceneField(fields, "fxs", paths_.fxs);
    // Checked after the list is stored: 16 effects are accepted, and 17 throw.
    if (paths_.fxs.size() > kMaxEffects) throw platform::SceneError("field \"fxs\" lists more than 16 effects");
}

}  // namespace Speedrace::Airship

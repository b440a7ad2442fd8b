/*
 * Fills a player row of the ranking from one record. FindParts looks the parts up by name below
 * the row's object and keeps references to them; UpdataCardData then switches parts on or off and
 * writes pictures and texts into those that were found. Start connects the reward button to the
 * control's OnShowRewardTips, which needs scrollControl to be set by the time of a tap.
 */
#include "ui/lists/relic/RelicTreasureMainCell.h"

#include <algorithm>
#include <cctype>

#include "app/resources/AssetObjects.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "ui/SceneRef.h"
#include "ui/lists/relic/RelicTreasureScrollControl.h"
#include "ui/tags/PassUserTagEffect.h"
#include "ui/tags/UserTag.h"

namespace RelicTreasureSrcoll {

namespace {

template <typename T>
void Show(const platform::ObjectRef<T>& part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

// The sprite name of a reward: its name in lower case without '_' ("Gold_Coin" -> "goldcoin").
std::string RewardSprite(std::string name) {
    std::erase(name, '_');
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

}  // namespace

void RelicTreasureMainCell::Awake() {
    FindParts();
}

void RelicTreasureMainCell::FindParts() {
    // Records which object the references belong to, so that UpdataCardData can tell whether the
    // search has run for this row.
    foundOn_ = gameObject();
    const auto part = [this](const char* name) { return FindDescendant(*gameObject(), name); };
    const auto image = [&part](const char* name) {
        platform::GameObject* o = part(name);
        return o ? o->GetComponent<platform::Image>() : nullptr;
    };
    const auto text = [&part](const char* name) {
        platform::GameObject* o = part(name);
        return o ? o->GetComponent<platform::Text>() : nullptr;
    };
    background = image("background");
    backgroundSelf = image("backgroundSelf");
    tempRankMedal = part("tempRankMedal");
    rankMedal = image("rankMedal");
    playerIcon = image("playerIcon");
    rewardIcon = image("rewardIcon");
    rankNum = text("rankNum");
    playername = text("playername");
    rewardCount = text("rewardCount");
    score = text("score");
    if (platform::GameObject* area = part("reward")) reward = area->GetComponent<platform::Button>();
    passUserTagEffect = gameObject()->GetComponentInChildren<PassUserTagEffect>(true);
    // Names come from other players.
    if (playername) playername->SetSupportRichText(false);
}

void RelicTreasureMainCell::Start() {
    if (platform::Button* area = reward.Get()) {
        area->onClick.AddListener([this, area] {
            // The control is looked up at the tap, not in Start, so one assigned later still
            // works; without a control or a callback the tap does nothing.
            RelicTreasureScrollControl* owner = scrollControl.Get();
            if (owner && owner->OnShowRewardTips) owner->OnShowRewardTips(&platform::RectOf(*area->gameObject()));
        });
    }
}

void RelicTreasureMainCell::SetSprite(platform::Image* image, const std::string& spriteName) const {
    ResourceMgr* resources = GameApp::App().ResMgr();
    if (!image || !resources) return;
    // When the sprite is not available the image keeps the picture it had.
    if (const auto asset = resources->GetSprite(spriteName); asset && asset->sprite()) image->SetSprite(asset->sprite());
}

void RelicTreasureMainCell::UpdataCardData(const RelicTreasureCellData* data) {
    if (!data) return;
    // A fill may come before Awake, when the references are empty or belong to another object;
    // searching first keeps the record from landing in the wrong parts.
    if (foundOn_.Get() != gameObject()) FindParts();
    Show(background, !data->isSelf);
    Show(backgroundSelf, data->isSelf);
    // The two tests are exact opposites, so medal and number never show together: rank 3 has the
    // medal, rank 4 the number.
    Show(rankMedal, data->ranking < 4);
    Show(rankNum, data->ranking > 3);
    static const char* const medals[] = {"medal1st", "medal2st", "medal3st"};
    if (data->ranking >= 1 && data->ranking <= 3) {
        platform::GameObject* holder = tempRankMedal.Get();
        // Ranks start at 1 and the array at 0, so rank 2 takes medals[1], "medal2st".
        platform::GameObject* medal = holder ? holder->FindChild(medals[data->ranking - 1]) : nullptr;
        const auto* picture = medal ? medal->GetComponent<platform::Image>() : nullptr;
        if (picture && rankMedal) rankMedal->SetSprite(picture->sprite());
    } else if (rankNum) {
        rankNum->SetText(std::to_string(data->ranking));
    }
    // Avatar "7" asks for "icon_head_7", an empty one for "icon_head_0".
    SetSprite(playerIcon.Get(), "icon_head_" + (data->avatar.empty() ? std::string("0") : data->avatar));
    if (playername) playername->SetText(data->playername);
    Show(reward, !data->hasReward.empty());
    if (!data->hasReward.empty()) {
        // "name=count"; a text without '=' is a name alone and shows no count.
        const std::size_t split = data->hasReward.find('=');
        // "Gold_Coin=5" splits at 9 into the sprite "goldcoin" and the count "x5". Without '='
        // split is npos, and substr then returns the whole text as the name.
        SetSprite(rewardIcon.Get(), RewardSprite(data->hasReward.substr(0, split)));
        Show(rewardCount, split != std::string::npos);
        if (rewardCount && split != std::string::npos) rewardCount->SetText("x" + data->hasReward.substr(split + 1));
    }
    if (score) score->SetText(std::to_string(data->score));
    if (PassUserTagEffect* effect = passUserTagEffect.Get()) effect->SetVisible(UserTag::IsPassUser(data->userTag));
}

}  // namespace RelicTreasureSrcoll

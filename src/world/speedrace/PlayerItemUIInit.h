#pragma once
// One track of the speed race: a player's avatar, name, clan, progress and score, the medal at
// the end of the track, and the claim box (own row) or preview box (others) once the player has
// finished. Scripts fill it from a PlayerItemData record and hear its buttons.

#include "platform/core/Component.h"
#include "platform/lua/LuaFunction.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PassUserTagEffect;

namespace platform {
class Button;
class Image;
class SkeletonGraphic;
class Slider;
class Text;
}  // namespace platform

namespace Speedrace::Airship {

// A race row's record, made and filled by scripts.
struct PlayerItemData {
    std::string name;
    std::string avatar;  // empty: avatar "0"
    std::string clanId;  // empty: in no clan
    std::string clanname;
    int32_t rank = 0;     // finishing rank; 1 to 3 earn a medal
    int32_t userTag = 0;  // the player's tag bits
    int32_t lastScore = 0;
    int32_t curScore = 0;
    int32_t maxScore = 0;
    bool isSelf = false;

    // The records of a race file {"players": [...]}: at most MaxRecords; a member of the wrong
    // type keeps its default, an entry that is not an object is passed over, text that is not
    // JSON gives none. Each problem is logged once.
    static constexpr std::size_t MaxRecords = 100;
    static std::vector<PlayerItemData> ReadList(const std::string& text);
};

// The three images of a kind (medals, boxes) of which only the sprites are used.
struct Medal {
    std::string medal_1st, medal_2st, medal_3st;
};
struct Box {
    std::string box_1st, box_2st, box_3st;
};

class PlayerItemUIInit : public platform::Component {
public:
    PlayerItemUIInit() = default;
    // A copy takes the settings only; its buttons are connected when it starts.
    PlayerItemUIInit(const PlayerItemUIInit& other)
        : Component(other), medals(other.medals), boxs(other.boxs), paths_(other.paths_) {}

    Medal medals;
    Box boxs;
    std::optional<PlayerItemData> playerItemData;  // the record last shown

    // Shows a copy of the record; null logs and changes nothing.
    void InitItemData(const PlayerItemData* data);
    void UpdateEndlineMedal(bool isFinished, int32_t rank);
    void UpdataEndlineBox(bool isLastFinished, bool isNowFinished, int32_t rank, bool isSelf);
    void UpdateScore(float newScore);

    // The script callbacks: OnViewTeam(clanId, placement, toplayer), OnShowRankReward(rank,
    // placement), OnClaimReward().
    void OnViewTeam(platform::LuaFunction callback) { onViewTeam_ = std::move(callback); }
    void OnShowRankReward(platform::LuaFunction callback) { onShowRankReward_ = std::move(callback); }
    void OnClaimReward(platform::LuaFunction callback) { onClaimReward_ = std::move(callback); }

    // Code's own listeners of the same three callbacks (tests, other components).
    std::function<void(const std::string&, platform::Vector3, platform::GameObject*)> viewTeamListener;
    std::function<void(int32_t, platform::Vector3)> showRankRewardListener;
    std::function<void()> claimRewardListener;

    // Fields: "medals" and "boxs" (three sprite names each), and the paths below the row of
    // "playerIcon", "playerName", "clanName", "claimbox", "previewbox", "endlineRank",
    // "selfFinish", "center", "score", "fxs" (a list), "viewTeam", "medalIcon", "rewardBtn",
    // "toplayer", "passUserTagEffect" (the object holding it), "airship".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct Paths {
        std::string playerIcon, playerName, clanName, claimbox, previewbox, endlineRank, selfFinish, center, score;
        std::vector<std::string> fxs;
        std::string viewTeam, medalIcon, rewardBtn, toplayer, passUserTagEffect, airship;
    };
    template <typename T>
    T* Find(const std::string& path) const;
    platform::GameObject* FindObject(const std::string& path) const;
    void SetSprite(platform::Image* image, const std::string& spriteName) const;
    void ShowRankReward(platform::Button* pressed);
    void Listen(platform::Button* button, std::function<void()> handler);

    Paths paths_;
    platform::ObjectRef<platform::Button> rewardBox;
    uint64_t rewardBoxListener_ = 0;
    std::vector<std::pair<platform::ObjectRef<platform::Button>, uint64_t>> listeners_;
    platform::LuaFunction onViewTeam_;
    platform::LuaFunction onShowRankReward_;
    platform::LuaFunction onClaimReward_;
};

}  // namespace Speedrace::Airship

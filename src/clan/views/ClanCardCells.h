#pragma once
// The three card cells of the clan card lists: a clan to join, a clan member (with the leader's
// kick and transfer pop-up) and a ranked clan. Each renders one card record and reports taps
// through the view's context. Parts are found by path below the cell, so copies of the card
// template find their own.

#include <memory>
#include <string>

#include "clan/views/CardScrollRect.h"

namespace platform {
class Animator;
class Button;
}

namespace ClanScroll {

// The common part of the card cells: the parts' paths, the context, the two-argument move.
class CardCell : public platform::ScrollViewCell {
public:
    // Card cells stand at the view's vertical offset, keep their horizontal place, depth 0.
    void UpdatePosition(float position, float viewportPosition) override;
    void ReadFields(const nlohmann::json& fields) override;

protected:
    CardScrollContext* Context() const { return static_cast<CardScrollContext*>(context().get()); }
    template <typename T>
    static std::shared_ptr<T> CardOf(const std::any& item);
    // Connects a button's click to a handler of this cell, once per cell.
    void ListenTo(std::string_view button, void (*handler)(CardCell&));

    PartPaths paths;
};

class ClanJoinCardCell : public CardCell {
public:
    std::string clanId;
    std::shared_ptr<ClanJoinCardData> cardData;

    void UpdateContent(const std::any& item) override;
    void Render(const std::shared_ptr<ClanJoinCardData>& data);
    // Marks the bound clan as waiting and renders the card again; nothing without one.
    void SetWaiting(bool waiting);

protected:
    void Start() override;
};

class ClanMemberCardCell : public CardCell {
public:
    // Units a cell may move in one placement before it counts as the list scrolling.
    static constexpr float ScrollCloseDistance = 50.0f;
    // The pop-up's animator states, and the event at the end of "out" that hides it.
    static constexpr const char* PopInState = "in";
    static constexpr const char* PopOutState = "out";
    static constexpr const char* PopHiddenEvent = "hide";

    bool isMyClanMember = true;
    std::string memberId;
    std::string memberName;
    bool isInBottomViewArea = false;

    void UpdateContent(const std::any& item) override;
    void Render(const std::shared_ptr<MemberCardData>& data);
    void UpdatePosition(float position, float viewportPosition) override;
    // The member predicate: OnSelect(memberId), false without a context or function.
    bool MayActOnMember() const;
    void OnCardTapped();
    void OpenPop(bool withAnimation);
    void ClosePop(bool withAnimation);
    bool IsPopOpen() const;
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEmptyAreaPressed();
    // Plays the state on the pop-up's animator while the pop-up is shown; false when it cannot.
    bool PlayPop(const char* state) const;
    void Kick();
    void Transfer();

    uint64_t emptyAreaListener_ = 0;
    std::weak_ptr<platform::ScrollViewContext> listenedContext_;
    platform::ObjectRef<platform::Animator> popAnimator_;
};

class ClanRankCardCell : public CardCell {
public:
    std::string clanId;
    platform::Vector3 rawRankNumScale;

    void UpdateContent(const std::any& item) override;
    void Render(const ClanRankCardData& data);

protected:
    void Start() override;
};

// What a ranked clan's row shows, in the clan ranking and on the clan leaderboard.
struct ClanRow {
    int32_t rank = 0;
    int32_t badgeIndex = 0;
    std::string name;
    int32_t memberCount = 0;
    int32_t levels = 0;
    bool isSelf = false;
    bool capAt100 = false;  // ranks above 100 read "100+"
};
void ShowClanRow(const platform::Component& cell, const PartPaths& paths, const ClanRow& row, platform::Vector3& rawScale);

// "<color=#B24808>{0}</color>/{1}": the member count in the game's colour over the limit.
std::string MemberCountText(int32_t count, int32_t limit);
// The member limit of rank rows: the player's clan's while logged in to the clan server, else 30.
int32_t ShownMemberLimit();

}  // namespace ClanScroll

#pragma once
// The clan screens' vertical card lists: the clans a player may join (recommended and search
// results), the members of a clan (the player's own or a visited one) and the clan ranking. One
// view serves all three; its card template carries the cell kind (ClanCardCells.h). It fills
// itself from the clan operations or the clan model and hands every cell one shared context
// with the screen's callbacks.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clan/proto/ResponseEvent.h"
#include "clan/views/ViewParts.h"
#include "platform/ui/events/UIAction.h"
#include "clan/views/TemplateScrollRect.h"
#include "platform/ui/lists/PositionScrollView.h"

namespace ClanScroll {

// Marker of the records the card lists show.
class ICardData {
public:
    virtual ~ICardData() = default;
};

class ClanJoinCardData : public ICardData {
public:
    std::string clanId;
    std::string name;
    int32_t badgeIndex = 0;
    int32_t memberCount = 0;
    int32_t memberMaxCount = 0;
    bool isOpen = false;
    bool isWaiting = false;
};

class MemberCardData : public ICardData {
public:
    int32_t rank = 0;
    std::string memberId;
    std::string name;
    int32_t levelCount = 0;
    std::string avatar;
    int32_t userTag = 0;
    bool isLeader = false;
    int32_t weeklyHelpCount = 0;
    bool isOnline = false;
    bool isSelf = false;
};

class ClanRankCardData : public ICardData {
public:
    // The player's own clan appended below a ranking that does not hold it.
    static constexpr int32_t OwnClanBelowRank = 101;
    int32_t rank = 0;
    std::string clanId;
    std::string name;
    int32_t badgeIndex = 0;
    int32_t memberCount = 0;
    int32_t levels = 0;
    bool isSelf = false;
};

class CardScrollContext : public platform::ScrollViewContext {
public:
    // The member whose action pop-up is open: none at first, empty once a pop-up was closed.
    std::optional<std::string> PopMemberId;
    // Join and rank cards: a tap (clan id). Member cards: whether the member may be acted on.
    std::function<bool(const std::string&)> OnSelect;
    std::function<void(const std::string&, platform::GameObject*)> OnJoin;
    std::function<void(const std::string&, const std::string&)> OnMemberKick;
    std::function<void(const std::string&, const std::string&)> OnMemberTransfer;
    platform::UIAction<> OnEmptyAreaPressed;

    void Dispose();
};

class CardScrollRect : public TemplateScrollRect {
public:
    using Completion = std::function<void(bool)>;
    // Most cards a reply fills the list with; the rest are left out.
    static constexpr std::size_t MaxCards = 500;

    CardScrollRect();
    // A view owns its context and cells: it is made from a template, never copied.
    CardScrollRect(const CardScrollRect&) = delete;

    CardScrollContext& Context() const { return static_cast<CardScrollContext&>(*context); }

    void OnSelectListener(std::function<bool(const std::string&)> f) { Context().OnSelect = std::move(f); }
    void OnJoinListener(std::function<void(const std::string&, platform::GameObject*)> f) { Context().OnJoin = std::move(f); }
    void OnMemberKickListener(std::function<void(const std::string&, const std::string&)> f) {
        Context().OnMemberKick = std::move(f);
    }
    void OnMemberTransferListener(std::function<void(const std::string&, const std::string&)> f) {
        Context().OnMemberTransfer = std::move(f);
    }

    int32_t GetItemCount() const { return static_cast<int32_t>(items().size()); }
    // The card record shown in the row, or null.
    std::shared_ptr<ICardData> CardAt(int32_t index) const;
    void RequestClanRecommentList(Completion onComplete, int32_t memberMaxCount);
    void SearchClan(const std::string& name, int32_t startIndicator, int32_t endIndicator, Completion onComplete,
                    int32_t memberMaxCount);
    void UpdateClanJoinCardWaiting(const std::string& clanId);
    void RequestClanRanking(const std::string& curClanId, Completion onComplete);
    bool UpdateMemberList();
    void UpdateVisitClanMemberList(const Clan::ResponseEvent& response);

    // The join cards of a recommend or search reply, in reply order (a repeated clan once).
    static std::vector<std::shared_ptr<ICardData>> JoinCardsOf(const Clan::Proto::Response* reply, int32_t memberMaxCount);

protected:
    void OnEmptyAreaPressed() override { Context().OnEmptyAreaPressed.Invoke(); }
    void OnDestroy() override;

private:
    void Show(const std::vector<std::shared_ptr<ICardData>>& cards);
};

}  // namespace ClanScroll

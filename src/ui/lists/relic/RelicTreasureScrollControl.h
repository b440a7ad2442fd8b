#pragma once
// The relic-treasure ranking: player rows separated by the reward line and the join line, a
// pinned copy of the own row at the bottom while that row is out of sight (a tap scrolls to it)
// and a reward area that turns grey when the event is over.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/lists/relic/RelicTreasureCellData.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/lists/SizedCellList.h"
#include "platform/ui/Graphic.h"


namespace RelicTreasureSrcoll {

class RelicTreasureCell;

class RelicTreasureScrollControl : public platform::Component {
public:
    // Row heights of the filling: player rows and the two lines.
    static constexpr float kMainRowHeight = 177.0f;
    static constexpr float kLineRowHeight = 83.0f;

    platform::ObjectRef<platform::GameObject> selfCell;
    platform::ObjectRef<platform::GameObject> selfCard;
    std::optional<RelicTreasureCellData> selfData;
    float showSelfMinHeight = 0.0f;
    platform::ObjectRef<platform::RectTransform> mainCell, rewardLineCell, joinLineCell;
    float mainCellHeight = 0.0f;
    float rewardLineCellHeight = 0.0f;
    float joinLineCellHeight = 0.0f;
    float scrollHeight = 0.0f;
    float scrollWidth = 0.0f;
    std::function<void(platform::RectTransform*)> OnShowRewardTips;
    std::function<void(RelicTreasureCell*)> OnCellUpdate;
    platform::ObjectRef<platform::GameObject> rewardBg;
    platform::ObjectRef<platform::Image> sliderFill;
    bool lastValue = false;
    bool IsGray = false;

    void UpdateData(const std::vector<RelicTreasureCellData>& list, int32_t memberCount, int32_t unrankCount, int32_t blackCount);
    int32_t AddCell(const RelicTreasureCellData& relicTreasureCellData, float cellWidth, float cellHeight, int32_t memberCount,
                    int32_t unrankCount, int32_t blackCount);
    void UpdateCell(int32_t dataIndex, const RelicTreasureCellData& data);
    void GrayRewardBg(bool isgray);
    // Scrolls so the own row stands in the middle of the view.
    void MiddleShowSelfCard();
    platform::SizedCellList* list();

    // Fields: "selfCell", "mainCell", "rewardLineCell", "joinLineCell", "rewardBg", "sliderFill"
    // (object paths below this object), "IsGray".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MeasureTemplates();
    void FillSelfCard();

    struct Paths {
        std::string selfCell, mainCell, rewardLineCell, joinLineCell, rewardBg, sliderFill;
    } paths_;
    platform::ObjectRef<platform::SizedCellList> list_;
    // The graphics of the reward area and the materials they had before turning grey.
    std::vector<platform::ObjectRef<platform::Graphic>> effects_;
    bool started_ = false;
};

}  // namespace RelicTreasureSrcoll

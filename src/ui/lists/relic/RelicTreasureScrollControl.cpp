/*
 * Feeds the ranking's rows to the sized cell list on the same object and keeps a pinned copy of
 * the own row. Start measures the view, collects the reward area's graphics and builds the card.
 * UpdateData passes records to AddCell, which for the own row also stores the record and works out
 * showSelfMinHeight. Update compares the scroll position with that value to show or hide the card,
 * and MiddleShowSelfCard starts from the same value to scroll to the row.
 */
#include "ui/lists/relic/RelicTreasureScrollControl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/GreyTextures.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/SizedCellList.h"
#include "ui/SceneRef.h"
#include "ui/lists/relic/RelicTreasureMainCell.h"

namespace RelicTreasureSrcoll {

namespace {

// Where the pinned card and the own row's offset sit against the view's bottom edge.
constexpr float kSelfCardInset = 14.0f;
constexpr float kShowSelfInset = 11.0f;
constexpr float kMiddleShowDuration = 1.5f;
constexpr platform::Color kGreySlider{192.0f / 255.0f, 192.0f / 255.0f, 192.0f / 255.0f, 1.0f};

// A missing template counts as height 0 and so adds nothing to the sums it enters.
float HeightOf(const platform::ObjectRef<platform::RectTransform>& rect) {
    return rect ? rect->size().y : 0.0f;
}

}  // namespace

platform::SizedCellList* RelicTreasureScrollControl::list() {
    // Looked up on first use, so callers need not wait for Awake; while no list is found, each
    // call tries again.
    if (!list_) list_ = GetComponent<platform::SizedCellList>();
    return list_.Get();
}

void RelicTreasureScrollControl::Awake() {
    const auto find = [this](const std::string& path) { return FindSceneObject(*this, path); };
    // An empty path leaves the reference as it is, so one assigned from code survives.
    if (!paths_.selfCell.empty()) selfCell = find(paths_.selfCell);
    if (!paths_.mainCell.empty()) mainCell = FindSceneComponent<platform::RectTransform>(*this, paths_.mainCell);
    if (!paths_.rewardLineCell.empty()) rewardLineCell = FindSceneComponent<platform::RectTransform>(*this, paths_.rewardLineCell);
    if (!paths_.joinLineCell.empty()) joinLineCell = FindSceneComponent<platform::RectTransform>(*this, paths_.joinLineCell);
    if (!paths_.rewardBg.empty()) rewardBg = find(paths_.rewardBg);
    if (!paths_.sliderFill.empty()) sliderFill = FindSceneComponent<platform::Image>(*this, paths_.sliderFill);
}

void RelicTreasureScrollControl::Start() {
    if (platform::GameObject* area = rewardBg.Get()) {
        // The graphics must be collected before GrayRewardBg runs below, because it walks
        // effects_.
        for (platform::Graphic* graphic : area->GetComponentsInChildren<platform::Graphic>(true)) effects_.emplace_back(graphic);
    }
    if (platform::SizedCellList* control = list()) {
        const float row = control->cellTemplateHeight() + control->spacing;
        const float view = platform::RectOf(*gameObject()).size().y;
        if (row > 0.0f) {
            // Counts the rows that fill the view from the top: a view of 1000 without padding and
            // rows of 177 give 5.65, rounded up to 6. A larger poolSize is kept. The test above
            // avoids dividing by zero.
            const auto needed = static_cast<int32_t>(std::ceil((view - control->paddingTop) / row));
            control->poolSize = std::max(control->poolSize, needed);
        }
    }
    const platform::Vector2 size = platform::RectOf(*gameObject()).size();
    scrollWidth = size.x;
    scrollHeight = size.y;
    GrayRewardBg(IsGray);
    if (platform::GameObject* source = selfCell.Get()) {
        platform::GameObject* card = engine().scenes().Copy(*source, gameObject());
        if (card) {
            // The card starts hidden; Update decides from then on when it shows.
            card->SetActive(false);
            card->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
            platform::GameObject* face = nullptr;
            if (auto* image = card->GetComponentInChildren<platform::Image>(true)) face = image->gameObject();
            if (face) {
                auto* button = face->GetComponent<platform::Button>();
                // A button already on the image is reused, so the object does not get a second
                // one.
                if (!button) button = face->AddComponent<platform::Button>();
                button->SetTransition(platform::Selectable::Transition::None);
                button->onClick.AddListener([this] { MiddleShowSelfCard(); });
            }
            selfCard = card;
            // An own record that came before Start found no card to fill, so it is shown now.
            FillSelfCard();
        }
    }
    started_ = true;
    if (platform::SizedCellList* control = list()) control->Refresh();
}

void RelicTreasureScrollControl::OnEnable() {
    // Before Start has run there is nothing to do here, as Start ends with its own refresh.
    if (!started_) return;
    if (platform::SizedCellList* control = list()) control->Refresh();
}

void RelicTreasureScrollControl::FillSelfCard() {
    platform::GameObject* card = selfCard.Get();
    if (!card) return;
    // Against the bottom of the view, as wide as its anchors.
    platform::RectTransform& rect = platform::RectOf(*card);
    // With a row of 177 and a view of 1000 this is 177 - 1000 - 14 = -837. mainCellHeight is 0
    // until AddCell has measured the templates, which is why AddCell calls this method again.
    rect.SetAnchoredPosition({0.0f, mainCellHeight - scrollHeight - kSelfCardInset});
    rect.SetSizeDelta({0.0f, rect.sizeDelta().y});
    auto* row = card->GetComponentInChildren<RelicTreasureMainCell>(true);
    if (!row || !selfData) return;
    // The copied row needs the control for taps on its reward.
    row->scrollControl = this;
    row->UpdataCardData(&*selfData);
}

void RelicTreasureScrollControl::MeasureTemplates() {
    mainCellHeight = HeightOf(mainCell);
    rewardLineCellHeight = HeightOf(rewardLineCell);
    joinLineCellHeight = HeightOf(joinLineCell);
    scrollHeight = platform::RectOf(*gameObject()).size().y;
}

void RelicTreasureScrollControl::UpdateData(const std::vector<RelicTreasureCellData>& records, int32_t memberCount,
                                            int32_t unrankCount, int32_t blackCount) {
    // Nothing is cleared first: a second call adds its records to the rows of the earlier one. The
    // refresh waits until the last record is in.
    for (const RelicTreasureCellData& record : records) {
        AddCell(record, scrollWidth, record.cellType == 0 ? kMainRowHeight : kLineRowHeight, memberCount, unrankCount, blackCount);
    }
    if (platform::SizedCellList* control = list()) control->Refresh();
}

int32_t RelicTreasureScrollControl::AddCell(const RelicTreasureCellData& relicTreasureCellData, float cellWidth, float cellHeight,
                                            int32_t memberCount, int32_t unrankCount, int32_t /*blackCount*/) {
    platform::SizedCellList* control = list();
    if (!control) return -1;
    const int32_t index = control->AddRow(cellWidth, cellHeight, relicTreasureCellData);
    if (relicTreasureCellData.isSelf) {
        // Must come before the sums below and before FillSelfCard, which use the measured heights.
        MeasureTemplates();
        selfData = relicTreasureCellData;
        const int32_t rank = relicTreasureCellData.ranking;
        float extra = 0.0f;
        // A rank past both groups has two separator lines above it, a rank past memberCount alone
        // has one. With 10 members and 5 unranked, rank 12 counts the reward line and rank 16
        // both.
        if (rank > memberCount + unrankCount) {
            extra = rewardLineCellHeight + joinLineCellHeight;
        } else if (rank > memberCount) {
            extra = rewardLineCellHeight;
        }
        // The scroll position that brings the row's lower edge to the view's, less the inset. Rank
        // 12 with rows of 177, one line of 83 and a view of 1000 gives 83 + 2124 - 1000 - 11 =
        // 1196.
        showSelfMinHeight = extra + mainCellHeight * static_cast<float>(rank) - scrollHeight - kShowSelfInset;
        // The pinned card made at start shows the own row even when the row comes later.
        FillSelfCard();
    }
    return index;
}

void RelicTreasureScrollControl::UpdateCell(int32_t dataIndex, const RelicTreasureCellData& data) {
    if (platform::SizedCellList* control = list()) control->UpdateRow(dataIndex, data);
}

void RelicTreasureScrollControl::GrayRewardBg(bool isgray) {
    for (const auto& ref : effects_) {
        platform::Graphic* graphic = ref.Get();
        if (!graphic) continue;
        graphic->SetCustomMaterial(isgray ? std::make_shared<platform::Material>("reward_grey", platform::GreyTextures::GreyStyle)
                                          : nullptr);
    }
    if (platform::Image* fill = sliderFill.Get()) fill->SetColor(isgray ? kGreySlider : platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
    // Update compares IsGray with this value, so a state that is to last has to be set through
    // IsGray; a direct call with the other value is undone at the next update.
    lastValue = isgray;
}

void RelicTreasureScrollControl::Update() {
    platform::SizedCellList* control = list();
    if (platform::GameObject* card = selfCard.Get(); card && control) {
        // With showSelfMinHeight at 1196 the card shows at position 1196 and hides just beyond it.
        // A list that fits the view, or one without an own row, has no card.
        const bool show = control->scrollPosition() <= showSelfMinHeight && control->contentHeight() > scrollHeight && selfData;
        if (card->activeSelf() != show) card->SetActive(show);
    }
    if (IsGray != lastValue) GrayRewardBg(IsGray);
}

void RelicTreasureScrollControl::MiddleShowSelfCard() {
    platform::SizedCellList* control = list();
    if (!control) return;
    // Half the height left beside the row moves it from the lower edge to the middle: 1196 + (1000
    // - 177) * 0.5 = 1607.5. The limit stops the scroll at the end of the content, so one of the
    // last rows may rest below the middle.
    const float target = std::min(showSelfMinHeight + (scrollHeight - mainCellHeight) * 0.5f, control->contentHeight() - scrollHeight);
    control->AnimateScrollTo(target, kMiddleShowDuration, {}, platform::tweenManagerOf(engine()).defaultEase());
}

void RelicTreasureScrollControl::OnDestroy() {
    // Dropping the callbacks also releases whatever their closures hold.
    OnShowRewardTips = nullptr;
    OnCellUpdate = nullptr;
}

void RelicTreasureScrollControl::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    // Each current path serves as the default for a field that is absent. Awake turns the paths
    // into objects, so they have to be read before it.
    paths_.selfCell = platform::readSceneField(fields, "selfCell", paths_.selfCell);
    paths_.mainCell = platform::readSceneField(fields, "mainCell", paths_.mainCell);
    paths_.rewardLineCell = platform::readSceneField(fields, "rewardLineCell", paths_.rewardLineCell);
    paths_.joinLineCell = platform::readSceneField(fields, "joinLineCell", paths_.joinLineCell);
    paths_.rewardBg = platform::readSceneField(fields, "rewardBg", paths_.rewardBg);
    paths_.sliderFill = platform::readSceneField(fields, "sliderFill", paths_.sliderFill);
    IsGray = platform::readSceneField(fields, "IsGray", IsGray);
}

}  // namespace RelicTreasureSrcoll

#pragma once
// Holders of the template images of the ranking lists: pictures set in the scene whose sprites
// (and scale) the cards copy for places 1, 2, 3 and, for boxes, any other place.

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace platform {
class Image;
}

namespace TournamentScroll {

// The images named by the holder's keys, each a path below it.
class RankImageHolder : public platform::Component {
public:
    // The image for a place: 1 to 3 take the first three, other places the fourth when there is
    // one; null when the holder has none for that place.
    platform::Image* ForRanking(int32_t ranking) const;
    platform::Image* At(std::size_t slot) const;

    // Fields: one path per key.
    void ReadFields(const nlohmann::json& fields) override;

protected:
    explicit RankImageHolder(std::vector<std::string> keys) : keys_(std::move(keys)), paths_(keys_.size()) {}

private:
    std::vector<std::string> keys_;
    std::vector<std::string> paths_;
};

namespace Medal {

// Keys "medal1st", "medal2st", "medal3st".
class TempRankMedal : public RankImageHolder {
public:
    TempRankMedal() : RankImageHolder({"medal1st", "medal2st", "medal3st"}) {}
};

// Keys "box1st", "box2st", "box3st", "boxNormal".
class TempBox : public RankImageHolder {
public:
    TempBox() : RankImageHolder({"box1st", "box2st", "box3st", "boxNormal"}) {}
};

}  // namespace Medal

class TemplateRankMedal : public RankImageHolder {
public:
    TemplateRankMedal() : RankImageHolder({"medal1st", "medal2st", "medal3st"}) {}
};

class TemplateRankBox : public RankImageHolder {
public:
    TemplateRankBox() : RankImageHolder({"box1st", "box2st", "box3st", "boxNormal"}) {}
};

}  // namespace TournamentScroll

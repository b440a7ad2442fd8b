#pragma once
// The contract of every per-level engine control. The turn director drives its controls only
// through these operations, in list order: the answers of handleComplete say when the board has
// settled, those of afterHandleComplete whether something new started.

#include <string>

namespace MatchThree {

class BaseControl {
public:
    virtual ~BaseControl() = default;

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }

    virtual void initData() {}
    virtual void deleteData() {}
    virtual void happenConsumeStep() {}
    virtual void update(float /*dTime*/) {}
    virtual bool handleComplete() { return true; }
    virtual bool afterHandleComplete() { return false; }
    virtual void readyAfterInitChessBoard() {}
    virtual void readyBeforeInitChessBoard() {}

private:
    std::string name;
};

}  // namespace MatchThree

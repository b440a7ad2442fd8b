/*
 * Answers through elementRecord(), so an untracked kind counts as unrecorded.
 */
#include "engine/elements/controls/ElementRecordView.h"

namespace MatchThree {

bool isRecordedByKey(const MatchDataPool& level, MyElement kind) { return !elementRecord(level, kind).empty(); }

}  // namespace MatchThree

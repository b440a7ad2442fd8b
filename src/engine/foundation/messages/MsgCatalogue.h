#pragma once
// Every message class of the engine, for receivers that switch over all of them.

#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/foundation/messages/MsgBase.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/foundation/messages/SkillMessages.h"

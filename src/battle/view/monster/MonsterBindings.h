#pragma once
// The portrait and mascot components: their types for scene files, their members for scripts.

void RegisterMonsterViews();

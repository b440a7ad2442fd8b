#pragma once

// Registers the platform services' components under their type names (the app root adds
// "SNS.SNSManager" and "DirtyWordsManager" by name; templates name the input guards and the
// safe-area panel) and their script bindings with the Lua host. Call before the app registers
// its stand-ins.
void RegisterServicesComponentTypes();

#pragma once
// Everything the game's scripts and scenes reach, registered once before the start scene
// loads: component types and script bindings of every subsystem, and the executable's own
// bindings for the screens (screenshots, server addresses, template parts).

void RegisterGame();

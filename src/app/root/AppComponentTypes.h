#pragma once

// Registers the component types of the app host that scene files name ("Launcher") and empty
// stand-ins for the higher layers' root components that no one has registered yet. The game
// calls it once, after the higher layers registered theirs.
void RegisterAppComponentTypes();

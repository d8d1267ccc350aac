// The app's start-up and Main are built into the executable only; their sources are compiled here
// as well so that these tests run the very code the game runs.
#include "app/Main.cpp"     // NOLINT(bugprone-suspicious-include)
#include "app/Startup.cpp"  // NOLINT(bugprone-suspicious-include)

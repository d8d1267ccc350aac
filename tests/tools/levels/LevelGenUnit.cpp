// The level generator lives in tools/, outside the game library; its sources are compiled into
// this test program so the tests can run it in-process.
#include "tools/levelgen/HandLevels.cpp"
#include "tools/levelgen/LevelGenerator.cpp"

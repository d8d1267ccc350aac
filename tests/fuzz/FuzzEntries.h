#pragma once

#include <cstddef>
#include <cstdint>

// What each fuzz target feeds its input to. The libFuzzer programs (clang) and the corpus replay
// test (any compiler) call the same functions, so a crash file found once is checked in every
// test run. Each returns 0; a broken promise (a round trip that changes a value) aborts.
namespace fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  // also the folder of its regression files under tests/fuzz/corpus/
    Entry entry;
};

int NrbfReader(const std::uint8_t* data, std::size_t size);
int RecordDecoders(const std::uint8_t* data, std::size_t size);
int SettingsBootSave(const std::uint8_t* data, std::size_t size);
int CloudRestore(const std::uint8_t* data, std::size_t size);
int MapValidate(const std::uint8_t* data, std::size_t size);
int SimMapField(const std::uint8_t* data, std::size_t size);
int SimScript(const std::uint8_t* data, std::size_t size);

inline constexpr Target kTargets[] = {
    {"nrbf_reader", NrbfReader},     {"record_decoders", RecordDecoders}, {"settings_boot", SettingsBootSave},
    {"cloud_restore", CloudRestore}, {"map_validate", MapValidate},       {"sim_map", SimMapField},
    {"sim_script", SimScript},
};

}  // namespace fuzz

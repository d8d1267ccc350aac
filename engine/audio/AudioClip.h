#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

namespace detail {
struct ClipData;
}

// A sound by resource path ("Sounds/boom"), loaded from WAV or OGG. Clips are shared: get them from
// Audio::LoadClip, which loads each path once.
class AudioClip {
public:
    AudioClip(std::string path, std::filesystem::path file, float length);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& path() const { return m_path; }
    const std::filesystem::path& file() const { return m_file; }
    // Seconds; 0 when the file could not be measured.
    float length() const { return m_length; }

    detail::ClipData& data() const { return *m_data; }

private:
    std::string m_path;
    std::filesystem::path m_file;
    float m_length;
    std::unique_ptr<detail::ClipData> m_data;
};

}  // namespace engine

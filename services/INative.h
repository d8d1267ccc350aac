#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The device's language and country, and network-state events where a platform has them.
class INative {
public:
    using Token = std::uint64_t;

    virtual ~INative() = default;

    virtual bool GetIsEnableNetwork() = 0;
    virtual std::string GetLanguageCode() = 0;
    virtual std::string GetCountryCode() = 0;
    virtual void Init() = 0;
    virtual Token AddEventChangeNetwork(std::function<void(bool isEnable)> action) = 0;
    virtual bool RemoveEventChangeNetwork(Token token) = 0;
};

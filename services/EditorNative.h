#pragma once

#include "services/INative.h"

// The development stand-in: a Korean device without network events. Used only in a development
// run, where starting in Korean behind the Korean terms is what the team wants to see.
class EditorNative : public INative {
public:
    bool GetIsEnableNetwork() override { return false; }
    std::string GetLanguageCode() override { return "KO"; }
    std::string GetCountryCode() override { return "KR"; }
    void Init() override {}
    Token AddEventChangeNetwork(std::function<void(bool)>) override { return 0; }
    bool RemoveEventChangeNetwork(Token) override { return false; }
};

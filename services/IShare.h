#pragma once

#include <string>

// The platform's share of a text, or of a text and a picture file.
class IShare {
public:
    virtual ~IShare() = default;
    virtual void ShareText(const std::string& title, const std::string& contents) = 0;
    virtual void ShareImageWithText(const std::string& title, const std::string& contents,
                                    const std::string& imagePath) = 0;
};

// A share that only writes the texts to the diagnostic log.
class ShareClass : public IShare {
public:
    void ShareText(const std::string& title, const std::string& contents) override;
    void ShareImageWithText(const std::string& title, const std::string& contents,
                            const std::string& imagePath) override;
};

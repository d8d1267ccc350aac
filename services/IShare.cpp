/*
 * Shares by writing a line to the development log: the texts and, for a picture, its path rather
 * than its contents.
 */
#include "services/IShare.h"

#include "engine/core/Log.h"

void ShareClass::ShareText(const std::string& title, const std::string& contents) {
    engine::Log::Dev("share: " + title + " / " + contents);
}

void ShareClass::ShareImageWithText(const std::string& title, const std::string& contents,
                                    const std::string& imagePath) {
    engine::Log::Dev("share: " + title + " / " + contents + " / " + imagePath);
}

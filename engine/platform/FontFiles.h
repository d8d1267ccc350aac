#pragma once

#include <string>

namespace engine {

// Where a font family's face is: fontconfig's choice on the desktop; in the browser, which has no
// font configuration, a fixed table of the faces the page carries.
class FontFiles {
public:
    struct Face {
        std::string file;  // empty: no face for that family
        int index = 0;     // the face in a collection file
        bool operator==(const Face&) const = default;
    };

    // Starts the lookup (fontconfig's data); false when it cannot, and Find then finds nothing.
    static bool Open();
    static void Close();
    static Face Find(const std::string& family, bool bold);
};

}  // namespace engine

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game's pictures, drawn as SVG by code. The build writes them into its asset folder, where
// the texture cache finds them by resource path ("Bricks/Bricks1/brick_1_1" ->
// "<assets>/Bricks/Bricks1/brick_1_1.svg").
namespace art {

// Every picture's resource path, in drawing order.
std::vector<std::string> ListPaths();
// The SVG text of one picture; none for a path that is not drawn here.
std::optional<std::string> Draw(std::string_view path);
// Writes every picture under `dir` as "<path>.svg"; files whose text is unchanged are left alone.
// Returns the number of pictures that could not be written (each one is logged).
int WriteAll(const std::filesystem::path& dir);
// A sample field built from the pictures (bricks of the three sets with numbers, marks, items,
// balls, the aim guide), for reviewing them together; not a game picture.
std::string PreviewScene();
// The application's icon for desktop menus, 256 x 256; not a game picture.
std::string AppIcon();

}  // namespace art

#pragma once

// The rank button of the pause and result popups: signed in, the last cleared level goes to the
// level leaderboard and the leaderboard shows; otherwise a sign-in comes first (its outcome kept
// as "IsLogin" in the settings store) and, when it succeeds, the same follows.
namespace LeaderboardAction {

void Run();

}  // namespace LeaderboardAction

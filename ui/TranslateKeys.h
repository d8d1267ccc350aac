#pragma once

#include <array>
#include <string_view>

// Keys of "Table/translate" that the game's views name in code. Keys that come from table rows
// (item and start-item `name` / `explain`, help `name_key` / `game_guide_key`) live in those tables.
// A key used in code belongs here, so the table test can check it has a text in every language.
namespace TranslateKeys {

// Shared words.
inline constexpr std::string_view kLevel = "Normal23";  // "Level": "{0} {1}" with a level number
inline constexpr std::string_view kOK = "Normal09";
inline constexpr std::string_view kYes = "Normal11";
inline constexpr std::string_view kNo = "Normal12";
inline constexpr std::string_view kLater = "Normal84";
inline constexpr std::string_view kFree = "Normal20";   // free badge, continue by ad
inline constexpr std::string_view kUse = "Normal56";    // ball, background and free-item badge
inline constexpr std::string_view kBalls = "Normal75";  // "{0} +{1}" with a ball count

// Notice shown when no rewarded ad is ready.
inline constexpr std::string_view kNoticeTitle = "Normal99";
inline constexpr std::string_view kNoAdMessage = "Normal196";
// Notice for a screen that is not in the game yet.
inline constexpr std::string_view kNotReady = "NoticeComingSoon";

// In-game HUD, ready popup, tutorials.
inline constexpr std::string_view kPlay = "Normal116";
inline constexpr std::string_view kFreeItemTutorial = "Normal132";  // second line of the item tutorial
inline constexpr std::string_view kSplashTutorialTitle = "Normal156";
inline constexpr std::string_view kSplashTutorialExplain = "Normal131";

// Result popup.
inline constexpr std::string_view kResultLevel = "Normal285";  // "{0} {1}" with the level
inline constexpr std::string_view kRetry = "Normal05";
inline constexpr std::string_view kRank = "Normal188";
inline constexpr std::string_view kPass = "Normal190";
inline constexpr std::string_view kFailComment = "Normal347";
inline constexpr std::string_view kResultClear = "ResultClear";  // headline over a won level
// After a clear the comment is "Normal{0}" with a number drawn from 282, 283, 284.
inline constexpr std::string_view kClearCommentFormat = "Normal{0}";
inline constexpr std::array<int, 3> kClearCommentNumbers = {282, 283, 284};
inline constexpr std::array<std::string_view, 3> kClearComments = {"Normal282", "Normal283", "Normal284"};

// Continue popup.
inline constexpr std::string_view kContinueFail = "Normal229";
inline constexpr std::string_view kContinueTitle = "Normal79";
inline constexpr std::string_view kContinueExplain = "Normal19";

// Reward popup.
inline constexpr std::string_view kRewardTitle = "Normal25";
inline constexpr std::string_view kAdBonus = "Normal73";  // "{0} x{1}" with the multiple

// The rewarded ad's full-screen placeholder.
inline constexpr std::string_view kAdTitle = "AdTitle";
inline constexpr std::string_view kAdSecondsLeft = "AdSecondsLeft";  // "{0}" with the seconds
inline constexpr std::string_view kAdRewardEarned = "AdRewardEarned";
inline constexpr std::string_view kAdNoReward = "AdNoReward";

// Pause popup: each button has a label and a line under it.
inline constexpr std::string_view kPauseTitle = "Normal85";
inline constexpr std::string_view kResume = "Normal07";
inline constexpr std::string_view kShop = "Normal39";
inline constexpr std::string_view kShopExplain = "Normal333";
inline constexpr std::string_view kBackground = "Normal277";
inline constexpr std::string_view kBackgroundExplain = "Normal351";  // also the new-background popup
inline constexpr std::string_view kLevelExplain = "Normal334";
inline constexpr std::string_view kSound = "Normal04";
inline constexpr std::string_view kSoundExplain = "Normal335";
inline constexpr std::string_view kVibration = "Normal267";
inline constexpr std::string_view kVibrationExplain = "Normal336";
inline constexpr std::string_view kShare = "Normal68";
inline constexpr std::string_view kShareExplain = "Normal337";
inline constexpr std::string_view kReview = "Normal70";
inline constexpr std::string_view kReviewExplain = "Normal338";
inline constexpr std::string_view kRankExplain = "Normal339";
inline constexpr std::string_view kLanguage = "Normal346";  // also the language popup title
inline constexpr std::string_view kLanguageExplain = "Normal340";
inline constexpr std::string_view kPrivacyPolicy = "Normal341";

// Shops.
inline constexpr std::string_view kSize = "Normal54";
inline constexpr std::string_view kItemShopTitle = "Normal342";
inline constexpr std::string_view kWatchAd = "Normal163";

// Pass popup.
inline constexpr std::string_view kPassTitle = "Normal348";
inline constexpr std::string_view kPassExplain = "Normal191";

// Background, language, help and review popups.
inline constexpr std::string_view kBackgroundTitle = "Normal344";
inline constexpr std::string_view kApply = "Normal345";
inline constexpr std::string_view kLanguageName = "Normal69";  // each language's own name
inline constexpr std::string_view kHelpTitle = "Normal305";
inline constexpr std::string_view kReviewMessage = "Normal71";

// Endless and daily runs.
inline constexpr std::string_view kEndless = "Endless01";
inline constexpr std::string_view kDaily = "Endless02";
inline constexpr std::string_view kEndlessExplain = "Endless03";
inline constexpr std::string_view kDailyExplain = "Endless04";
inline constexpr std::string_view kRunTurn = "Endless05";  // "{0}" with the turn
inline constexpr std::string_view kRunBest = "Endless06";  // "{0}" with the best score
inline constexpr std::string_view kRunPractice = "Endless07";

inline constexpr auto kAll = std::to_array<std::string_view>({
    kLevel,
    kOK,
    kYes,
    kNo,
    kLater,
    kFree,
    kUse,
    kBalls,
    kNoticeTitle,
    kNoAdMessage,
    kNotReady,
    kPlay,
    kFreeItemTutorial,
    kSplashTutorialTitle,
    kSplashTutorialExplain,
    kResultLevel,
    kRetry,
    kRank,
    kPass,
    kFailComment,
    kResultClear,
    kAdTitle,
    kAdSecondsLeft,
    kAdRewardEarned,
    kAdNoReward,
    kClearComments[0],
    kClearComments[1],
    kClearComments[2],
    kContinueFail,
    kContinueTitle,
    kContinueExplain,
    kRewardTitle,
    kAdBonus,
    kPauseTitle,
    kResume,
    kShop,
    kShopExplain,
    kBackground,
    kBackgroundExplain,
    kLevelExplain,
    kSound,
    kSoundExplain,
    kVibration,
    kVibrationExplain,
    kShare,
    kShareExplain,
    kReview,
    kReviewExplain,
    kRankExplain,
    kLanguage,
    kLanguageExplain,
    kPrivacyPolicy,
    kSize,
    kItemShopTitle,
    kWatchAd,
    kPassTitle,
    kPassExplain,
    kBackgroundTitle,
    kApply,
    kLanguageName,
    kHelpTitle,
    kReviewMessage,
    kEndless,
    kDaily,
    kEndlessExplain,
    kDailyExplain,
    kRunTurn,
    kRunBest,
    kRunPractice,
});

}  // namespace TranslateKeys

#pragma once

#include <array>
#include <string>
#include <string_view>

// Resource paths of the field's and the interface's own pictures (the ones that do not follow a
// game value; those come from SpriteManager). Every name here is drawn by the art generator into
// the build's asset folder as "<path>.svg". Sizes are the pictures' own units: 100 per world unit
// on the field, reference-canvas units (750 wide) in the interface.
namespace ArtPaths {

namespace Field {
inline constexpr const char* kBackground = "Field/field_bg";   // 715 x 900, the play area
inline constexpr const char* kWallSide = "Field/wall_side";    // 24 x 256, stretched along the side
inline constexpr const char* kWallTop = "Field/wall_top";      // 256 x 24
inline constexpr const char* kWallFlash = "Field/wall_flash";  // white strip, tinted #8C96FF on a hit
inline constexpr const char* kFloor = "Field/floor";           // 256 x 24
inline constexpr const char* kLaunchMarker = "Field/launch_marker";
inline constexpr const char* kAimDot = "Field/aim_dot";
inline constexpr const char* kAimDotGolden = "Field/aim_dot_golden";
inline constexpr const char* kAimArrow = "Field/aim_arrow";  // points up
inline constexpr const char* kBounceMarker = "Field/bounce_marker";
inline constexpr const char* kGuardBrick = "Field/guard_brick";
inline constexpr const char* kEndAlert = "Field/end_alert";  // one per column
inline constexpr const char* kEndAlertArea = "Field/end_alert_area";
inline constexpr const char* kShardSquare = "Field/shard_square";  // white, tinted by the brick colour
inline constexpr const char* kShardTriangle = "Field/shard_triangle";
inline constexpr const char* kBoom = "Field/boom";             // area explosion flash
inline constexpr const char* kBlastBeam = "Field/blast_beam";  // along +x, stretched to the arm
inline constexpr const char* kLaserBeam = "Field/laser_beam";  // along +x
inline constexpr const char* kMissile = "Field/missile";       // nose up
inline constexpr const char* kMissileTarget = "Field/missile_target";
inline constexpr const char* kLightningBolt = "Field/lightning_bolt";
inline constexpr const char* kGem = "Field/gem";
inline constexpr const char* kSplashPoint = "Field/splash_point";
inline constexpr const char* kAddBallDrop = "Field/add_ball_drop";  // the "+50" extra balls
inline constexpr const char* kParticle = "Field/particle";          // soft white dot
inline constexpr const char* kBombArrowH = "Field/bomb_arrow_h";
inline constexpr const char* kBombArrowV = "Field/bomb_arrow_v";
inline constexpr const char* kSawTeeth = "Field/saw_teeth";  // teeth along the bottom edge (turned per side)
inline constexpr const char* kLaserGlow = "Field/laser_glow";
inline constexpr const char* kKey = "Field/key";
inline constexpr const char* kUnlockBurst = "Field/unlock_burst";
inline constexpr const char* kOpenCloseClosed = "Field/open_close_closed";  // shield over a closed brick
inline constexpr const char* kOpenCloseOpen = "Field/open_close_open";
inline constexpr const char* kAddBallRing = "Field/addball_ring";          // spins under add-ball items
inline constexpr const char* kRandom90Fan = "Field/random90_fan";          // points up, turned by random90
inline constexpr const char* kRandom360Cannon = "Field/random360_cannon";  // points up
inline constexpr const char* kLaserCircle = "Field/laser_circle";
inline constexpr const char* kLaserCirclePulse = "Field/laser_circle_pulse";
inline constexpr const char* kSplashEnergy = "Field/splash_energy";
inline constexpr const char* kSplashBallItem = "Field/splash_ball_item";
inline constexpr const char* kBallSplash = "Field/ball_splash";  // a ball in splash mode

inline constexpr auto kAll = std::to_array<const char*>({
    kBackground,    kWallSide,
    kWallTop,       kWallFlash,
    kFloor,         kLaunchMarker,
    kAimDot,        kAimDotGolden,
    kAimArrow,      kBounceMarker,
    kGuardBrick,    kEndAlert,
    kEndAlertArea,  kShardSquare,
    kShardTriangle, kBoom,
    kBlastBeam,     kLaserBeam,
    kMissile,       kMissileTarget,
    kLightningBolt, kGem,
    kSplashPoint,   kAddBallDrop,
    kParticle,      kBombArrowH,
    kBombArrowV,    kSawTeeth,
    kLaserGlow,     kKey,
    kUnlockBurst,   kOpenCloseClosed,
    kOpenCloseOpen, kAddBallRing,
    kRandom90Fan,   kRandom360Cannon,
    kLaserCircle,   kLaserCirclePulse,
    kSplashEnergy,  kSplashBallItem,
    kBallSplash,
});

// White silhouette of a brick picture, the hit flash: brick set 1..3, shape number as in the brick
// picture's name (1 square .. 5 circle); set 0 is the square of the common bricks.
inline std::string BrickFlash(int brickType, int shapeNumber) {
    return "Field/flash_" + std::to_string(brickType) + "_" + std::to_string(shapeNumber);
}
}  // namespace Field

namespace UI {
inline constexpr const char* kPopupPanel = "UI/popup_panel";             // 640 x 760
inline constexpr const char* kPopupPanelSmall = "UI/popup_panel_small";  // 600 x 420
inline constexpr const char* kRibbon = "UI/ribbon";
inline constexpr const char* kButtonPrimary = "UI/button_primary";
inline constexpr const char* kButtonSecondary = "UI/button_secondary";
inline constexpr const char* kButtonRound = "UI/button_round";
inline constexpr const char* kIconPause = "UI/icon_pause";
inline constexpr const char* kIconShop = "UI/icon_shop";
inline constexpr const char* kIconBack = "UI/icon_back";
inline constexpr const char* kCloseX = "UI/close_x";
inline constexpr const char* kStarFull = "UI/star_full";
inline constexpr const char* kStarEmpty = "UI/star_empty";
inline constexpr const char* kGaugeBar = "UI/gauge_bar";
inline constexpr const char* kGaugeFill = "UI/gauge_fill";
inline constexpr const char* kLock = "UI/lock";
inline constexpr const char* kGemCounter = "UI/gem_counter";
inline constexpr const char* kCheckmark = "UI/checkmark";
inline constexpr const char* kToggleOn = "UI/toggle_on";
inline constexpr const char* kToggleOff = "UI/toggle_off";
inline constexpr const char* kTutorialHand = "UI/tutorial_hand";  // fingertip at the top left
inline constexpr const char* kTopBar = "UI/top_bar";
inline constexpr const char* kBottomBar = "UI/bottom_bar";
inline constexpr const char* kIconSoundOn = "UI/icon_sound_on";
inline constexpr const char* kIconSoundOff = "UI/icon_sound_off";
inline constexpr const char* kIconVibrationOn = "UI/icon_vibration_on";
inline constexpr const char* kIconVibrationOff = "UI/icon_vibration_off";
inline constexpr const char* kIconAd = "UI/icon_ad";
inline constexpr const char* kNoAd = "UI/no_ad";
inline constexpr const char* kIconInfinity = "UI/icon_infinity";
inline constexpr const char* kIconPlus = "UI/icon_plus";
inline constexpr const char* kIconRetrieve = "UI/icon_retrieve";
inline constexpr const char* kIconUndo = "UI/icon_undo";
inline constexpr const char* kIconSplash = "UI/icon_splash";
inline constexpr const char* kIconShare = "UI/icon_share";
inline constexpr const char* kIconReview = "UI/icon_review";
inline constexpr const char* kIconRank = "UI/icon_rank";
inline constexpr const char* kIconLanguage = "UI/icon_language";
inline constexpr const char* kIconPrivacy = "UI/icon_privacy";
inline constexpr const char* kIconBackground = "UI/icon_background";
inline constexpr const char* kIconLevels = "UI/icon_levels";
inline constexpr const char* kLevelPadOpen = "UI/level_pad_open";
inline constexpr const char* kLevelPadComplete = "UI/level_pad_complete";
inline constexpr const char* kLevelPadClose = "UI/level_pad_close";
inline constexpr const char* kSelectedMarker = "UI/selected_marker";
inline constexpr const char* kAlertDot = "UI/alert_dot";
inline constexpr const char* kRewardBurst = "UI/reward_burst";
inline constexpr const char* kBannerStart = "UI/banner_start";
inline constexpr const char* kBannerHard = "UI/banner_hard";
// Combo praise, mild to strong (UIPopupExclamation's four pictures).
inline constexpr std::array<const char*, 4> kExclamation = {"UI/exclamation_0", "UI/exclamation_1",
                                                            "UI/exclamation_2", "UI/exclamation_3"};

inline constexpr auto kAll = std::to_array<const char*>({
    kPopupPanel,      kPopupPanelSmall,  kRibbon,         kButtonPrimary, kButtonSecondary, kButtonRound,
    kIconPause,       kIconShop,         kIconBack,       kCloseX,        kStarFull,        kStarEmpty,
    kGaugeBar,        kGaugeFill,        kLock,           kGemCounter,    kCheckmark,       kToggleOn,
    kToggleOff,       kTutorialHand,     kTopBar,         kBottomBar,     kIconSoundOn,     kIconSoundOff,
    kIconVibrationOn, kIconVibrationOff, kIconAd,         kNoAd,          kIconInfinity,    kIconPlus,
    kIconRetrieve,    kIconUndo,         kIconSplash,     kIconShare,     kIconReview,      kIconRank,
    kIconLanguage,    kIconPrivacy,      kIconBackground, kIconLevels,    kLevelPadOpen,    kLevelPadComplete,
    kLevelPadClose,   kSelectedMarker,   kAlertDot,       kRewardBurst,   kBannerStart,     kBannerHard,
});
}  // namespace UI

// The in-game popups' own pictures (countdown, settings tiles, tutorial focus).
namespace Popup {
inline constexpr const char* kCountdownTrack = "UI/countdown_track";  // 240 x 240, dark ring
inline constexpr const char* kCountdownRing = "UI/countdown_ring";    // 240 x 240, drawn as it empties
inline constexpr const char* kTile = "UI/pause_tile";                 // 300 x 170, sliced
inline constexpr const char* kButtonAd = "UI/button_ad";              // 280 x 96, the ad continue
inline constexpr const char* kIconHelp = "UI/icon_help";              // 64 x 64
inline constexpr const char* kFocusCover = "UI/focus_cover";          // 128 x 128, over a locked-out slot
inline constexpr const char* kFocusRing = "UI/focus_ring";            // 200 x 200, glow round the target

inline constexpr auto kAll = std::to_array<const char*>({
    kCountdownTrack,
    kCountdownRing,
    kTile,
    kButtonAd,
    kIconHelp,
    kFocusCover,
    kFocusRing,
});
}  // namespace Popup

// Country codes that have a flag picture ("flag/{0}", SpriteManager::GetFlagPath): the main
// country of each of the 16 languages, and Britain as well for English.
inline constexpr auto kFlagCodes = std::to_array<const char*>(
    {"US", "GB", "KR", "JP", "FR", "RU", "BR", "DE", "ES", "TH", "IT", "ID", "CN", "TW", "SA", "MY", "TR"});

}  // namespace ArtPaths

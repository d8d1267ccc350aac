#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "engine/render/RenderDevice.h"
#include "services/DesktopNative.h"
#include "services/DesktopShell.h"
#include "services/EditorNative.h"
#include "services/NativeManager.h"
#include "services/ServiceLinks.h"
#include "services/ServicesSettings.h"
#include "services/ShareDesktop.h"
#include "services/ShareManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Env = std::map<std::string, std::string>;

DesktopNative::Environment From(const Env& env) {
    return [env](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

struct FakeShell : IDesktopShell {
    std::string clipboard;
    std::vector<std::string> opened;
    bool SetClipboardText(std::string_view text) override {
        clipboard = text;
        return true;
    }
    bool OpenUrl(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
};

// Installs a fake shell for one test and puts the refusing default back.
struct ShellScope {
    ShellScope() {
        auto fake = std::make_unique<FakeShell>();
        shell = fake.get();
        DesktopShell::Install(std::move(fake));
    }
    ~ShellScope() { DesktopShell::Install(nullptr); }
    FakeShell* shell;
};

}  // namespace

TEST(NativeLocale, DesktopReadsTheOsLocaleInPosixOrder) {
    struct Case {
        Env env;
        const char* language;
        const char* country;
    };
    const std::vector<Case> cases = {
        {{{"LC_ALL", "ko_KR.UTF-8"}}, "KO", "KR"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE.UTF-8"}}, "FR", "FR"},
        {{{"LANG", "pt_BR.UTF-8"}}, "PT", "BR"},
        {{{"LANG", "sr_RS@latin"}}, "SR", "RS"},
        {{{"LANG", "es_419.UTF-8"}}, "ES", "419"},
        {{{"LANG", "de"}}, "DE", ""},
        {{{"LANG", "C.UTF-8"}}, "EN", ""},
        {{{"LC_ALL", "POSIX"}, {"LANG", "ko_KR.UTF-8"}}, "EN", ""},  // LC_ALL wins even when it says nothing
        {{}, "EN", ""},
        {{{"LANG", "../../etc/passwd"}}, "EN", ""},
        {{{"LANG", "en_United"}}, "EN", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language + std::string("/") + c.country);
        NativeManager::Reset();
        NativeManager::SetNative(std::make_unique<DesktopNative>(From(c.env)));
        EXPECT_EQ(NativeManager::GetLanguageCode(), c.language);
        EXPECT_EQ(NativeManager::GetCountryCode(), c.country);
        EXPECT_FALSE(NativeManager::GetIsEnableNetwork());
    }
    NativeManager::Reset();
}

TEST(NativeLocale, CommandLineCodesWinAndBadOnesAreRefused) {
    NativeManager::Reset();
    NativeManager::SetNative(std::make_unique<DesktopNative>(From({{"LANG", "ko_KR.UTF-8"}})));
    EXPECT_TRUE(NativeManager::SetLanguageOverride("ja"));
    EXPECT_TRUE(NativeManager::SetCountryOverride("us"));
    EXPECT_EQ(NativeManager::GetLanguageCode(), "JA");
    EXPECT_EQ(NativeManager::GetCountryCode(), "US");
    for (const char* bad : {"k", "KORE", "e;rm", "../x", "1a"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(NativeManager::SetLanguageOverride(bad));
        EXPECT_FALSE(NativeManager::SetCountryOverride(bad));
    }
    EXPECT_EQ(NativeManager::GetLanguageCode(), "JA");
    EXPECT_TRUE(NativeManager::SetLanguageOverride(""));  // back to the locale
    EXPECT_EQ(NativeManager::GetLanguageCode(), "KO");
    NativeManager::Reset();
}

TEST(NativeLocale, TheKoreanStandInIsForDevelopmentRunsOnly) {
    const bool wasDevelopment = engine::Log::IsDevelopment();
    engine::Log::SetDevelopment(true);
    NativeManager::Reset();
    EXPECT_NE(dynamic_cast<EditorNative*>(&NativeManager::native()), nullptr);
    EXPECT_EQ(NativeManager::GetLanguageCode(), "KO");
    EXPECT_EQ(NativeManager::GetCountryCode(), "KR");

    engine::Log::SetDevelopment(false);
    NativeManager::Reset();
    EXPECT_NE(dynamic_cast<DesktopNative*>(&NativeManager::native()), nullptr);
    engine::Log::SetDevelopment(wasDevelopment);
    NativeManager::Reset();
}

TEST(ShareDesktopClipboard, CopiesTheTextAndSaysSo) {
    ShellScope scope;
    std::vector<bool> told;
    ShareManager::Instance().SetShareClass(
        std::make_unique<ShareDesktop>([&](bool copied) { told.push_back(copied); }));
    ShareManager::Instance().ShareText("", "https://plinkora.example/store");
    EXPECT_EQ(scope.shell->clipboard, "https://plinkora.example/store");

    DesktopShell::Install(nullptr);  // no clipboard: the player hears that too
    ShareManager::Instance().ShareText("Plinkora", "x");
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    ShareManager::Instance().SetShareClass(nullptr);
}

TEST(ShareDesktopClipboard, APictureIsWrittenToTheDataDirBeforeTheTextIsShared) {
    ShellScope scope;
    testing_support::TempDir dir;
    const std::filesystem::path previous = engine::DataDir::Path();
    engine::DataDir::Set(dir.path);
    engine::Bitmap picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels.assign(16, 200);
    EXPECT_TRUE(ShareManager::Instance().ShareTextWithImage("", "look", picture));
    EXPECT_FALSE(ShareManager::Instance().ShareTextWithImage("", "nothing", engine::Bitmap{}));
    engine::DataDir::Set(previous);

    auto png = engine::io::ReadFile(dir.path / "ShareImage.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->substr(1, 3), "PNG");
    EXPECT_EQ(scope.shell->clipboard, "look");  // the failed second share changed nothing
}

TEST(ServiceLinksOpen, OnlyWebAddressesReachTheBrowser) {
    ShellScope scope;
    struct Case {
        const char* url;
        bool opens;
    };
    for (const Case c :
         {Case{"https://plinkora.example/store", true}, Case{"http://plinkora.example/p?a=1", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"--help https://x", false}, Case{"https://a b", false}, Case{"https://x\n--y", false},
          Case{"https://", false}, Case{"https:///x", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        scope.shell->opened.clear();
        EXPECT_EQ(ServiceLinks::OpenUrl(c.url), c.opens);
        EXPECT_EQ(scope.shell->opened.size(), c.opens ? 1u : 0u);
    }
}

TEST(ServicesSettingsFile, TheShippedSettingsAreComplete) {
    ShellScope scope;
    ASSERT_TRUE(ServicesSettings::Load());
    const ServicesSettings& s = ServicesSettings::Get();
    ASSERT_FALSE(s.ads.rewardID.empty());
    EXPECT_FALSE(s.ads.rewardID[0].GetID().empty());
    EXPECT_FALSE(s.gameServices.leaderboardID.GetID().empty());
    for (const std::string& url : {s.links.storeUrl, s.links.privacyPolicyUrl, s.links.termsUrl}) {
        EXPECT_TRUE(ServiceLinks::IsWebUrl(url)) << url;
    }
    EXPECT_TRUE(ServiceLinks::OpenStorePage());
    EXPECT_EQ(scope.shell->opened, std::vector<std::string>{s.links.storeUrl});
}

TEST(ServicesSettingsFile, BadSettingsFallBackWithALogLine) {
    engine::LogCapture capture;
    EXPECT_FALSE(ServicesSettings::Load("Settings/no_such_services"));
    EXPECT_EQ(capture.Lines(), 1);
    EXPECT_TRUE(ServicesSettings::Get().ads.rewardID.empty());
    EXPECT_FALSE(ServiceLinks::OpenStorePage());  // no link configured: refused, no crash

    ServicesSettings odd;
    odd.ads.simulated.fillRate = 3.0f;
    odd.ads.simulated.loadDelaySeconds = -1.0f;
    EXPECT_TRUE(odd.Sanitise());
    EXPECT_EQ(odd.ads.simulated.fillRate, 1.0f);
    EXPECT_EQ(odd.ads.simulated.loadDelaySeconds, 0.0f);

    GameServicesSetting ids;
    ids.achievementID["3"] = AdsIds{"a3", "i3"};
    EXPECT_EQ(ids.AchievementID(3, "table3"), "i3");
    EXPECT_EQ(ids.AchievementID(4, "table4"), "table4");
    ServicesSettings::Load();
}
